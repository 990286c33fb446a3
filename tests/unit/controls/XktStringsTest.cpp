/*
 * Checks the string helpers with small tables of input and expected text: padding and trimming,
 * searching, delimited fields, divisor lists, text for points and rectangles, and the keyed
 * encoding. Positions found in a text count from 1, with 0 for not found, while fields count from
 * 0. Helpers that fill a list are compared through Items, and one list is often reused so that
 * leftovers from the call before would show. The encoding is checked against fixed bytes first and
 * then by decoding random texts.
 */
#include "support/Exceptions.h"
#include "persistence/StringList.h"
#include "common/Xktstrings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Copies the list into a vector so that one comparison covers count, order and text.
std::vector<std::string> Items(const TStringList& list)
{
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

// The number is the width to reach, not the count of characters to add, so a text already longer
// comes back whole.
TEST(XktStrings, FillingNeverCutsAndTrimmingTakesControlCharacters)
{
    EXPECT_EQ(XKTAddZeroL("42", 5), "00042");
    EXPECT_EQ(XKTAddZeroL("987654", 5), "987654");
    EXPECT_EQ(XKTAddZeroR("42", 4), "4200");
    EXPECT_EQ(XKTAddSpaceL("ab", 3), " ab");
    EXPECT_EQ(XKTAddCharR("ab", 4, '*'), "ab**");
    EXPECT_EQ(XKTFillString(-2, 'x'), "");
    EXPECT_EQ(XKTSpace(3), "   ");
    EXPECT_EQ(XKTTrimL("\t \x01 a b \r\n"), "a b \r\n");
    EXPECT_EQ(XKTTrimR("\t a b \r\n"), "\t a b");
    EXPECT_EQ(XKTTrim(" \t a b \r\n"), "a b");
    // 0x80 is negative where char is signed. Compared that way it would fall below the space and
    // be trimmed as a control character.
    EXPECT_EQ(XKTTrim("\x80"), "\x80");
    EXPECT_TRUE(XKTEmpty(""));
    EXPECT_TRUE(XKTEmpty("   "));
    // Just spaces count as empty here; a tab does not, though the trimming functions remove it.
    EXPECT_FALSE(XKTEmpty(" \t "));
}

TEST(XktStrings, SearchingCharacters)
{
    EXPECT_EQ(XKTCount("a,b,,c", ','), 3);
    EXPECT_EQ(XKTCount("", ','), 0);
    // The backslashes stand at 3 and 5, and the last one is reported.
    EXPECT_EQ(XKTBackPos('\\', "C:\\a\\b"), 5);
    EXPECT_EQ(XKTBackPos('x', "abc"), 0);
    EXPECT_EQ(XKTBackPos('x', ""), 0);
    EXPECT_EQ(XKTReplaceChar("a/b/c", '/', '\\'), "a\\b\\c");
    EXPECT_EQ(XKTScanToNumber("abc12"), 4);
    EXPECT_EQ(XKTScanToNumber("abc"), 0);
    // The byte after a lead byte of a double-byte code page is never a digit.
    auto leadByte = [](unsigned char c) { return c == 0x81; };
    // The literal is split because \x would take the following 5 and b as further hex digits. With
    // the lead byte known, the 5 at position 3 is skipped and the 7 at 5 is found.
    EXPECT_EQ(XKTScanToNumber("a\x81"
                              "5b7",
                              leadByte),
              5);
    EXPECT_EQ(XKTScanToNumber("a\x81"
                              "5b7"),
              3);
    // The first delimiter splits the text and later ones stay in the second part. Without a
    // delimiter both functions return the whole text.
    EXPECT_EQ(XKTGetFirstString("key=value=x", '='), "key");
    EXPECT_EQ(XKTGetFirstString("novalue", '='), "novalue");
    EXPECT_EQ(XKTGetSecondString("key=value=x", '='), "value=x");
    EXPECT_EQ(XKTGetSecondString("novalue", '='), "novalue");
    // The second part is cut to 255 characters.
    EXPECT_EQ(XKTGetSecondString("k=" + std::string(300, 'v'), '='), std::string(255, 'v'));
}

// Adding and removing touch one backslash at the end at most, and a text of spaces is not treated
// as empty.
TEST(XktStrings, Backslashes)
{
    struct Case {
        const char* text;
        const char* added;
        const char* removed;
    };
    const Case cases[] = {
        {"", "\\", ""},
        {"  ", "  \\", "  "},
        {"\\", "\\", ""},
        {"C:\\dir", "C:\\dir\\", "C:\\dir"},
        {"C:\\dir\\", "C:\\dir\\", "C:\\dir"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XKTSlashAdd(c.text), c.added) << c.text;
        EXPECT_EQ(XKTSlashRemove(c.text), c.removed) << c.text;
    }
}

// A text has one field more than it has delimiters, except that the empty text has none.
TEST(XktStrings, CodedStringsReadFieldsByIndex)
{
    EXPECT_EQ(XKTGetCodedCount("", ','), 0);
    EXPECT_EQ(XKTGetCodedCount("abc", ','), 1);
    EXPECT_EQ(XKTGetCodedCount(",", ','), 2);
    EXPECT_EQ(XKTGetCodedString("a,b,c", ',', 0), "a");
    EXPECT_EQ(XKTGetCodedString("a,b,c", ',', 2), "c");
    EXPECT_EQ(XKTGetCodedString("a,b,c", ',', 3), "");
    EXPECT_EQ(XKTGetCodedString("a;;c", ';', 1), "");
    EXPECT_EQ(XKTGetCodedInt("5,,7", ',', 0), 5);
    // An empty field and an index past the end both read as -1, so a caller cannot tell them from
    // a stored -1. A field that is not a number throws.
    EXPECT_EQ(XKTGetCodedInt("5,,7", ',', 1), -1);
    EXPECT_EQ(XKTGetCodedInt("5,,-7", ',', 2), -7);
    EXPECT_EQ(XKTGetCodedInt("5", ',', 4), -1);
    EXPECT_THROW(XKTGetCodedInt("5,x", ',', 1), EConvertError);
    EXPECT_EQ(XKTCodeString({"a", "", "c"}, ';'), "a;;c");
    EXPECT_EQ(XKTCodeString({"only"}, ';'), "only");
    EXPECT_EQ(XKTCodeInt({1, -2, 30}, ','), "1,-2,30");
}

// An index past the end first adds the delimiters still needed: "a" with index 3 gets three and
// becomes "a,,,x". A trailing delimiter already opens an empty field, so "a,b," takes index 2
// without another one.
TEST(XktStrings, SetCodedStringReplacesOneFieldAndAddsMissingDelimiters)
{
    struct Case {
        const char* text;
        int index;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"a,b", 0, "x", "x,b"},      {"a", 3, "x", "a,,,x"},     {"a,b,c", 1, "", "a,,c"},
        {"a,,c", 1, "yy", "a,yy,c"}, {"a,b,c", 2, "z", "a,b,z"}, {"a,b", 2, "z", "a,b,z"},
        {"", 0, "x", "x"},           {"", 2, "x", ",,x"},        {"a,b,", 2, "z", "a,b,z"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        XKTSetCodedString(text, c.value, ',', c.index);
        EXPECT_EQ(text, c.expected) << c.text << " [" << c.index << "]";
    }
}

TEST(XktStrings, ParseToListKeepsInnerEmptyFieldsButNoTrailingOne)
{
    TStringList list;
    XKTParseToStrList("a,,b", ',', &list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "", "b"}));
    XKTParseToStrList("a,b,", ',', &list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b"}));
    XKTParseToStrList(",a", ',', &list);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"", "a"}));
    XKTParseToStrList("", ',', &list);
    // An empty text returns before the list is cleared, so the two items of the parse before
    // remain.
    EXPECT_EQ(list.Count(), 2);
    XKTParseToStrList("a", ',', nullptr);
}

