/*
 * Exercises the string list through its text, its sorting, its name=value view, its attached
 * objects and its change events. Most tests fill a list, act on it and compare what Lines or Text
 * gives back; StringListError turns a raised list error into its message, so that failures can be
 * compared like values. The order of calls matters, since a sorted list refuses placing by index
 * and updates may be nested.
 */
#include "support/Exceptions.h"
#include "streams/Stream.h"
#include "persistence/StringList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const TStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// The message of the EStringListError that `action` raises; empty when none.
template <class Action>
std::string StringListError(Action action)
{
    // Just the list's own error is turned into text. An exception of another class passes through
    // and fails the test, so an empty answer means that the action succeeded.
    try {
        action();
    } catch (const EStringListError& e) {
        return e.Message();
    }
    return {};
}

TEST(StringList, TextInSplitsAtEveryLineEndAndTextOutEndsEveryLineWithCrLf)
{
    // CR LF together is one line end, but LF CR is two, which is why "a\n\rb" has an empty line in
    // the middle. A final line end adds no empty line after it.
    const struct {
        std::string text;
        std::vector<std::string> lines;
        std::string textOut;
    } cases[] = {
        {"", {}, ""},
        {"a", {"a"}, "a\r\n"},
        {"a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
        {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
        {"a\nb\rc", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"a\r\n\r\n", {"a", ""}, "a\r\n\r\n"},
        {"\r\n", {""}, "\r\n"},
        {"a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {" x = 1 \r\n\tb", {" x = 1 ", "\tb"}, " x = 1 \r\n\tb\r\n"},
    };
    for (const auto& c : cases) {
        TStringList list;
        // This line must be gone afterwards, which shows that SetText replaces the content and
        // does not append.
        list.Add("old");
        list.SetText(c.text);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
        EXPECT_EQ(list.Text(), c.textOut) << c.text;
    }
}

TEST(StringList, SortedListsFollowTheDuplicatesRule)
{
    // "B" is added when "b" is already there. Ignoring case it is a duplicate, to be dropped, kept
    // after "b" or refused; with case it is a new string and sorts before "a".
    const struct {
        TDuplicates duplicates;
        bool caseSensitive;
        std::vector<std::string> lines;
        std::string error;
    } cases[] = {
        {TDuplicates::dupIgnore, false, {"a", "b", "c"}, ""},
        {TDuplicates::dupAccept, false, {"a", "b", "B", "c"}, ""},
        {TDuplicates::dupError, false, {"a", "b", "c"}, "String list does not allow duplicates"},
        {TDuplicates::dupError, true, {"B", "a", "b", "c"}, ""},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.duplicates);
        list.SetCaseSensitive(c.caseSensitive);
        list.Add("b");
        list.Add("a");
        EXPECT_EQ(StringListError([&] { list.Add("B"); }), c.error);
        list.Add("c");
        EXPECT_EQ(Lines(list), c.lines);
    }

    // Nothing but sorting is set here, so the second "apple" shows the default rule: duplicates
    // are ignored without regard to case.
    TStringList list;
    list.SetSorted(true);
    list.SetText("pear\r\napple\r\nfig\r\napple");
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"apple", "fig", "pear"}));
    EXPECT_EQ(list.Add("FIG"), 1) << "an ignored duplicate answers the index it has";
    int index = -1;
    EXPECT_FALSE(list.Find("grape", index));
    // A failed Find still gives the place where the string would go: "grape" belongs between "fig"
    // at 1 and "pear" at 2.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("PEAR"), 2);
    EXPECT_EQ(StringListError([&] { list.Insert(0, "x"); }), "Operation not allowed on sorted string list");
    EXPECT_EQ(StringListError([&] { list.Put(0, "x"); }), "Operation not allowed on sorted string list");
}

TEST(StringList, ABadIndexRaisesTheListIndexError)
{
    TStringList list;
    list.SetText("a\r\nb");
    EXPECT_EQ(StringListError([&] { list.Get(2); }), "List index out of bounds (2)");
    EXPECT_EQ(StringListError([&] { list.Delete(-1); }), "List index out of bounds (-1)");
    EXPECT_EQ(StringListError([&] { list.Insert(3, "c"); }), "List index out of bounds (3)");
    EXPECT_EQ(StringListError([&] { list.Objects(5); }), "List index out of bounds (5)");
    // The refused calls have left both strings in place.
    EXPECT_EQ(list.Count(), 2);
}

