/*
 * Follows an update description from its text to the command line that starts the copier. Version
 * texts become four numbers, which decide whether an update is newer and whether a section's mask
 * fits the running version; CollectUpdate then gathers the files and description lines of the
 * first section that fits. Descriptions are built as INI text in memory, so nothing is downloaded
 * or written. Further tests cover the splitting of signed text from its signature, the rule for
 * target paths and the quoting of the copier's arguments.
 */
#include "update/CopierCommandLine.h"
#include "streams/IniFile.h"
#include "update/UpdateDescription.h"
#include "update/UpdateVersion.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

namespace {

using Parts = std::array<int, 4>;

struct TranslateCase {
    const char* text;
    Parts parts;
};

class TranslateVersionTable : public testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateVersionTable, GivesFourParts)
{
    EXPECT_EQ(TranslateVersion(GetParam().text).parts, GetParam().parts) << GetParam().text;
}

// A part holding a star is open even after digits, so "2.0.1*" ends in -1, -1. Text that is no
// number, or a number too large for an int, counts as 0 and later parts are still read:
// "99999999999.1" gives 0 and 1. Parts after the fourth are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateVersionTable,
    testing::Values(TranslateCase{"1.7.*", {1, 7, -1, -1}}, TranslateCase{"1.7", {1, 7, -1, -1}},
                    TranslateCase{"1.x.3.4", {1, 0, 3, 4}}, TranslateCase{"1.7.0.0", {1, 7, 0, 0}},
                    TranslateCase{"*", {-1, -1, -1, -1}}, TranslateCase{"", {-1, -1, -1, -1}},
                    TranslateCase{"1.*.3", {1, -1, 3, -1}}, TranslateCase{"2.0.1*", {2, 0, -1, -1}},
                    TranslateCase{"1.", {1, -1, -1, -1}}, TranslateCase{"1.2.3.4.5.6", {1, 2, 3, 4}},
                    TranslateCase{"-3.12", {-3, 12, -1, -1}},
                    TranslateCase{"99999999999.1", {0, 1, -1, -1}}));

struct NewerCase {
    const char* current;
    const char* candidate;
    bool newer;
};

class UpdateNeededTable : public testing::TestWithParam<NewerCase> {};

TEST_P(UpdateNeededTable, ComparesInPartOrder)
{
    const NewerCase& c = GetParam();
    EXPECT_EQ(UpdateNeeded(TranslateVersion(c.current), TranslateVersion(c.candidate)), c.newer)
        << c.current << " -> " << c.candidate;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateNeededTable,
    testing::Values(NewerCase{"1.7.0.0", "1.7.0.0", false}, NewerCase{"1.7.0.0", "1.8", true},
                    NewerCase{"1.7.0.0", "1.6.9.9", false}, NewerCase{"1.7.0.0", "1.7.0.1", true},
                    NewerCase{"1.7.0.0", "1.7", false}, // absent parts count below 0
                    NewerCase{"1.7", "1.7.0.0", true},
                    NewerCase{"", "0", true}, // no version resource: anything is newer
                    NewerCase{"", "", false}, NewerCase{"2.0.0.0", "10.0.0.0", true}, // numbers, not texts
                    NewerCase{"1.10.0.0", "1.9.0.0", false}));

// The mask is translated like a version, and its -1 parts then accept whatever the running version
// has in that place.
struct MaskCase {
    const char* mask;
    bool matches; // against 1.7.0.0
};

class MaskTable : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTable, MatchesTheRunningVersion)
{
    EXPECT_EQ(VersionMatchesMask(TranslateVersion("1.7.0.0"), TranslateVersion(GetParam().mask)),
              GetParam().matches)
        << GetParam().mask;
}

// An open part does not end the comparison: "*.7" skips the first part and still compares 7 with
// 7, while "*.8" fails there. An empty mask is four open parts and so matches.
INSTANTIATE_TEST_SUITE_P(Cases, MaskTable,
                         testing::Values(MaskCase{"1.7.*", true}, MaskCase{"1.*", true}, MaskCase{"*", true},
                                         MaskCase{"", true}, MaskCase{"1.7.0.0", true},
                                         MaskCase{"1.6.*", false}, MaskCase{"2.*", false},
                                         MaskCase{"1.7.0.1", false}, MaskCase{"*.7", true},
                                         MaskCase{"*.8", false}));

// 64 hexadecimal digits make the 32 bytes of a SHA-256 value, each 0xAA. This must stay defined
// above kTwoVersions, whose initialiser reads it through FileSection; namespace-scope strings in
// one source file are initialised in order of definition.
const std::string kHash(64, 'a');

