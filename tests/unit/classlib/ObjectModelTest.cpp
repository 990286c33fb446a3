/*
 * Checks the class library's object model with small classes made for the purpose. The gadget
 * classes publish properties that GetPropList gathers into a table, and GetPropValue, SetPropValue
 * and IsStoredProp then work on them by name or table entry. The logging list and collection
 * override the notification hooks and write down each call, so a test can compare the exact order
 * of events with an expected log. ErrorText turns a raised exception into "class: message", which
 * lets one comparison check both. The resource test at the end looks identifiers up in one table
 * and then in a fallback.
 */
#include "persistence/Collection.h"
#include "support/Exceptions.h"
#include "persistence/List.h"
#include "persistence/PropertyTable.h"
#include "streams/Resources.h"
#include "streams/Stream.h"
#include "persistence/StringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TBevelPart : public TPersistent {
    CLASSLIB_CLASS_PUBLISHED(TBevelPart, TPersistent)
public:
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }

private:
    // Has to agree with the Default published for Width: that default is what decides whether a
    // value needs storing, so a differing start value would make an untouched object count as
    // changed.
    int width_ = 1;
};

void TBevelPart::PublishProperties(TPropertyTable& table)
{
    table.Property("Width", &TBevelPart::Width, &TBevelPart::SetWidth).Default = 1;
}

enum class TStyle { stFlat, stRaised, stLowered };

class TGadget : public TPersistent {
    CLASSLIB_CLASS_PUBLISHED(TGadget, TPersistent)
public:
    int Delta() const { return delta_; }
    void SetDelta(int delta) { delta_ = delta; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) { caption_ = caption; }
    double Ratio() const { return ratio_; }
    void SetRatio(double ratio) { ratio_ = ratio; }
    // Hands out a pointer to the part inside the gadget, not to a copy, so a change made through
    // it is a change to the gadget. The caller must not delete it. A const getter that returns a
    // non-const pointer is why bevel_ is mutable.
    TBevelPart* Bevel() const { return &bevel_; }

private:
    int delta_ = 5;
    bool visible_ = true;
    std::string caption_;
    double ratio_ = 0.5;
    mutable TBevelPart bevel_;
};

void TGadget::PublishProperties(TPropertyTable& table)
{
    // Delta and Visible repeat the initial values of their fields as defaults. Caption and Ratio
    // declare none and so count as stored whatever they hold. Bevel has a getter but no setter,
    // and assigning to it by name is therefore refused as read-only.
    table.Property("Delta", &TGadget::Delta, &TGadget::SetDelta).Default = 5;
    table.Property("Visible", &TGadget::Visible, &TGadget::SetVisible).Default = 1;
    table.Property("Caption", &TGadget::Caption, &TGadget::SetCaption);
    table.Property("Ratio", &TGadget::Ratio, &TGadget::SetRatio);
    table.SubObject("Bevel", &TGadget::Bevel);
}

class TStyledGadget : public TGadget {
    CLASSLIB_CLASS_PUBLISHED(TStyledGadget, TGadget)
public:
    TStyle Style() const { return style_; }
    void SetStyle(TStyle style) { style_ = style; }

private:
    TStyle style_ = TStyle::stFlat;
};

void TStyledGadget::PublishProperties(TPropertyTable& table)
{
    // Adds Style alone; the properties of TGadget still come first in the table for this class.
    // The names are listed in the order of the enum's values, since a value serves as the index:
    // stLowered is 2, and EnumNames[2] is "stLowered".
    table
        .Enumeration("Style", &TStyledGadget::Style, &TStyledGadget::SetStyle,
                     {"stFlat", "stRaised", "stLowered"})
        .Default = 0;
}

// Knows how to copy itself into a string list, which does not know it.
class TWordSource : public TPersistent {
    CLASSLIB_CLASS(TWordSource, TPersistent)
protected:
    // The second half of an assignment: when the destination's Assign does not recognise the
    // source, the source is asked to write itself into the destination. For a destination it does
    // not know either, the base version raises the conversion error.
    void AssignTo(TPersistent& destination) const override
    {
        if (!destination.Is<TStringList>()) {
            TPersistent::AssignTo(destination);
            return;
        }
        static_cast<TStringList&>(destination).SetText("one\r\ntwo");
    }
};