// Numeric order differs from text order, which would put "10" before "2". The list for 1 is empty
// although 1 divides itself.
TEST(XktStrings, DivisorsInNumericOrder)
{
    struct Case {
        int n;
        std::vector<std::string> divisors;
    };
    const Case cases[] = {
        {12, {"1", "2", "3", "4", "6", "12"}},
        {1, {}},
        {2, {"1", "2"}},
        {13, {"1", "13"}},
        {16, {"1", "2", "4", "8", "16"}},
        {100000, {"1",    "2",    "4",    "5",     "8",     "10",    "16",    "20",    "25",
                  "32",   "40",   "50",   "80",    "100",   "125",   "160",   "200",   "250",
                  "400",  "500",  "625",  "800",   "1000",  "1250",  "2000",  "2500",  "3125",
                  "4000", "5000", "6250", "10000", "12500", "20000", "25000", "50000", "100000"}},
    };
    TStringList list;
    for (const Case& c : cases) {
        XKTGetDivider(&list, c.n);
        EXPECT_EQ(Items(list), c.divisors) << c.n;
        EXPECT_FALSE(list.Sorted());
    }
    XKTGetDivider(nullptr, 12);
}

TEST(XktStrings, PointAndRectangleText)
{
    EXPECT_EQ(XKTPointToString({3, -4}), "3,-4");
    EXPECT_EQ(XKTStringToPoint(" 3 , -4 "), (TPoint{3, -4}));
    // A part that is not a number becomes 0 and the other is kept, but a missing or empty second
    // part gives the empty point.
    EXPECT_EQ(XKTStringToPoint("x,2"), (TPoint{0, 2}));
    EXPECT_EQ(XKTStringToPoint("5,"), (TPoint{}));
    EXPECT_EQ(XKTStringToPoint("7"), (TPoint{}));
    EXPECT_EQ(XKTRectToString({1, 2, 30, -4}), "1,2,30,-4");
    EXPECT_EQ(XKTStringToRect("1,2,30,-4"), (TRect{1, 2, 30, -4}));
    EXPECT_EQ(XKTStringToRect("1,a,3,4"), (TRect{1, 0, 3, 4}));
    // A rectangle needs exactly four fields; three or five give the empty one.
    EXPECT_EQ(XKTStringToRect("1,2,3"), (TRect{}));
    EXPECT_EQ(XKTStringToRect("1,2,3,4,5"), (TRect{}));
}