// Builds a complete file section that CollectUpdate accepts when the target is acceptable. Lines
// passed in extra land in the same section and need their own line ends.
std::string FileSection(const std::string& name, const std::string& target, const std::string& extra = "")
{
    return "[" + name + "]\nSource=http://host/softwupd/" + name + "\nTarget=" + target +
           "\nSize=10\nSha256=" + kHash + "\n" + extra;
}

const std::string kTwoVersions =
    "[General]\nLatestVersion=1.8.0.0\nVersionCount=2\nVersionSection0=From17\nVersionSection1=Any\n"
    "[From17]\nMask=1.7.*\nFileCount=3\nFileSection0=Exe\nFileSection1=\nFileSection2=Lng\n"
    "DescriptionCount=2\nDescription0=Faster lists\nDescription1=New language\n"
    "[Any]\nFileCount=1\nFileSection0=Other\nDescriptionCount=1\nDescription0=Other\n" +
    FileSection("Exe", "%MAIN_DIR%\\Monitor.exe", "UseTemp=1\nNeedRestart=1\n") +
    FileSection("Lng", "%MAIN_DIR%\\Lng_DE.lng") + FileSection("Other", "%MAIN_DIR%\\Other.exe");

TEST(CollectUpdate, TakesTheFirstMatchingVersionSectionAndSkipsEmptyFileNames)
{
    const UpdateCollection update = CollectUpdate(IniDocument(kTwoVersions), "1.7.0.0");
    EXPECT_EQ(update.latestVersion, "1.8.0.0");
    ASSERT_TRUE(update.versionMatched);
    // Two items show that the empty name was skipped and that the file of the section [Any], which
    // also matches, was not added.
    ASSERT_EQ(update.items.size(), 2u);
    EXPECT_EQ(update.items[0].Source, "http://host/softwupd/Exe");
    EXPECT_EQ(update.items[0].Target, "%MAIN_DIR%\\Monitor.exe");
    EXPECT_EQ(update.items[0].Size, 10);
    EXPECT_TRUE(update.items[0].UseTemp);
    // The last of the 32 bytes shows that the whole hash was decoded.
    EXPECT_EQ(update.items[0].Sha256[31], 0xAA);
    EXPECT_EQ(update.items[1].Target, "%MAIN_DIR%\\Lng_DE.lng");
    EXPECT_FALSE(update.items[1].UseTemp);
    // One file asking for a restart is enough to set the flag for the whole update; Lng has no
    // NeedRestart line.
    EXPECT_TRUE(update.needRestart);
    EXPECT_EQ(update.description, (std::vector<std::string>{"Faster lists", "New language"}));
}

TEST(CollectUpdate, FallsToALaterSectionOnlyWhenTheFirstDoesNotMatch)
{
    const UpdateCollection update = CollectUpdate(IniDocument(kTwoVersions), "1.5.2.0");
    ASSERT_TRUE(update.versionMatched); // the section without a mask matches every version
    ASSERT_EQ(update.items.size(), 1u);
    EXPECT_EQ(update.items[0].Target, "%MAIN_DIR%\\Other.exe");
    // The restart wish belongs to Exe, in the section that was passed over, and must not leak into
    // this result.
    EXPECT_FALSE(update.needRestart);
}

TEST(CollectUpdate, OffersNothingWithoutANewerVersionOrAMatchingMask)
{
    // An equal and a newer running version. [Any] would match both, so it is the version
    // comparison that holds the update back, while latestVersion is still reported.
    for (const char* current : {"1.8.0.0", "1.9"}) {
        const UpdateCollection update = CollectUpdate(IniDocument(kTwoVersions), current);
        EXPECT_EQ(update.latestVersion, "1.8.0.0");
        EXPECT_FALSE(update.versionMatched) << current;
        EXPECT_TRUE(update.items.empty());
    }
    const UpdateCollection noMask = CollectUpdate(
        IniDocument(
            "[General]\nLatestVersion=2\nVersionCount=1\nVersionSection0=V\n[V]\nMask=1.6.*\nFileCount=1\n"
            "FileSection0=F\n" +
            FileSection("F", "%MAIN_DIR%\\F")),
        "1.7.0.0");
    EXPECT_FALSE(noMask.versionMatched);

    const UpdateCollection empty = CollectUpdate(IniDocument(""), "1.7.0.0");
    EXPECT_EQ(empty.latestVersion, "0");
    EXPECT_FALSE(empty.versionMatched);
}

