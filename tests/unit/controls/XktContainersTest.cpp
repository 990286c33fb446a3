// The control set's containers in memory: change links, list edits and the
// changes they report, copying between containers; the kinds' suffixes, the
// global lists' identifiers, the image strip's growth and the glyph cells.

#include "support/Exceptions.h"
#include "lists/Xktcont_globalIdent.h"
#include "lists/Xktcont_items.h"
#include "buttons/Xktglyph_cells.h"
#include "lists/Xktimagelist_growth.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using K = TXKTListItemClassType;

// An entry that counts the releases of its payload.
class CountingItem : public TXKTListItem {
    CLASSLIB_CLASS(CountingItem, TXKTListItem)
public:
    using TXKTListItem::TXKTListItem;
    int freed = 0;
    void FreeData() override { ++freed; }
};

// The smallest usable container: CreateItem decides which class its entries have, and that is what
// makes the unchecked cast in Entry valid. Entries are created with the container as owner, so the
// container's component count follows its entries.
class CountingContainer : public TXKTCustomContainer {
    CLASSLIB_CLASS(CountingContainer, TXKTCustomContainer)
public:
    CountingContainer() : TXKTCustomContainer(nullptr, {}, K::icGeneric) {}
    CountingItem& Entry(int index) const { return static_cast<CountingItem&>(GetItem(index)); }

protected:
    TXKTListItem& CreateItem() override { return Create<CountingItem>(*this); }
};

// Adds nothing of its own; it only has a different class, which is what Assign has to refuse.
class OtherContainer : public TXKTCustomContainer {
    CLASSLIB_CLASS(OtherContainer, TXKTCustomContainer)
public:
    using TXKTCustomContainer::TXKTCustomContainer;
};

// Records what the links and the container's OnChange saw, in order.
struct Journal {
    std::vector<std::string> events;

    void Bind(TXKTChangeLink& link, const std::string& name, const TXKTBaseContainer& expected)
    {
        // A wrong sender is recorded with a question mark instead of being checked here, so it
        // shows up as a difference when the test compares the list of events.
        link.OnChange = [this, name, &expected](TObject& sender) {
            events.push_back(&sender == &expected ? name : name + "?");
        };
    }
    void Bind(TXKTCustomContainer& container)
    {
        // One handler receives two kinds of sender: the container for changes to the list and an
        // entry for a change of its own. Recording which one came lets a test check both the
        // source and the order.
        container.OnChange = [this, &container](TObject& sender) {
            if (&sender == &container)
                events.push_back("container");
            else if (auto* item = dynamic_cast<TXKTListItem*>(&sender))
                events.push_back("item " + item->Description());
            else
                events.push_back("?");
        };
    }
};

std::vector<std::string> Descriptions(const TXKTCustomContainer& container)
{
    std::vector<std::string> names;
    for (int i = 0; i < container.GetCount(); ++i)
        names.push_back(container.GetItem(i).Description());
    return names;
}

void AddNamed(TXKTCustomContainer& container, std::initializer_list<const char*> names)
{
    // Each Add reports a change, while setting the description reports none. Tests that count
    // changes therefore bind their handler after this call or include one event per name.
    for (const char* name : names)
        container.GetItem(container.Add()).SetDescription(name);
}

TEST(ChangeLinks, FireInRegistrationOrderBeforeTheContainersOwnChange)
{
    CountingContainer container;
    TXKTChangeLink first, second;
    Journal journal;
    journal.Bind(first, "first", container);
    journal.Bind(second, "second", container);
    journal.Bind(container);
    // Registered in the opposite order to the declarations and bindings, so that the expected
    // order can only come from registration.
    container.RegisterChanges(second);
    container.RegisterChanges(first);
    EXPECT_EQ(first.Sender(), &container);

    container.Add();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"second", "first", "container"}));

    // Links hear of changes during an update; the container's OnChange waits for its end.
    journal.events.clear();
    container.BeginUpdate();
    container.Add();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"second", "first"}));
    container.EndUpdate(false);

    journal.events.clear();
    // Removing a link clears its sender and ends its calls, and the other link keeps working. The
    // second removal must be harmless.
    container.UnRegisterChanges(second);
    container.UnRegisterChanges(second); // not registered: nothing
    EXPECT_EQ(second.Sender(), nullptr);
    container.Delete(0);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"first", "container"}));
}

