/*
 * Checks the binary form stream by writing component trees, reading them into other trees and
 * comparing values, bytes or errors. Written and ReadInto do the round trip without a class
 * registry, so the receiving tree must already hold its components; ReadWith passes a registry,
 * through which missing ones are created by class name. Hand-built byte strings cover input that
 * the writer would not produce. In those strings a component has two lists, its properties and its
 * children, each closed by kEnd.
 */
#include "persistence/ClassRegistry.h"
#include "persistence/Collection.h"
#include "persistence/Component.h"
#include "support/Exceptions.h"
#include "persistence/Filer.h"
#include "unit/classlib/FormStreamBytes.h"
#include "unit/controls/FormStreamWidgets.h"
#include "persistence/PropertyTable.h"
#include "streams/Stream.h"
#include "parts/Xktbevel.h"
#include "draw/Xktglyphtextlayout.h"
#include "lists/Xktstringlist.h"
#include "lists/Xktgenericlist.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A component that refers to another one of the form.
class TLinked : public TComponent {
    CLASSLIB_CLASS_PUBLISHED(TLinked, TComponent)
public:
    using TComponent::TComponent;
    TComponent* Peer() const { return peer_; }
    void SetPeer(TComponent* peer) { peer_ = peer; }

private:
    // Not owned: it may point at a sibling, at the root or at a component outside the form.
    TComponent* peer_ = nullptr;
};

void TLinked::PublishProperties(TPropertyTable& table)
{
    // The pointer itself cannot be stored, so the property goes through the accessors and the
    // stream holds the name of the component.
    table.Reference("Peer", &TLinked::Peer, &TLinked::SetPeer);
}

TEST(FormStream, ReferencesToComponentsAreSetByNameOnceTheRootIsRead)
{
    TComponent root(nullptr, "Root");
    auto& first = TComponent::Create<TLinked>(root, "First");
    auto& second = TComponent::Create<TLinked>(root, "Second");
    first.SetPeer(&second); // written before the component it names
    second.SetPeer(&root);
    TComponent outside;
    const std::string form = Written(root);
    // The reference is stored like an enumeration value: the tag 8 followed by a name.
    EXPECT_NE(form.find(N("Peer") + "\x08" + N("Second")), std::string::npos);

    TComponent copy(nullptr, "Root");
    auto& copyFirst = TComponent::Create<TLinked>(copy, "First");
    auto& copySecond = TComponent::Create<TLinked>(copy, "Second");
    // The old reference must be replaced by the one in the form, which names the root.
    copySecond.SetPeer(&outside);
    ReadInto(form, copy);
    // First is read before Second, so its reference can be set only after the name has been kept
    // until the end of the reading.
    EXPECT_EQ(copyFirst.Peer(), &copySecond);
    EXPECT_EQ(copySecond.Peer(), &copy);

    // A component without a name is not written; a name that is not there is refused.
    first.SetPeer(&outside);
    // A null reference leaves no trace either, so with both peers changed the property's name is
    // nowhere in the form.
    second.SetPeer(nullptr);
    EXPECT_EQ(Written(root).find(N("Peer")), std::string::npos);
    TComponent stranger(nullptr, "Root");
    TComponent::Create<TLinked>(stranger, "First");
    EXPECT_THROW(ReadInto(form, stranger), EReadError);
}