TEST(CollectUpdate, FileCountZeroGivesNoFiles)
{
    // The count rules over the entries: FileSection0 names a valid file, yet a count of 0 keeps it
    // out. The section still counts as matched, so callers cannot take versionMatched to mean that
    // there are files.
    const UpdateCollection update = CollectUpdate(
        IniDocument(
            "[General]\nLatestVersion=1.8\nVersionCount=1\nVersionSection0=V\n[V]\nMask=*\nFileCount=0\n"
            "FileSection0=F\n" +
            FileSection("F", "%MAIN_DIR%\\F")),
        "1.7.0.0");
    EXPECT_TRUE(update.versionMatched);
    EXPECT_TRUE(update.items.empty());
}

// The description's document with its look-ups counted; past `limit` a
// look-up throws, so that a loop run by a damaged count ends the test at once.
class CountedDescription : public UpdateDescriptionSource {
public:
    CountedDescription(const std::string& text, int limit) : ini_(text), source_(ini_), limit_(limit) {}
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const override
    {
        Count();
        return source_.ReadString(section, key, defaultValue);
    }
    bool ValueExists(std::string_view section, std::string_view key) const override
    {
        Count();
        return source_.ValueExists(section, key);
    }
    std::size_t KeyCount(std::string_view section) const override
    {
        Count();
        return source_.KeyCount(section);
    }
    int LookUps() const { return lookUps_; }

private:
    // The three look-up methods call this before they read, so a look-up past the limit throws
    // without reaching the document. With a limit of 100, the 101st throws.
    void Count() const
    {
        if (++lookUps_ > limit_)
            throw std::runtime_error("more than " + std::to_string(limit_) + " look-ups");
    }
    // Members are initialised in the order declared here, so ini_ must stay above source_, which
    // is constructed from it.
    IniDocument ini_;
    IniDescriptionSource source_;
    int limit_;
    // Mutable because the interface's look-up methods are const and still have to count.
    mutable int lookUps_ = 0;
};

// A description of a few dozen lines needs no more look-ups than that.
constexpr int kLookUpLimit = 100;

TEST(CollectUpdate, CountsBeyondTheEntriesPresentNeitherLoopNorGrow)
{
    // The section [V] is left open at the end of head; each case continues it with its own keys,
    // and the file sections follow.
    const std::string head = "[General]\nLatestVersion=1.8\nVersionCount=1\nVersionSection0=V\n[V]\nMask=*\n";
    const std::string files = FileSection("A", "%MAIN_DIR%\\A") + FileSection("B", "%MAIN_DIR%\\B");
    // In the case with gaps, an absent Description2 adds nothing, whereas the empty Description1
    // is kept as an empty line. File names differ: an empty one is skipped just as an absent one
    // is.
    const struct {
        const char* what;
        std::string section;
        std::vector<std::string> targets, description;
    } cases[] = {
        {"counts of two billion, one entry each",
         "FileCount=2000000000\nFileSection0=A\nDescriptionCount=2000000000\nDescription0=Only line\n",
         {"%MAIN_DIR%\\A"},
         {"Only line"}},
        {"counts of two billion, gaps between the entries",
         "FileCount=2000000000\nFileSection0=A\nFileSection2=B\nDescriptionCount=2000000000\nDescription0="
         "One\n"
         "Description1=\nDescription3=Three\n",
         {"%MAIN_DIR%\\A", "%MAIN_DIR%\\B"},
         {"One", "", "Three"}},
        {"counts below the entries present still rule",
         "FileCount=1\nFileSection0=A\nFileSection1=B\nDescriptionCount=1\nDescription0=One\nDescription1="
         "Two\n",
         {"%MAIN_DIR%\\A"},
         {"One"}},
    };
    for (const auto& c : cases) {
        // The text has to be joined in this order, because the case's keys belong to the section
        // that head opened last.
        const CountedDescription description(head + c.section + files, kLookUpLimit);
        const UpdateCollection update = CollectUpdate(description, "1.7.0.0");
        ASSERT_TRUE(update.versionMatched) << c.what;
        std::vector<std::string> targets;
        for (const tItemUpdate& item : update.items)
            targets.push_back(item.Target);
        EXPECT_EQ(targets, c.targets) << c.what;
        EXPECT_EQ(update.description, c.description) << c.what;
    }
}