TEST(StringList, NameValueStrings)
{
    TStringList list;
    // The name ends at the first '=', so the last line has the value "a=b", and "plain", having no
    // '=', has no name.
    list.SetText("Left=10\r\nTop=\r\nplain\r\nleft=99\r\nUrl=a=b");
    EXPECT_EQ(list.Values("LEFT"), "10") << "the first string of the name";
    EXPECT_EQ(list.Values("top"), "");
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.Values("Url"), "a=b");
    EXPECT_EQ(list.Names(0), "Left");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.ValueFromIndex(4), "a=b");
    EXPECT_EQ(list.IndexOfName("TOP"), 1);

    // The first match is rewritten with the name as given here, so "Left" becomes "left" while
    // "left=99" stays. An unknown name is appended, and an empty value removes the line of "Top".
    list.SetValue("left", "20");
    list.SetValue("Width", "5");
    list.SetValue("Top", "");
    EXPECT_EQ(list.Text(), "left=20\r\nplain\r\nleft=99\r\nUrl=a=b\r\nWidth=5\r\n");

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetText("b=2\r\nc=3");
    // Put and Insert raise on a sorted list, yet SetValue must work on one and keep the order.
    sorted.SetValue("b", "9");
    sorted.SetValue("a", "1");
    EXPECT_EQ(sorted.Text(), "a=1\r\nb=9\r\nc=3\r\n");
}

TEST(StringList, ObjectsTravelWithTheirStrings)
{
    TStringList one;
    TStringList two;
    TStringList list;
    list.AddObject("zeta", &one);
    list.AddObject("alpha", &two);
    list.Add("mid");
    // Sorting after the strings are in must move the object pointers along: "zeta" goes from 0 to
    // 2 and takes &one with it.
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"alpha", "mid", "zeta"}));
    EXPECT_EQ(list.Objects(0), &two);
    EXPECT_EQ(list.Objects(1), nullptr);
    EXPECT_EQ(list.IndexOfObject(&one), 2);

    TStringList copy;
    copy.Assign(&list);
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_EQ(copy.Objects(2), &one);
}

TEST(StringList, ChangesAreNotifiedOncePerChangeOrPerOutermostUpdate)
{
    TStringList list;
    std::string heard;
    list.OnChanging = [&] { heard += '<'; };
    list.OnChange = [&] { heard += '>'; };
    // The rows share one list and depend on their order: the batch needs the two lines that Delete
    // leaves for its Exchange, and the last two rows need the list emptied by the first Clear, so
    // that neither changes anything.
    const struct {
        std::function<void()> change;
        std::string heard;
    } cases[] = {
        {[&] { list.Add("a"); }, "<>"},
        {[&] { list.SetText("x\r\ny\r\nz"); }, "<>"},
        {[&] { list.Delete(0); }, "<>"},
        {[&] {
             list.BeginUpdate();
             list.Add("1");
             list.BeginUpdate();
             list.Add("2");
             // This ends the inner update alone; a notification here would add a second pair to
             // the expected one.
             list.EndUpdate();
             list.Exchange(0, 1);
             list.EndUpdate();
         },
         "<>"},
        {[&] { list.Clear(); }, "<>"},
        {[&] { list.Clear(); }, ""},
        {[&] { StringListError([&] { list.Delete(0); }); }, ""},
    };
    for (const auto& c : cases) {
        heard.clear();
        c.change();
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(StringList, ReadsAndWritesItsTextThroughAStream)
{
    TMemoryStream stream;
    stream.WriteBuffer("skip|one\r\ntwo");
    // Loading begins at the stream's position, so the five bytes of "skip|" are passed over.
    stream.SetPosition(5);
    TStringList list;
    list.LoadFromStream(stream);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"one", "two"}));

    TMemoryStream out;
    list.SaveToStream(out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.Memory()), out.Size()), "one\r\ntwo\r\n");
}

} // namespace