TEST(FormStream, ListEntriesAreChildrenWrittenByClass)
{
    TComponent root(nullptr, "Root");
    auto& notes = TComponent::Create<TXKTStringList>(root, "Notes");
    for (const char* line : {"one", "two"}) {
        // Add answers the index of the new entry, which GetArrayItem turns into the entry itself.
        auto& entry = notes.GetArrayItem(notes.Add());
        entry.Items().Add(line);
        entry.SetDescription(std::string("entry ") + line);
    }
    notes.GetArrayItem(1).SetIdent(513);
    notes.SetAbout("about the notes");
    notes.SetDefaultCompressed(true);
    const std::string form = Written(root);
    EXPECT_NE(form.find(N("@TXKTStringListItem")), std::string::npos);
    // The list's published values, and the entry's beside its record.
    EXPECT_NE(form.find(N("About") + "\x07"), std::string::npos);
    EXPECT_NE(form.find(N("DefaultCompressed") + "\x0A"), std::string::npos);
    EXPECT_NE(form.find(N("Description") + "\x07"), std::string::npos);
    // 513 is 0x0201, stored with the low byte first. The explicit length keeps the comparison to
    // these two bytes.
    EXPECT_NE(form.find(N("Ident") + "\x03" + std::string("\x01\x02", 2)), std::string::npos);

    TComponent copy(nullptr, "Root");
    auto& copied = TComponent::Create<TXKTStringList>(copy, "Notes");
    copied.Add(); // replaced by the form's entries
    ReadInto(form, copy);
    // Two entries and not three: the one added before reading has been dropped.
    ASSERT_EQ(copied.GetCount(), 2);
    EXPECT_EQ(copied.GetArrayItem(0).Items().Text(), "one\r\n");
    EXPECT_EQ(copied.GetArrayItem(1).Description(), "entry two");
    EXPECT_EQ(copied.GetArrayItem(1).Ident(), 513);
    EXPECT_EQ(copied.GetArrayItem(1).Owner(), &copied);
    EXPECT_EQ(copied.About(), "about the notes");
    EXPECT_TRUE(copied.DefaultCompressed());

    // An entry of another class is refused.
    std::string other = form;
    // Just the first entry's class is exchanged. The whole name as stored is replaced, length
    // included, so the rest of the stream still lines up and the refusal is due to the class.
    other.replace(other.find(N("@TXKTStringListItem")), N("@TXKTStringListItem").size(),
                  N("@TXKTWaveListItem"));
    EXPECT_THROW(ReadInto(other, copy), EReadError);
}

// A component placed on another one, as a control is on its parent.
class TPlaced : public TWidget {
    // Owner and parent are separate here: the owner holds the component, while ParentComponent
    // answers another one that the stream must record by name.
    CLASSLIB_CLASS(TPlaced, TWidget)
public:
    TPlaced(TComponent* owner, TComponent* parent, std::string name)
        : TWidget(owner, std::move(name)), parent_(parent)
    {
    }
    TComponent* ParentComponent() const override { return parent_; }

private:
    // Not owned, and may be null.
    TComponent* parent_;
};

// An entry class derived from the string list's own.
class TTaggedLines : public TXKTStringListItem {
    // Adds nothing to its base, so a test can tell the two apart by class name alone.
    CLASSLIB_CLASS(TTaggedLines, TXKTStringListItem)
public:
    using TXKTStringListItem::TXKTStringListItem;
};

// Gives the classes that most tests here may create from a stream. TLinked and TTaggedLines are
// left out on purpose, for the tests that expect a refusal. TXKTStringListItem is not registered
// either, since a string list makes entries of its own class without help.
TClassRegistry TestClasses()
{
    TClassRegistry classes;
    classes.Register<TWidget>();
    classes.Register<TXKTStringList>();
    classes.Register<TXKTGenericListItem>();
    // The constructor of TPlaced takes a parent besides the owner, so it needs a creator of its
    // own to pass the parent on.
    classes.Register(TPlaced::Class,
                     [](TComponent& owner, TComponent* parent, std::string name) -> TComponent& {
                         return TComponent::Create<TPlaced>(owner, parent, std::move(name));
                     });
    return classes;
}

void ReadWith(const TClassRegistry& classes, const std::string& bytes, TPersistent& root)
{
    TMemoryStream stream;
    stream.WriteBuffer(bytes);
    // Writing has left the position at the end; without the rewind the reader would find no bytes.
    stream.SetPosition(0);
    TReader(stream, &classes).ReadRoot(root);
}