TEST(CollectUpdate, AVersionCountBeyondTheSectionsNamedEndsAtTheLastOne)
{
    const std::string sections = "[Old]\nMask=1.6.*\nFileCount=1\nFileSection0=A\n"
                                 "[Ours]\nMask=1.7.*\nFileCount=1\nFileSection0=B\n" +
                                 FileSection("A", "%MAIN_DIR%\\A") + FileSection("B", "%MAIN_DIR%\\B");
    // Two billion counted, two named: one that matches after one that does not, then none.
    const CountedDescription two(
        "[General]\nLatestVersion=1.8\nVersionCount=2000000000\nVersionSection0=Old\n"
        "VersionSection1=Ours\n" +
            sections,
        kLookUpLimit);
    const UpdateCollection found = CollectUpdate(two, "1.7.0.0");
    ASSERT_TRUE(found.versionMatched);
    ASSERT_EQ(found.items.size(), 1u);
    EXPECT_EQ(found.items[0].Target, "%MAIN_DIR%\\B");
    // Same sections, but Ours is no longer named in [General]. A section that merely exists in the
    // document must not be found.
    const CountedDescription one(
        "[General]\nLatestVersion=1.8\nVersionCount=2000000000\nVersionSection0=Old\n" + sections,
        kLookUpLimit);
    const UpdateCollection none = CollectUpdate(one, "1.7.0.0");
    EXPECT_FALSE(none.versionMatched);
    EXPECT_TRUE(none.items.empty());
    // Three look-ups in [General], then at most two for each of its four keys.
    EXPECT_LE(one.LookUps(), 3 + 4 * 2);
}

TEST(CollectUpdate, RefusesFileSectionsWithoutAcceptedTargetSizeOrHash)
{
    // [V] has no mask and so matches, which makes sure that CollectUpdate gets as far as the file
    // section under test.
    const std::string head = "[General]\nLatestVersion=1.8\nVersionCount=1\nVersionSection0=V\n"
                             "[V]\nFileCount=1\nFileSection0=F\n";
    // In order: a target outside the program folder, one that climbs out of it, no size, a
    // negative size, no hash, a hash of three digits, and one of the right length whose digits are
    // not hexadecimal. One bad file section fails the whole call rather than being skipped.
    for (const std::string& section : std::vector<std::string>{
             FileSection("F", "C:\\Windows\\evil.exe"), FileSection("F", "%MAIN_DIR%\\..\\evil.exe"),
             "[F]\nSource=http://h/f\nTarget=%MAIN_DIR%\\f\nSha256=" + kHash + "\n",
             "[F]\nSource=http://h/f\nTarget=%MAIN_DIR%\\f\nSize=-1\nSha256=" + kHash + "\n",
             std::string("[F]\nSource=http://h/f\nTarget=%MAIN_DIR%\\f\nSize=3\n"),
             std::string("[F]\nSource=http://h/f\nTarget=%MAIN_DIR%\\f\nSize=3\nSha256=abc\n"),
             "[F]\nSource=http://h/f\nTarget=%MAIN_DIR%\\f\nSize=3\nSha256=" + std::string(64, 'g') + "\n"})
        EXPECT_THROW(CollectUpdate(IniDocument(head + section), "1.7.0.0"), UpdateDescriptionError)
            << section;
}

struct TargetCase {
    const char* target;
    bool accepted;
};

class UpdateTargetTable : public testing::TestWithParam<TargetCase> {};

TEST_P(UpdateTargetTable, AcceptsOnlyPlainNamesInTheProgramFolder)
{
    EXPECT_EQ(IsAcceptedUpdateTarget(GetParam().target), GetParam().accepted) << GetParam().target;
}

// The prefix is compared with case, and what follows must be a single file name, so separators,
// colons, quotes and control characters are refused. Windows reserves device names with or without
// an extension and in either case, hence com1.txt is refused; CONSOLE.txt passes because its name
// merely begins with CON. Windows also drops a trailing dot, so "x.dll." would name another file
// than the one written.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateTargetTable,
    testing::Values(TargetCase{"%MAIN_DIR%\\Monitor.exe", true}, TargetCase{"%MAIN_DIR%\\Lng_DE.lng", true},
                    TargetCase{"%MAIN_DIR%\\name with spaces.dll", true}, TargetCase{"Monitor.exe", false},
                    TargetCase{"%MAIN_DIR%\\", false}, TargetCase{"%main_dir%\\Monitor.exe", false},
                    TargetCase{"C:\\Windows\\system32\\x.dll", false},
                    TargetCase{"%MAIN_DIR%\\..\\x.dll", false}, TargetCase{"%MAIN_DIR%\\..", false},
                    TargetCase{"%MAIN_DIR%\\sub\\x.dll", false}, TargetCase{"%MAIN_DIR%\\sub/x.dll", false},
                    TargetCase{"%MAIN_DIR%\\C:x.dll", false}, TargetCase{"%MAIN_DIR%\\x.dll:stream", false},
                    TargetCase{"%MAIN_DIR%\\x\" -f \"C:\\evil", false},
                    TargetCase{"%MAIN_DIR%\\x\n.dll", false}, TargetCase{"%MAIN_DIR%\\x.dll.", false},
                    TargetCase{"%MAIN_DIR%\\NUL", false}, TargetCase{"%MAIN_DIR%\\com1.txt", false},
                    TargetCase{"%MAIN_DIR%\\CONSOLE.txt", true},
                    TargetCase{"\\\\server\\share\\x.dll", false}));