TEST(ChangeLinks, SurviveAssignAndOutliveEitherSide)
{
    CountingContainer source, target;
    AddNamed(source, {"a", "b"});
    TXKTChangeLink link;
    int calls = 0;
    link.OnChange = [&](TObject&) { ++calls; };
    target.RegisterChanges(link);
    // Assign copies entries and settings, but the links belong to the target: they stay registered
    // there and hear of the change.
    target.Assign(&source);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(link.Sender(), &target);
    EXPECT_EQ(target.LinkCount(), 1);
    calls = 0;
    target.Add();
    EXPECT_EQ(calls, 1);

    {
        // The link leaves the block while still registered. Its destructor has to take it off the
        // container's list, or the next change would call a destroyed object.
        TXKTChangeLink shortLived;
        target.RegisterChanges(shortLived);
        EXPECT_EQ(target.LinkCount(), 2);
    }
    EXPECT_EQ(target.LinkCount(), 1);

    auto dying = std::make_unique<CountingContainer>();
    TXKTChangeLink orphan;
    dying->RegisterChanges(orphan);
    dying.reset();
    // The other direction: a dying container clears the sender of its links, so that a link
    // destroyed later does not try to unregister from it.
    EXPECT_EQ(orphan.Sender(), nullptr);
}

TEST(Containers, EditTheListAndReportEachEdit)
{
    CountingContainer container;
    Journal journal;
    journal.Bind(container);
    AddNamed(container, {"a", "b", "c"});
    // With a null argument the container creates the new entry itself, through CreateItem.
    container.Insert(1, nullptr);
    container.GetItem(1).SetDescription("x");
    EXPECT_EQ(Descriptions(container), (std::vector<std::string>{"a", "x", "b", "c"}));
    // The target index is the place in the finished list: the first of four entries moved to 3
    // becomes the last, and the others move up by one.
    container.Move(0, 3);
    container.Move(2, 2); // same place: no change
    EXPECT_EQ(Descriptions(container), (std::vector<std::string>{"x", "b", "c", "a"}));
    container.Delete(1);
    EXPECT_EQ(Descriptions(container), (std::vector<std::string>{"x", "c", "a"}));
    // An entry's index follows its current position; the last entry moved from 3 to 2 when one
    // before it was deleted.
    EXPECT_EQ(container.GetItem(2).GetIndex(), 2);
    EXPECT_EQ(container.ComponentCount(), 3); // the deleted entry is freed
    EXPECT_EQ(journal.events.size(), 6u);     // 3 Add, Insert, Move, Delete
    container.Clear();
    EXPECT_TRUE(container.GetEmpty());
    EXPECT_EQ(container.ComponentCount(), 0);
    // Clearing three entries counts as a single change, unlike deleting them one at a time.
    EXPECT_EQ(journal.events.size(), 7u);

    TXKTListItem loose;
    EXPECT_EQ(loose.GetIndex(), -1);
}

TEST(Containers, RaiseTheListIndexErrorWithTheIndex)
{
    CountingContainer container;
    AddNamed(container, {"a"});
    // The index equal to the count, a negative one and one far beyond. The message must carry the
    // index that was asked for.
    for (int index : {1, -1, 7}) {
        try {
            container.GetItem(index);
            ADD_FAILURE() << index;
        } catch (const EListError& error) {
            EXPECT_EQ(std::string(error.what()), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
    EXPECT_THROW(container.Delete(1), EListError);
    EXPECT_THROW(container.Move(0, 3), EListError);
    // The index checks come before any edit, so a failed call leaves the list as it was.
    EXPECT_EQ(container.GetCount(), 1);
}

TEST(Containers, FindEntriesByExactNameFirstOfAll)
{
    CountingContainer container;
    AddNamed(container, {"Logo", "logo", "Logo"});
    // Upper and lower case count, and names need not be unique: of two entries with the same name
    // the one with the lower index is found.
    EXPECT_EQ(container.GetItemByName("Logo"), &container.GetItem(0));
    EXPECT_EQ(container.GetItemByName("logo"), &container.GetItem(1));
    EXPECT_EQ(container.GetItemByName("LOGO"), nullptr);
}

TEST(Containers, AnEntrysChangeReachesOnChangeWithTheEntryNotTheLinks)
{
    CountingContainer container;
    AddNamed(container, {"a"});
    Journal journal;
    journal.Bind(container);
    TXKTChangeLink link;
    journal.Bind(link, "link", container);
    container.RegisterChanges(link);
    container.BeginUpdate(); // an entry's change is reported during an update too
    // An entry's change takes another path than a list edit: it goes straight to OnChange, is not
    // held back by the open update and does not call the links.
    container.GetItem(0).GetChange(nullptr);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"item a"}));
    container.EndUpdate(false);
}