TEST(ClassRegistry, FindsAndCreatesByNameAndRefusesOthers)
{
    TClassRegistry classes = TestClasses();
    // Names are looked up without regard to case.
    EXPECT_EQ(classes.Find("twidget"), &TWidget::Class);
    EXPECT_EQ(classes.Find("TPlaced"), &TPlaced::Class);
    EXPECT_EQ(classes.Find("TLinked"), nullptr);
    TComponent owner;
    TComponent& made = classes.Create("TPlaced", owner, &owner, "Made");
    EXPECT_EQ(made.ClassName(), "TPlaced");
    EXPECT_EQ(made.Owner(), &owner);
    EXPECT_EQ(made.ParentComponent(), &owner);
    EXPECT_EQ(owner.FindComponent("Made"), &made);
    try {
        classes.Create("TLinked", owner, nullptr, "Other");
        ADD_FAILURE() << "an unregistered class was created";
    } catch (const EClassNotFound& error) {
        EXPECT_STREQ(error.what(), "Class TLinked not found");
    }
    // A second registration of a name replaces the first.
    const int count = classes.Count();
    // The new creator makes a TPlaced under the name TWidget, so the class of the product tells
    // which of the two creators ran. The count stays the same because the name was already there.
    classes.Register(TWidget::Class, [](TComponent& owner, TComponent*, std::string name) -> TComponent& {
        return TComponent::Create<TPlaced>(owner, nullptr, std::move(name));
    });
    EXPECT_EQ(classes.Count(), count);
    EXPECT_EQ(classes.Create("TWidget", owner, nullptr, "Again").ClassName(), "TPlaced");
}

TEST(FormStream, MissingComponentsAreCreatedByClassOnTheirParents)
{
    TComponent root(nullptr, "Root");
    auto& panel = TComponent::Create<TPlaced>(root, &root, "Panel");
    panel.SetDelta(1);
    auto& onPanel = TComponent::Create<TPlaced>(root, &panel, "OnPanel");
    onPanel.SetCaption("placed");
    auto& free = TComponent::Create<TWidget>(root, "Free");
    free.SetActive(false);
    // Inner is owned by Free and not by the root, so it tests a nested level.
    TComponent::Create<TWidget>(free, "Inner").SetDelta(-7);
    auto& notes = TComponent::Create<TXKTStringList>(root, "Notes");
    notes.GetArrayItem(notes.Add()).Items().Add("line");
    const std::string form = Written(root);
    // A component's record starts with '#' and its class, then its own name, then its parent's.
    // The parent is "@" when it is the root, and empty when there is none.
    EXPECT_NE(form.find(N("#TPlaced") + N("OnPanel") + N("Panel")), std::string::npos);
    EXPECT_NE(form.find(N("#TPlaced") + N("Panel") + N("@")), std::string::npos);
    EXPECT_NE(form.find(N("#TWidget") + N("Free") + N("")), std::string::npos);

    const TClassRegistry classes = TestClasses();
    TComponent copy(nullptr, "Root");
    ReadWith(classes, form, copy);
    // Panel, OnPanel, Free and Notes; Inner counts as a component of Free.
    ASSERT_EQ(copy.ComponentCount(), 4);
    auto* panel2 = copy.Find<TPlaced>("Panel");
    auto* onPanel2 = copy.Find<TPlaced>("OnPanel");
    ASSERT_TRUE(panel2 && onPanel2);
    EXPECT_EQ(panel2->ParentComponent(), &copy);
    EXPECT_EQ(onPanel2->ParentComponent(), panel2);
    EXPECT_EQ(onPanel2->Caption(), "placed");
    EXPECT_EQ(panel2->Delta(), 1);
    // Created inside the loading bracket: each one is loaded once.
    EXPECT_EQ(onPanel2->loadedCalls, 1);
    ASSERT_NE(copy.Find<TWidget>("Free"), nullptr);
    EXPECT_EQ(copy.Find<TWidget>("Free")->Find<TWidget>("Inner")->Delta(), -7);
    EXPECT_EQ(copy.Find<TXKTStringList>("Notes")->GetArrayItem(0).Items().Text(), "line\r\n");
    // Equal bytes show that order, parents and values have all come back, including those not
    // compared one by one above.
    EXPECT_EQ(Written(copy), form);

    // A component the root already holds is read into, not made again.
    TComponent held(nullptr, "Root");
    auto& heldFree = TComponent::Create<TWidget>(held, "Free");
    ReadWith(classes, form, held);
    EXPECT_EQ(held.FindComponent("Free"), &heldFree);
    EXPECT_FALSE(heldFree.Active());
    EXPECT_EQ(held.ComponentCount(), 4);
    // One of a derived class too; one of another class is refused by name and classes.
    TComponent derived(nullptr, "Root");
    // The form stores Free as a TWidget. TPlaced derives from it, so the component already held is
    // accepted and filled.
    auto& placedFree = TComponent::Create<TPlaced>(derived, &derived, "Free");
    ReadWith(classes, form, derived);
    EXPECT_EQ(derived.FindComponent("Free"), &placedFree);
    // The form stores these two as TPlaced and TXKTStringList. A plain TWidget is neither, and
    // being the base of TPlaced is not enough.
    for (const char* other : {"Panel", "Notes"}) {
        TComponent clash(nullptr, "Root");
        TComponent::Create<TWidget>(clash, other);
        try {
            ReadWith(classes, form, clash);
            ADD_FAILURE() << other << " was read into a TWidget";
        } catch (const EReadError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("Component ") + other + " is a TWidget"),
                      std::string::npos)
                << error.what();
        }
    }

    // Without a registry, or without the class in it, nothing is made.
    TComponent bare(nullptr, "Root");
    EXPECT_THROW(ReadInto(form, bare), EClassNotFound);
    TClassRegistry fewer;
    // With TWidget alone registered, the reading must stop at the first TPlaced.
    fewer.Register<TWidget>();
    TComponent partial(nullptr, "Root");
    EXPECT_THROW(ReadWith(fewer, form, partial), EClassNotFound);
}