// The signed text is compared byte for byte, line ends included: converting CRLF or trimming the
// end would change what the signature covers.
TEST(SplitSignedDescription, SignsEveryByteBeforeTheLastSignatureHeader)
{
    const std::string body = "[General]\r\nLatestVersion=1.8\r\n";
    const std::string signature(128, 'b');
    const std::string text = body + "[Signature]\r\nEcdsaP256Sha256=" + signature + "\r\n";
    const SignedDescription split = SplitSignedDescription(text);
    EXPECT_EQ(split.signedText, body);
    // 128 digits decode to 64 bytes, the size of a P-256 signature made of two 32-byte numbers.
    ASSERT_EQ(split.signature.size(), 64u);
    EXPECT_EQ(split.signature[0], 0xBB);

    // A header inside the signed part belongs to it; the last one closes the text.
    const std::string nested = "[Signature]\nEcdsaP256Sha256=00\n" + body;
    // The signature line has no line end here, so the end of the text must close it as well.
    EXPECT_EQ(SplitSignedDescription(nested + "[Signature]\nEcdsaP256Sha256=" + signature).signedText,
              nested);
}

TEST(SplitSignedDescription, RefusesUnsignedOrMalformedSignatures)
{
    // The header has to fill its line exactly, so a trailing x or a leading blank leaves the text
    // unsigned. 126 digits decode cleanly but give 63 bytes, one too few.
    for (const std::string& text :
         {std::string("[General]\nLatestVersion=1.8\n"),
          std::string("[General]\n[Signature]x\nEcdsaP256Sha256=") + std::string(128, '0'),
          std::string("[General]\n [Signature]\nEcdsaP256Sha256=") + std::string(128, '0'),
          std::string("[General]\n[Signature]\nEcdsaP256Sha256=") + std::string(126, '0'),
          std::string("[General]\n[Signature]\nEcdsaP256Sha256=") + std::string(128, 'z'),
          std::string("[General]\n[Signature]\nOther=") + std::string(128, '0')})
        EXPECT_THROW(SplitSignedDescription(text), UpdateDescriptionError) << text;
}

TEST(DecodeHex, ReadsBothCasesAndRefusesOthers)
{
    EXPECT_EQ(DecodeHex("00fFa1"), (std::vector<std::uint8_t>{0x00, 0xFF, 0xA1}));
    // Empty input is valid and gives an empty vector, unlike the refusals below, which give no
    // value.
    EXPECT_EQ(DecodeHex(""), std::vector<std::uint8_t>{});
    EXPECT_FALSE(DecodeHex("abc"));
    EXPECT_FALSE(DecodeHex("0g"));
}

TEST(CopierCommandLine, QuotesTheProgramWithItsSwitchAndEachTarget)
{
    // The switch -u stands inside the quotes of -p, so the program and its switch reach the copier
    // as one argument. Each target gets its own -f, in the order given.
    EXPECT_EQ(
        BuildCopierCommandLine(1234, "C:\\Program Files\\QTL\\Monitor.exe",
                               {"C:\\Users\\x\\Updates\\Monitor.exe", "C:\\Users\\x\\Updates\\Lng_DE.lng"}),
        "-id 1234 -p \"C:\\Program Files\\QTL\\Monitor.exe -u\" -f \"C:\\Users\\x\\Updates\\Monitor.exe\""
        " -f \"C:\\Users\\x\\Updates\\Lng_DE.lng\"");
    // Without targets there is no -f, and a path without blanks is quoted all the same.
    EXPECT_EQ(BuildCopierCommandLine(7, "M.exe", {}), "-id 7 -p \"M.exe -u\"");
}

TEST(CopierCommandLine, RefusesPathsThatWouldLeaveTheirQuotes)
{
    // Pasted in unchanged, this single path would close its quotes and read as two -f arguments.
    EXPECT_THROW(BuildCopierCommandLine(1, "C:\\M.exe", {"C:\\a\" -f \"C:\\b"}), std::invalid_argument);
    EXPECT_THROW(BuildCopierCommandLine(1, "C:\\M\".exe", {}), std::invalid_argument);
    EXPECT_THROW(BuildCopierCommandLine(1, "C:\\M.exe", {"C:\\a\r\nb"}), std::invalid_argument);
}

} // namespace