TEST(XktStrings, EncodeGivesTheBytesWorkedOutByHand)
{
    // "AB", key 0x1234: 'A' ^ 0x12 = 0x53; k = (0x1234 + 0x53) * 77190 + 56051
    // mod 65536 = 0x489D; 'B' ^ 0x48 = 0x0A.
    EXPECT_EQ(XKTEncode("AB", 0x1234), "\x53\x0A");
    // Three zero bytes, key 0xFFFF: 0xFF, then k = 0x05E7, then k = 0x70..
    EXPECT_EQ(XKTEncode(std::string(3, '\0'), 0xFFFF), "\xFF\x05\x70");
    // Key 0 leaves the first byte as it is, 'S' = 0x53. Then k = 0x53 * 77190 + 56051 mod 65536 =
    // 0x9D65, and 'o' ^ 0x9D = 0xF2.
    EXPECT_EQ(XKTEncode("Sonvelo", 0), "\x53\xF2\x69\x1D\x18\x9A\x8A");
    EXPECT_EQ(XKTDecode("\x53\x0A", 0x1234), "AB");
    EXPECT_EQ(XKTEncode("", 7), "");
    EXPECT_EQ(XKTDecode("", 7), "");
}

// The texts hold any byte value, zero included, and may be empty. The fixed seed makes a failing
// round come back on the next run.
TEST(XktStrings, DecodeRestoresEncodedRandomText)
{
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> length(0, 80);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> key(0, 0xFFFF);
    for (int round = 0; round < 500; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : text)
            c = static_cast<char>(byte(random));
        const auto k = static_cast<std::uint16_t>(key(random));
        const std::string encoded = XKTEncode(text, k);
        ASSERT_EQ(encoded.size(), text.size());
        ASSERT_EQ(XKTDecode(encoded, k), text) << "key " << k;
    }
}

} // namespace