TEST(FormStream, StoredClassesAndParentsThatDoNotFitAreRefused)
{
    const TClassRegistry classes = TestClasses();
    // The signature and the end of an empty property list, so what follows is read as the root's
    // children. In the complete rows the last three ends close the component's properties, its
    // children and the root's children.
    const std::string head = "SVF1" + kEnd;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"parent not in the form", head + N("#TPlaced") + N("A") + N("Nowhere") + kEnd + kEnd + kEnd},
        {"component without a name", head + N("#TWidget") + N("") + N("") + kEnd + kEnd + kEnd},
        {"class not registered", head + N("#TLinked") + N("A") + N("") + kEnd + kEnd + kEnd},
        {"cut after the class", head + N("#TWidget")},
        {"cut after the name", head + N("#TWidget") + N("A")},
        {"entry of an unrelated class", head + N("#TXKTStringList") + N("L") + N("") + kEnd +
                                            N("@TXKTGenericListItem") + kEnd + kEnd + kEnd + kEnd},
    };
    // A new root for each row, so that nothing read before a refusal can affect the next one.
    for (const auto& test : cases) {
        TComponent root(nullptr, "Root");
        EXPECT_THROW(ReadWith(classes, test.bytes, root), EReadError) << test.what;
    }

    // Components nested without end are refused before the stack runs out.
    std::string deep = head;
    // Each record closes its properties but not its children, so the next record becomes its child
    // and the depth grows to 10000.
    for (int i = 0; i < 10000; ++i)
        deep += N("#TWidget") + N("W") + N("") + kEnd;
    TComponent root(nullptr, "Root");
    EXPECT_THROW(ReadWith(classes, deep, root), EReadError);
}

TEST(FormStream, ListEntriesOfARegisteredDerivedClassReadBackAsThatClass)
{
    TClassRegistry classes = TestClasses();
    TComponent root(nullptr, "Root");
    auto& notes = TComponent::Create<TXKTStringList>(root, "Notes");
    auto& tagged = TComponent::Create<TTaggedLines>(notes);
    tagged.Items().Add("tagged");
    // Takes in an entry that already exists, where Add without an argument makes one. It comes
    // first and so has index 0.
    notes.Add(&tagged);
    notes.GetArrayItem(notes.Add()).Items().Add("plain");
    const std::string form = Written(root);

    // Not registered: the entry is refused.
    TComponent refused(nullptr, "Root");
    // The entry derives from the list's own class, but its name cannot be found in the registry,
    // and it must not be read as the base class instead.
    EXPECT_THROW(ReadWith(classes, form, refused), EReadError);

    classes.Register<TTaggedLines>();
    TComponent copy(nullptr, "Root");
    ReadWith(classes, form, copy);
    auto* list = copy.Find<TXKTStringList>("Notes");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(0).ClassName(), "TTaggedLines");
    EXPECT_EQ(list->GetItem(0).Owner(), list);
    EXPECT_EQ(list->GetArrayItem(0).Items().Text(), "tagged\r\n");
    // The second entry keeps the list's own class; registering a derived one does not change what
    // plain entries become.
    EXPECT_EQ(list->GetItem(1).ClassName(), "TXKTStringListItem");
}

} // namespace