template <class Action>
std::string ErrorText(Action action)
{
    // Catching by reference keeps the thrown object's own class, so ClassName() names
    // EConvertError and not its base. An empty result means that nothing was thrown; exceptions
    // outside the library's Exception hierarchy pass through.
    try {
        action();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return {};
}

TEST(ObjectModel, ClassNamesAndIsATests)
{
    TStyledGadget gadget;
    // The checks go through a base reference so that the answers must come from the object's
    // actual class, not from the type of the variable.
    const TObject& object = gadget;
    EXPECT_EQ(object.ClassName(), "TStyledGadget");
    EXPECT_EQ(object.ClassType().ClassParent()->ClassName(), "TGadget");
    EXPECT_TRUE(object.InheritsFrom(TGadget::Class));
    EXPECT_TRUE(object.Is<TPersistent>());
    EXPECT_FALSE(object.Is<TStringList>());
    EXPECT_TRUE(object.InheritsFrom("tgadget")) << "by name, ASCII case ignored";
    EXPECT_TRUE(object.InheritsFrom("TObject"));
    EXPECT_FALSE(object.InheritsFrom("TXKTFormShape"));
    EXPECT_FALSE(TGadget::Class.InheritsFrom(TStyledGadget::Class));

    const EReadError error("x");
    EXPECT_EQ(error.ClassName(), "EReadError");
    EXPECT_TRUE(error.Is<EStreamError>());
}

TEST(ObjectModel, AssignFallsBackToTheSourceAndElseRaisesTheConversionError)
{
    TStringList list;
    TWordSource words;
    // The list does not know TWordSource, so the text arrives by way of TWordSource::AssignTo. It
    // was set without a final line end, and Text() ends every line with one.
    list.Assign(&words);
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\n");

    TCollection collection(TCollection::ItemsOf<TCollectionItem>());
    TGadget gadget;
    // Neither side knows the other here, so the error names both classes, source first. A null
    // source has no class and appears as "nil".
    EXPECT_EQ(ErrorText([&] { collection.Assign(&list); }),
              "EConvertError: Cannot assign a TStringList to a TCollection");
    EXPECT_EQ(ErrorText([&] { gadget.Assign(&words); }),
              "EConvertError: Cannot assign a TWordSource to a TGadget");
    EXPECT_EQ(ErrorText([&] { list.Assign(nullptr); }),
              "EConvertError: Cannot assign a nil to a TStringList");
}

TEST(ObjectModel, PublishedPropertiesAreReadAndWrittenByName)
{
    TStyledGadget gadget;
    const TPropertyTable table = GetPropList(gadget.ClassType());
    std::vector<std::string> names;
    for (const TPropInfo& info : table.Properties())
        names.push_back(info.Name);
    // Inherited properties come first, then those of the derived class, each group in the order it
    // was published.
    EXPECT_EQ(names, (std::vector<std::string>{"Delta", "Visible", "Caption", "Ratio", "Bevel", "Style"}));
    EXPECT_EQ(table.Find("style")->EnumNames[2], "stLowered");
    // A bool is published as an enumeration, which is why it is set below with the integer 0 and
    // has the default 1.
    EXPECT_EQ(table.Find("Visible")->Kind, TTypeKind::tkEnumeration);
    EXPECT_EQ(table.Find("Caption")->Kind, TTypeKind::tkString);

    SetPropValue(gadget, "delta", std::int64_t{7});
    SetPropValue(gadget, "Visible", std::int64_t{0});
    SetPropValue(gadget, "Caption", std::string("Go"));
    SetPropValue(gadget, "Ratio", 0.25);
    SetPropValue(gadget, "Style", std::int64_t{2});
    EXPECT_EQ(gadget.Delta(), 7);
    EXPECT_FALSE(gadget.Visible());
    EXPECT_EQ(gadget.Caption(), "Go");
    EXPECT_EQ(gadget.Ratio(), 0.25);
    EXPECT_EQ(gadget.Style(), TStyle::stLowered);
    EXPECT_EQ(std::get<std::string>(GetPropValue(gadget, "Caption")), "Go");
    EXPECT_EQ(std::get<std::int64_t>(GetPropValue(gadget, "Style")), 2);

    // The value holds a pointer to the gadget's own part, so the width set through it shows up in
    // gadget.Bevel().
    auto* bevel = static_cast<TBevelPart*>(std::get<TPersistent*>(GetPropValue(gadget, "Bevel")));
    SetPropValue(*bevel, "Width", std::int64_t{3});
    EXPECT_EQ(gadget.Bevel()->Width(), 3);

    // Stored: everything that differs from its default, and what has none.
    std::vector<std::string> stored;
    for (const TPropInfo& info : table.Properties())
        if (IsStoredProp(gadget, info))
            stored.push_back(info.Name);
    // Delta, Visible and Style now hold 7, 0 and 2 against the defaults 5, 1 and 0, so they join
    // the three without a default. In the fresh object below, just those three remain.
    EXPECT_EQ(stored, (std::vector<std::string>{"Delta", "Visible", "Caption", "Ratio", "Bevel", "Style"}));
    TStyledGadget fresh;
    stored.clear();
    for (const TPropInfo& info : table.Properties())
        if (IsStoredProp(fresh, info))
            stored.push_back(info.Name);
    EXPECT_EQ(stored, (std::vector<std::string>{"Caption", "Ratio", "Bevel"}));

    EXPECT_EQ(ErrorText([&] { SetPropValue(gadget, "Colour", std::int64_t{1}); }),
              "EPropertyError: Property Colour does not exist");
    EXPECT_EQ(ErrorText([&] { SetPropValue(gadget, "Bevel", std::int64_t{1}); }),
              "EPropertyError: Property is read-only");
    EXPECT_EQ(ErrorText([&] { SetPropValue(gadget, "Delta", std::string("7")); }),
              "EPropertyError: Invalid property value");
    // Style belongs to the derived class, so a plain TGadget must not find it.
    EXPECT_EQ(ErrorText([&] { GetPropValue(TGadget(), "Style"); }),
              "EPropertyError: Property Style does not exist");
    // A number the property's type cannot hold is refused whole.
    EXPECT_EQ(ErrorText([&] { SetPropValue(gadget, "Delta", std::int64_t{1} << 40); }),
              "EPropertyError: Invalid property value");
    // The low 32 bits of 1 << 40 are all zero, so a silent truncation would have left 0 here.
    EXPECT_EQ(gadget.Delta(), 7);
}

// A list that records what enters and leaves it.
class TLoggedList : public TList {
public:
    // Clearing has to happen in this destructor: once the base destructor runs, virtual calls no
    // longer reach this class's Notify. The log member is still alive while this body runs.
    ~TLoggedList() override { Clear(); }
    std::string log;

protected:
    void Notify(void* item, TListNotification action) override
    {
        // Reads the character behind the pointer, so a listed item must outlive the list, and a
        // null item must not be reported. In the test the characters are declared before the list,
        // and Add(nullptr) leaves no entry in the log.
        log += *static_cast<const char*>(item);
        log += action == TListNotification::lnAdded     ? '+'
               : action == TListNotification::lnDeleted ? '-'
                                                        : '~';
    }
};

TEST(ObjectModel, PointerListsNotifyAndRaiseTheListIndexError)
{
    char a = 'a', b = 'b', c = 'c';
    TLoggedList list;
    list.Add(&a);
    list.Add(&b);
    list.Insert(0, &c);
    // Takes c, a, b to a, b, c without a notification. Extract then logs "~" for the item it hands
    // back, while Remove logs "-".
    list.Move(0, 2);
    EXPECT_EQ(list.IndexOf(&c), 2);
    EXPECT_EQ(list.Extract(&a), &a);
    list.Remove(&b);
    list.Add(nullptr);
    // Drops the null entry just added, which leaves c as the one item; index 1 is therefore the
    // first one out of range below.
    list.Pack();
    EXPECT_EQ(list.log, "a+b+c+a~b-");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(ErrorText([&] { list.Get(1); }), "EListError: List index out of bounds (1)");
    EXPECT_EQ(ErrorText([&] { list.Delete(-1); }), "EListError: List index out of bounds (-1)");
    EXPECT_EQ(ErrorText([&] { list.Insert(3, &a); }), "EListError: List index out of bounds (3)");
}

class TPanelItem : public TCollectionItem {
    CLASSLIB_CLASS(TPanelItem, TCollectionItem)
public:
    void SetText(std::string text)
    {
        text_ = std::move(text);
        // The text must be in place before this call, because the collection's Update reads it
        // back. False marks a change to this item alone, so Update receives the item and not null.
        Changed(false);
    }
    const std::string& Text() const { return text_; }
    void Assign(const TPersistent* source) override
    {
        if (source && source->Is<TPanelItem>()) {
            // Copying through SetText, and not straight into text_, lets the owning collection
            // hear of the change. Other sources go to the base class.
            SetText(static_cast<const TPanelItem*>(source)->text_);
            return;
        }
        TCollectionItem::Assign(source);
    }

private:
    std::string text_;
};

// A collection that records its updates and notifications.
class TPanels : public TCollection {
public:
    // Names the class that Add() creates, which is what the casts to TPanelItem in the overrides
    // and tests rest on.
    TPanels() : TCollection(ItemsOf<TPanelItem>()) {}
    std::vector<std::string> log;

protected:
    void Update(TCollectionItem* item) override
    {
        // A null item means that the collection as a whole changed, as after an addition, a
        // deletion or a move.
        log.push_back(item ? "update " + static_cast<TPanelItem*>(item)->Text() : "update all");
    }
    void Notify(TCollectionItem& item, TCollectionNotification action) override
    {
        log.push_back(std::string(action == TCollectionNotification::cnAdded ? "added " : "deleting ") +
                      std::to_string(item.ID()));
    }
};

TEST(ObjectModel, CollectionsNotifyAdditionsDeletionsAndUpdates)
{
    TPanels panels;
    auto& first = static_cast<TPanelItem&>(panels.Add());
    auto& second = static_cast<TPanelItem&>(panels.Add());
    first.SetText("A");
    // Puts second before first, so Delete(1) removes first, whose ID is 0. IDs stay with their
    // items when positions change: second ends at index 0 and is still found under ID 1. The
    // reference first must not be used after that deletion.
    second.SetIndex(0);
    panels.Delete(1);
    EXPECT_EQ(panels.log, (std::vector<std::string>{"added 0", "update all", "added 1", "update all",
                                                    "update A", "update all", "deleting 0", "update all"}));
    EXPECT_EQ(second.Index(), 0);
    EXPECT_EQ(second.Collection(), &panels);
    EXPECT_EQ(second.DisplayName(), "TPanelItem");
    EXPECT_EQ(panels.FindItemID(1), &second);

    panels.log.clear();
    // Additions and deletions are still logged at once, while the updates, SetText's included,
    // come together as one "update all" at the end. The new item gets ID 2, as 0 is not used again
    // after its deletion, and Clear() works from the last item back: 2, then 1.
    panels.BeginUpdate();
    panels.Add();
    second.SetText("B");
    panels.Clear();
    panels.EndUpdate();
    EXPECT_EQ(panels.log, (std::vector<std::string>{"added 2", "deleting 2", "deleting 1", "update all"}))
        << "updates are held until the outermost update ends";
    EXPECT_EQ(ErrorText([&] { panels.Items(0); }), "EListError: List index out of bounds (0)");

    TPanels source;
    source.Add();
    static_cast<TPanelItem&>(source.Add()).SetText("copy");
    panels.Assign(&source);
    ASSERT_EQ(panels.Count(), 2);
    // The text gets across through TPanelItem::Assign, so this also checks that copying a
    // collection copies its items' contents.
    EXPECT_EQ(panels.ItemAs<TPanelItem>(1).Text(), "copy");
}

TEST(ObjectModel, ResourcesAreFoundByIdentifierWithAFallback)
{
    TResourceTable module;
    module.AddString(63648, "Cancel");
    TResourceTable defaults;
    defaults.AddString(63648, "default cancel");
    defaults.AddString(63649, "OK");
    defaults.AddBitmap(16546, {40, 0, 0, 0});
    // The first table wins where both hold an identifier, as with 63648; 63649 comes from the
    // second. An identifier in neither loads as an empty string, and FindString is what tells that
    // apart from an entry that is empty.
    const TResourceChain chain(module, defaults);
    EXPECT_EQ(chain.LoadStr(63648), "Cancel");
    EXPECT_EQ(chain.LoadStr(63649), "OK");
    EXPECT_EQ(chain.LoadStr(1), "");
    EXPECT_FALSE(chain.FindString(1));
    EXPECT_EQ(chain.FindBitmap(16546)->size(), 4u);
    // The chain's fallback leaves the first table itself unchanged.
    EXPECT_FALSE(module.FindBitmap(16546));
}

} // namespace