TEST(Containers, AssignCopiesEntriesAndSettingsFromTheSameClassOnly)
{
    CountingContainer source, target;
    AddNamed(source, {"a", "b"});
    source.GetItem(1).SetIdent(7);
    source.SetDefaultCompressed(true);
    AddNamed(target, {"old"});
    int changes = 0;
    target.OnChange = [&](TObject&) { ++changes; };
    target.Assign(&source);
    EXPECT_EQ(Descriptions(target), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(target.GetItem(1).Ident(), 7);
    EXPECT_NE(&target.GetItem(0), &source.GetItem(0));
    EXPECT_TRUE(target.DefaultCompressed());
    // Removing one entry, adding two and taking over the setting give one report, at the end.
    EXPECT_EQ(changes, 1);

    // Clearing the target first and then copying would lose everything here, so assigning a
    // container to itself must be recognised beforehand.
    target.Assign(&target);
    EXPECT_EQ(Descriptions(target), (std::vector<std::string>{"a", "b"}));

    OtherContainer other;
    // The class is checked in both directions and before the entries are dropped, which is why the
    // target still has its two afterwards.
    EXPECT_THROW(target.Assign(&other), EConvertError);
    EXPECT_THROW(other.Assign(&target), EConvertError);
    EXPECT_EQ(target.GetCount(), 2);
}

TEST(Containers, AddListAppendsCopiesWithOneChange)
{
    CountingContainer source, target;
    AddNamed(source, {"a", "b"});
    AddNamed(target, {"z"});
    int changes = 0;
    target.OnChange = [&](TObject& sender) { changes += &sender == &target; };
    target.AddList(source);
    EXPECT_EQ(Descriptions(target), (std::vector<std::string>{"z", "a", "b"}));
    // Two entries were appended, but the change is reported once and with the container as sender.
    EXPECT_EQ(changes, 1);
}

TEST(Containers, SourceChangeReleasesEveryPayloadUnlessLoading)
{
    CountingContainer container;
    AddNamed(container, {"a", "b"});
    int changes = 0;
    container.OnChange = [&](TObject&) { ++changes; };
    container.SetSource(TXKTContainerSource::sdFile);
    // Setting the same value again must do nothing: a second release would raise the counters to
    // 2.
    container.SetSource(TXKTContainerSource::sdFile);
    EXPECT_EQ(container.Entry(0).freed, 1);
    EXPECT_EQ(container.Entry(1).freed, 1);
    // While loading, the source changes but payloads stay, since the data being read would
    // otherwise be thrown away by its own settings.
    container.Load([&] { container.SetSource(TXKTContainerSource::sdPath); });
    EXPECT_EQ(container.Entry(0).freed, 1);
    EXPECT_EQ(container.Source(), TXKTContainerSource::sdPath);
    container.SetPrefix(TXKTPathPrefix::ppFixed);
    container.SetPrefix(TXKTPathPrefix::ppFixed);
    // Five settings were made, and two of them repeated the current value; the other three each
    // count as one change.
    EXPECT_EQ(changes, 3);
}

TEST(ListItems, HeaderFlagsFollowTheFieldsThatAreSet)
{
    TXKTListItem item;
    EXPECT_EQ(item.WriteFlag(), 0);
    item.SetDescription("d");
    EXPECT_EQ(item.WriteFlag(), kXKTItemHasDescription);
    item.SetIdent(1);
    EXPECT_EQ(item.WriteFlag(), kXKTItemHasDescription | kXKTItemHasIdent);
    // The flags are worked out from the current fields at each call, so emptying the description
    // takes its bit away again and leaves the ident's.
    item.SetDescription("");
    EXPECT_EQ(item.WriteFlag(), kXKTItemHasIdent);
}

TEST(ListKinds, SuffixesAndSignatures)
{
    struct Case {
        K kind;
        const char* list;
        const char* item;
        const char* signature;
    };
    const Case cases[] = {
        {K::icImageList, "iml", "iml", "XKTIML30"},
        {K::icBitmap, "bml", "bmp", "XKTBML30"},
        {K::icWave, "wvl", "wav", "XKTWVL30"},
        {K::icStringList, "sll", "txt", "XKTSLL30"},
        {K::icGeneric, "gll", "*", "XKTGLL50"},
        {K::icRTF, "rtl", "rtf", "XKTRTL50"},
        {K::icInvalid, "", "", ""},
    };
    for (const Case& c : cases) {
        const std::string list = c.list, item = c.item;
        EXPECT_EQ(XKTICGetSuffix(c.kind, false), list);
        // The dot is added only in front of a real suffix: the wave list gives ".wvl", but the
        // invalid kind gives an empty text and not a lone dot. For single generic entries the same
        // rule turns the asterisk into ".*".
        EXPECT_EQ(XKTICGetSuffix(c.kind, true), list.empty() ? "" : "." + list);
        EXPECT_EQ(XKTICGetItemSuffix(c.kind, false), item);
        EXPECT_EQ(XKTICGetItemSuffix(c.kind, true), item.empty() ? "" : "." + item);
        EXPECT_EQ(XKTICSignature(c.kind), c.signature);
    }
}

TEST(GlobalIdents, NameTheTwoGlobalListsAndNothingElse)
{
    using G = TXKTGlobalList;
    EXPECT_EQ(XKTGlobalIdentText(G::glBitmapList), "XKTBML30");
    EXPECT_EQ(XKTGlobalIdentText(G::glImageList), "XKTIML30");
    EXPECT_EQ(XKTGlobalIdentText(G::glNone), "");
    for (G list : {G::glBitmapList, G::glImageList})
        EXPECT_EQ(XKTGlobalListOfIdent(XKTGlobalIdentText(list)), list);
    // Near misses: a signature of another kind, a known one in lower case and one that is a
    // character short. The comparison is exact, and whatever does not match gives glNone.
    for (const char* other : {"", "XKTWVL30", "xktiml30", "XKTIML3"})
        EXPECT_EQ(XKTGlobalListOfIdent(other), G::glNone) << other;
}

TEST(StripGrowth, GrowsByWholeBlocksUpToTheWidestStrip)
{
    // Width 16, AllocBy 4: the first cell makes 64 pixels, the fifth 128.
    int capacity = 0;
    std::vector<int> capacities;
    // Passes the pixels in use before each cell is added. The first four cells fit into 64; the
    // fifth would end at 80, so another block of 4 * 16 is added. Each cell starts where the used
    // part ended.
    for (int used = 0; used < 5 * 16; used += 16) {
        const TXKTStripCell cell = XKTStripReserve(capacity, used, 16, 4);
        EXPECT_EQ(cell.left, used);
        capacity = cell.capacity;
        capacities.push_back(capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{64, 64, 64, 64, 128}));

    // The 2,048th cell fills 32,768 pixels exactly; the 2,049th would make 32,832.
    EXPECT_EQ(XKTStripReserve(32768 - 64, 32768 - 64, 16, 4).capacity, 32768);
    try {
        XKTStripReserve(32768, 32768, 16, 4);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphicOperation& error) {
        EXPECT_STREQ(error.what(), "Too many images");
    }
    // An AllocBy below 1 still makes room for the cell; a huge one cannot wrap.
    EXPECT_EQ(XKTStripReserve(32, 32, 16, 0).capacity, 48);
    // With 32 pixels full and cells 16 wide, a block size below 1 counts as one cell: 32 + 16 =
    // 48.
    EXPECT_EQ(XKTStripReserve(32, 32, 16, -3).capacity, 48);
    EXPECT_THROW(XKTStripReserve(32, 32, 16, 0x7fffffff), EInvalidGraphicOperation);

    // Appending a whole strip obeys the same limit but needs no block rounding: 32720 + 48 reaches
    // it exactly, while 32720 + 64 = 32784 goes past it.
    EXPECT_EQ(XKTStripAppendWidth(32768 - 48, 48), 32768);
    EXPECT_THROW(XKTStripAppendWidth(32768 - 48, 64), EInvalidGraphicOperation);
}

TEST(GlyphCells, StatesMapToCellsByCountAndStyle)
{
    using S = TXKTButtonState;
    using G = TXKTGlyphStyle;
    // The order of this array gives the columns of each row below; moving a state here means
    // moving its column in every case.
    const S states[] = {S::bsUp,       S::bsDisabledUp,   S::bsMouseOver,    S::bsOptionSet, S::bsDown,
                        S::bsDragOver, S::bsDropDownOpen, S::bsDisabledDown, S::bsDefaultEd};
    struct Case {
        int numGlyphs;
        G style;
        int cells[9];
    };
    // The result is a wish that does not depend on whether the strip has that cell: both disabled
    // states ask for cell 1 even with a single glyph. The explorer style also asks for cell 2 on
    // hover and cell 4 for an open menu, where the standard style with one glyph stays on cell 0.
    const Case cases[] = {
        {1, G::gsStandard, {0, 1, 0, 0, 0, 0, 0, 1, 0}}, {1, G::gsExplorer, {0, 1, 2, 2, 2, 2, 4, 1, 2}},
        {3, G::gsStandard, {0, 1, 2, 0, 0, 0, 0, 1, 0}}, {5, G::gsStandard, {0, 1, 2, 3, 4, 0, 0, 1, 0}},
        {5, G::gsExplorer, {0, 1, 2, 3, 4, 2, 4, 1, 2}},
    };
    for (const Case& c : cases)
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(XKTGlyphCellOf(states[i], c.numGlyphs, c.style), c.cells[i])
                << "glyphs " << c.numGlyphs << " style " << int(c.style) << " state " << i;
}

TEST(GlyphCells, MissingCellsAreMadeFromTheFirst)
{
    using G = TXKTGlyphStyle;
    using C = TXKTGlyphSource;
    struct Case {
        int numGlyphs;
        G style;
        C sources[5];
    };
    // Supplies what the mapping above may ask for in vain. Without a second cell the disabled
    // picture is derived from the first; cells 2 to 4 fall back to the first unchanged. In the
    // explorer style cell 0 is shown in grey even when the strip has all five cells.
    const Case cases[] = {
        {1, G::gsStandard, {C::gcCell, C::gcDisabled, C::gcFirstCell, C::gcFirstCell, C::gcFirstCell}},
        {1, G::gsExplorer, {C::gcGrayscale, C::gcDisabled, C::gcFirstCell, C::gcFirstCell, C::gcFirstCell}},
        {2, G::gsStandard, {C::gcCell, C::gcCell, C::gcFirstCell, C::gcFirstCell, C::gcFirstCell}},
        {5, G::gsExplorer, {C::gcGrayscale, C::gcCell, C::gcCell, C::gcCell, C::gcCell}},
    };
    for (const Case& c : cases)
        for (int cell = 0; cell < 5; ++cell)
            EXPECT_EQ(XKTGlyphSourceOf(cell, c.numGlyphs, c.style), c.sources[cell])
                << "glyphs " << c.numGlyphs << " cell " << cell;
    // Five cells, 0 to 4, are all there are; an index beyond them yields no source instead of the
    // first cell.
    EXPECT_EQ(XKTGlyphSourceOf(5, 1, G::gsStandard), C::gcNone);
}

TEST(GlyphCells, StripSizeSetsTheCellCount)
{
    struct Case {
        int width, height, current, expected;
    };
    // Cells are square, so the count is width divided by height: 80 by 16 gives 5. Six cells are
    // too many and give 1. A width that is no multiple, such as 40 by 16, keeps the current count,
    // and so does a height of 0, which must not be divided by. A width of 0 gives 0.
    const Case cases[] = {
        {64, 16, 1, 4}, {96, 16, 3, 1}, {40, 16, 3, 3}, {16, 16, 4, 1},
        {80, 16, 1, 5}, {0, 16, 2, 0},  {16, 0, 2, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTGlyphCountFor(c.width, c.height, c.current), c.expected) << c.width << "x" << c.height;
}

TEST(ButtonBevel, WidthByStyle)
{
    using U = TXKTUserButtonStyle;
    struct Case {
        U style;
        int width;
    };
    const Case cases[] = {
        {U::ubsWin31, 3},     {U::ubsWin40, 2},           {U::ubsDelphi, 2}, {U::ubsDelphiFlat, 2},
        {U::ubsNavigator, 2}, {U::ubsIntegrated, 2},      {U::ubsFlat, 1},   {U::ubsFlatUnColored, 1},
        {U::ubsExplorer, 1},  {U::ubsExplorerColored, 1}, {U::ubsWinXP, 1},  {U::ubsWinXPCombo, 1},
        {U::ubsWinXPTool, 1},
    };
    // Both values of newStyle are tried for every fixed style to show that it has no influence
    // there; it decides the width only for ubsAutoDetect, checked below.
    for (const Case& c : cases)
        for (bool newStyle : {false, true})
            EXPECT_EQ(XKTButtonBevelWidth(c.style, newStyle), c.width) << int(c.style);
    EXPECT_EQ(XKTButtonBevelWidth(U::ubsAutoDetect, true), 2);
    EXPECT_EQ(XKTButtonBevelWidth(U::ubsAutoDetect, false), 3);
}

} // namespace