TEST(FormStream, EveryKindOfValueSurvivesARoundTrip)
{
    TWidget widget;
    Fill(widget);
    const std::string bytes = Written(widget);

    TWidget copy;
    // ReadInto has no registry, so the child must exist beforehand under the name that the stream
    // uses.
    TComponent::Create<TWidget>(copy, "Child");
    // This row must not survive: the count of two below would otherwise be three.
    static_cast<TRow&>(copy.Rows()->Add()).SetText("stale");
    ReadInto(bytes, copy);

    EXPECT_EQ(copy.Delta(), -300);
    EXPECT_FALSE(copy.Active());
    EXPECT_EQ(copy.Shade(), TShade::shDark);
    EXPECT_EQ(copy.Ratio(), 0.0);
    EXPECT_EQ(copy.Caption(), widget.Caption());
    // The values need different widths in the stream: -300 does not fit one byte, 70000 does not
    // fit two, and 1 << 40 does not fit four.
    EXPECT_EQ(copy.Big(), std::int64_t{1} << 40);
    EXPECT_EQ(copy.Face()->Width(), 70000);
    ASSERT_EQ(copy.Rows()->Count(), 2);
    EXPECT_EQ(copy.Rows()->ItemAs<TRow>(0).Text(), "one");
    EXPECT_EQ(copy.Rows()->ItemAs<TRow>(1).Size(), -1);
    EXPECT_EQ(copy.ident, "XKTIML30");
    EXPECT_EQ(copy.colors, widget.colors);
    EXPECT_EQ(copy.data, widget.data);
    EXPECT_EQ(copy.picture.className, "TBitmap");
    EXPECT_EQ(copy.picture.image, widget.picture.image);
    EXPECT_EQ(copy.Find<TWidget>("Child")->Delta(), 9);
    // Read inside the loading bracket: Loaded once for the root and the child.
    EXPECT_EQ(copy.loadedCalls, 1);
    EXPECT_EQ(copy.Find<TWidget>("Child")->loadedCalls, 1);
    // Written again, the copy gives the same bytes.
    EXPECT_EQ(Written(copy), bytes);
}

TEST(FormStream, DefaultsAreLeftOutAndTheAlwaysWrittenPropertiesAreNot)
{
    TWidget widget;
    // An untouched widget is the signature and two ends, for its properties and its children.
    EXPECT_EQ(Written(widget), "SVF1" + kEnd + kEnd);

    TXKTBevel bevel;
    // Nothing has been set on the bevel, yet its Mode is stored; the same holds for the layout's
    // Alignment below.
    EXPECT_EQ(Written(bevel), "SVF1" + N("Mode") + "\x08" + N("bmCustom") + kEnd + kEnd);
    TXKTGlyphTextLayout layout;
    EXPECT_EQ(Written(layout), "SVF1" + N("Alignment") + "\x08" + N("agTopLeft") + kEnd + kEnd);

    // A changed property of a sub-object nests the sub-object and nothing else.
    widget.Face()->SetWidth(2);
    // Width 2 is a tag of 2 and one byte with the value 2. Of the four ends two close Face and two
    // the widget.
    EXPECT_EQ(Written(widget),
              "SVF1" + N("Face") + "\x0C" + N("Width") + "\x02\x02" + kEnd + kEnd + kEnd + kEnd);
}

TEST(FormStream, ReadOnlyLegacyPropertyIsReadButNeverWritten)
{
    TWidget widget;
    // The tag 0x0A is the value true by itself, so no data byte follows it.
    ReadInto("SVF1" + N("UseAsJump") + "\x0A" + kEnd + kEnd, widget);
    EXPECT_TRUE(widget.legacyJump);
    EXPECT_EQ(Written(widget), "SVF1" + kEnd + kEnd);
}

TEST(FormStream, MalformedStreamsRaiseTheStreamError)
{
    TWidget source;
    Fill(source);
    const std::string good = Written(source);
    // Every cut of a good stream.
    for (std::size_t length = 0; length < good.size(); ++length) {
        TWidget widget;
        // The child is there so that a refusal comes from the cut and not from a missing
        // component. The loop stops one byte short of the full length, which would be read without
        // error.
        TComponent::Create<TWidget>(widget, "Child");
        EXPECT_THROW(ReadInto(good.substr(0, length), widget), EReadError) << "cut at " << length;
    }

    const std::string head = "SVF1";
    // A string or binary value is its tag, a length of four bytes with the low byte first, and the
    // data; 00 00 00 80 thus claims 2^31 bytes. Rows with NUL bytes give their length explicitly,
    // since the literal would otherwise end at the first one. Pieces such as "ab" stand apart from
    // the escapes because their letters would be read as more hex digits.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"signature", "SVF2" + kEnd + kEnd},
        {"unknown tag", head + N("Delta") + "\x0E" + kEnd + kEnd},
        {"string longer than the stream", head + N("Caption") + "\x07\xFF\xFF\xFF\xFF" + "ab" + kEnd + kEnd},
        {"binary longer than the stream",
         head + N("Data") + std::string("\x0B\x00\x00\x00\x80", 5) + kEnd + kEnd},
        {"name longer than the stream", head + "\xFF" + "Delta"},
        {"string for an integer", head + N("Delta") + std::string("\x07\x01\x00\x00\x00x", 6) + kEnd + kEnd},
        {"unknown enumeration name", head + N("Shade") + "\x08" + N("shBlack") + kEnd + kEnd},
        {"unknown property", head + N("Colour") + "\x02\x01" + kEnd + kEnd},
        {"unknown component", head + kEnd + N("Other") + kEnd + kEnd + kEnd},
        {"collection for a sub-object", head + N("Face") + "\x0D" + kEnd + kEnd + kEnd},
        {"object for a collection", head + N("Rows") + "\x0C" + kEnd + kEnd + kEnd + kEnd},
        {"collection item not an object", head + N("Rows") + "\x0D\x02\x01" + kEnd + kEnd + kEnd},
        {"list without its end", head + N("ColorList") + "\x01\x02\x01"},
        {"identifier for a list", head + N("ColorList") + "\x08" + N("x") + kEnd + kEnd},
    };
    for (const auto& test : cases) {
        // Each row gets a new widget, so a value set before a refusal is not carried along.
        TWidget widget;
        EXPECT_THROW(ReadInto(test.bytes, widget), EReadError) << test.what;
    }
}

TEST(FormStream, BinaryReaderSeesOnlyItsOwnBytes)
{
    // A reader that asks for more than the value holds fails on the value's
    // bytes, not on what follows them in the stream.
    class TGreedy : public TWidget {
    public:
        // The base class is not called, so Data is defined here alone, with a reader that wants
        // eight bytes and without a writer.
        void DefineProperties(TFiler& filer) override
        {
            filer.DefineBinaryProperty(
                "Data",
                [](TStream& stream) {
                    char buffer[8];
                    stream.ReadBuffer(buffer, sizeof buffer);
                },
                {}, false);
        }
    };
    // Eight bytes after the empty value would make a whole property.
    TGreedy widget;
    // The length of Data is 0. The stored name Delta takes six bytes and its value two, exactly
    // the eight that the reader wants: on the raw stream it would swallow the property, go on at
    // the two ends and raise nothing.
    EXPECT_THROW(ReadInto("SVF1" + N("Data") + std::string("\x0B\x00\x00\x00\x00", 5) + N("Delta") +
                              "\x02\x07" + kEnd + kEnd,
                          widget),
                 EReadError);
}
