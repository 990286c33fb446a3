/*
 * Exercises an in-memory INI document and the file object that loads and saves one. The
 * IniDocument tests build a document from literal text, change it through the write and delete
 * calls, then compare either a typed read or the whole of Text(), so line order, spacing and line
 * ends count as results too. The IniFileSave tests work in a temporary folder: an IniFile loads
 * its path on construction, changes go through Document(), and nothing is expected on disk until
 * Save(). They then make loading or saving fail and check that what was at the path is still
 * there.
 */
#include "streams/IniFile.h"

#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

TEST(IniDocument, ReadsWithDefaultsAndWithoutRegardToCase)
{
    // Each key is there for one reading rule: the spaces around "Name = Office " are dropped,
    // "$1F" is hexadecimal (1 * 16 + 15 = 31), "12x" is no number and so gives the caller's
    // default 7, and Flag=2 shows that a bool is true for a number other than 1.
    const IniDocument ini("; comment\r\n[Main]\r\nName = Office \r\nCount=12\r\nHex=$1F\r\nBad=12x\r\n"
                          "Flag=2\r\nOff=0\r\nQuoted=\"a b\"\r\n[Other]\r\nName=other\r\n");
    EXPECT_TRUE(ini.SectionExists("main"));
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_EQ(ini.ReadString("MAIN", "name", "x"), "Office");
    EXPECT_EQ(ini.ReadString("Main", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("Other", "Name", ""), "other");
    EXPECT_EQ(ini.ReadString("Main", "Quoted", ""), "a b");
    EXPECT_EQ(ini.ReadInteger("Main", "Count", 0), 12);
    EXPECT_EQ(ini.ReadInteger("Main", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Main", "Bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Main", "Name", -1), -1);
    EXPECT_TRUE(ini.ReadBool("Main", "Flag", false));
    EXPECT_FALSE(ini.ReadBool("Main", "Off", true));
    EXPECT_TRUE(ini.ReadBool("Main", "Missing", true));
}

TEST(IniDocument, ListsAndRemovesKeysAndSections)
{
    // "[A]" and "[a]" are listed as two sections, yet a lookup by either spelling stops at the
    // first one. So KeyNames("a") gives x and y, and w=4 is not reached. The comment line between
    // the keys is not listed as a key.
    IniDocument ini("[A]\r\nx=1\r\n; note\r\ny = 2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"A", "B", "a"}));
    EXPECT_EQ(ini.KeyNames("a"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(ini.SectionValues("A"), (std::vector<std::string>{"x=1", "y=2"}));
    EXPECT_TRUE(ini.KeyNames("Missing").empty());

    ini.DeleteKey("A", "X");
    EXPECT_EQ(ini.KeyNames("A"), (std::vector<std::string>{"y"}));
    // Every section of the name goes; the others stay findable.
    ini.EraseSection("a");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(ini.ReadString("B", "z", ""), "3");
    EXPECT_EQ(ini.Text(), "[B]\r\nz=3\r\n");
}

TEST(IniDocument, IntegerLimits)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Decimal text has to fit a signed 32-bit int, so 2147483648 is refused, while hexadecimal may
    // fill all 32 bits and is taken as a bit pattern: $FFFFFFFF gives -1. The lowest value is
    // spelled -2147483647 - 1 because 2147483648 is not an int literal that could be negated.
    for (const Case& c :
         {Case{"2147483647", true, 2147483647}, Case{"-2147483648", true, -2147483647 - 1},
          Case{"2147483648", false, 0}, Case{"99999999999999999999", false, 0}, Case{"$FFFFFFFF", true, -1},
          Case{"0x10", true, 16}, Case{"", false, 0}, Case{"-", false, 0}, Case{" 42 ", true, 42}}) {
        int value = 0;
        EXPECT_EQ(ParseIniInteger(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(IniDocument, WritesInPlaceAndKeepsWhatItDoesNotRewrite)
{
    // The new key has to land before the blank line that closes [A], not after it. The replaced
    // line keeps the document's own "x" although the caller wrote "X", and the second write to C
    // must find the section that the first one added.
    IniDocument ini("[A]\r\nx=1\r\nkeep=yes\r\n\r\n[B]\r\ny=2\r\n");
    ini.WriteInteger("a", "X", 5);    // existing key, other case: replaced in place
    ini.WriteString("A", "new", "n"); // new key: after the section's last key
    ini.WriteBool("C", "flag", true); // new section at the end
    ini.WriteBool("C", "off", false);
    EXPECT_EQ(ini.Text(), "[A]\r\nx=5\r\nkeep=yes\r\nnew=n\r\n\r\n[B]\r\ny=2\r\n[C]\r\nflag=1\r\noff=0\r\n");
    EXPECT_EQ(IniDocument(ini.Text()).ReadInteger("A", "x", 0), 5);

    // A rewritten line loses the spacing around its key and value; one that
    // already reads as written stays.
    IniDocument spaced("[S]\r\n  a = 1 \r\nb=2\r\nc=3\r\n\td=4\r\n");
    spaced.WriteString("S", "a", "1");
    spaced.WriteString("S", "B", "2");
    // A hundred characters cannot fit where the old value "3" stood, so this covers a line that
    // grows; the empty value below covers one that shrinks to "d=" and loses its tab.
    spaced.WriteString("S", "c", std::string(100, 'c'));
    spaced.WriteString("S", "d", "");
    EXPECT_EQ(spaced.Text(), "[S]\r\na=1\r\nb=2\r\nc=" + std::string(100, 'c') + "\r\nd=\r\n");
}

// Rewritten over and over, a document moves what it shows to fresh storage
// now and then; copies and moves keep their own text.
TEST(IniDocument, ManyRewritesCopiesAndMovesKeepEveryLine)
{
    IniDocument ini("; head\r\n[A]\r\n x = 0\r\n[B]\r\ny=1\r\n");
    const std::string long1(1000, 'v');
    // The long value makes each pass replace about a thousand characters, and i % 7 keeps [B] to
    // the keys n0 to n6, so the same few lines are rewritten many times. Every fiftieth pass also
    // adds and erases a whole section and deletes and restores a key, mixing removals with the
    // rewrites.
    for (int i = 0; i < 500; ++i) {
        ini.WriteString("A", "x", long1 + std::to_string(i));
        ini.WriteInteger("B", "n" + std::to_string(i % 7), i);
        if (i % 50 == 0) {
            ini.WriteString("C", "gone", long1);
            ini.EraseSection("C");
            ini.DeleteKey("B", "y");
            ini.WriteString("B", "y", "1");
        }
    }
    const std::string expected = ini.Text();
    EXPECT_EQ(ini.ReadString("A", "x", ""), long1 + "499");
    // Fifteen characters cover "; head" with its line end (8), "[A]" with its own (5) and "x="
    // (2): the leading comment survives all the rewrites, and " x = 0" has lost its spacing.
    EXPECT_EQ(expected.substr(0, 15), "; head\r\n[A]\r\nx=");

    auto copy = std::make_unique<IniDocument>(ini);
    IniDocument assigned;
    assigned = *copy;
    copy->WriteString("A", "x", "copy");
    EXPECT_EQ(ini.Text(), expected) << "a copy's write stays in the copy";
    // Destroying the source here makes the next check fail if the assigned document still pointed
    // into the source's storage.
    copy.reset();
    EXPECT_EQ(assigned.Text(), expected) << "a copy outlives its source";
    IniDocument moved(std::move(assigned));
    EXPECT_EQ(moved.Text(), expected);
    // The last i below 500 with i % 7 == 3 is 493 (70 * 7 + 3), so that is the value n3 must end
    // with.
    EXPECT_EQ(moved.ReadInteger("B", "n3", -1), 493);
}

std::string FileText(const std::filesystem::path& path)
{
    // Binary mode keeps "\r\n" as it is on Windows, where text mode would turn it into "\n" and
    // break the comparisons. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(IniFileSave, ReplacesTheFileOnlyOnceTheWholeTextIsWritten)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("ini-save-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Monitor.ini";
    std::filesystem::path beside = path;
    // += appends to the file name itself and gives "Monitor.ini.new"; the / operator would name a
    // child of Monitor.ini instead.
    beside += ".new";
    {
        IniFile file(path);
        file.Document().WriteString("List", "Count", "1");
        file.Save();
    }
    const std::string before = FileText(path);
    EXPECT_EQ(before, "[List]\r\nCount=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(beside));

    IniFile file(path);
    file.Document().WriteString("List", "Count", "2");
    // The long value takes the text past the 1024-byte limit set further down, so that the write
    // there breaks off partway.
    file.Document().WriteString("0", "Name", std::string(4096, 'n'));

    // The text cannot be written beside it.
    std::filesystem::create_directory(beside);
    // The directory now at "Monitor.ini.new" keeps a file from being opened under that name, so
    // Save() has to throw before it touches Monitor.ini.
    EXPECT_THROW(file.Save(), std::runtime_error);
    EXPECT_EQ(FileText(path), before);
    std::filesystem::remove_all(beside);

#ifndef _WIN32
    // The disk fills up halfway through the text.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Just the soft limit is lowered. The hard limit stays as it was, because an unprivileged
    // process could not raise it again to restore the old setting.
    const rlimit full{1024, limit.rlim_max};
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which Save() can then report.
    auto* const previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    bool thrown = false;
    try {
        file.Save();
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    // The limit holds for the whole process, test output sent to a file included. So the outcome
    // waits in a flag, and the limit and the signal handler are restored before the first check
    // that could print.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(thrown);
    EXPECT_EQ(FileText(path), before);
    EXPECT_FALSE(std::filesystem::exists(beside));
#endif

    // The failed saves must leave the document as it was: the same object now saves without the
    // values being written again.
    file.Save();
    EXPECT_EQ(IniDocument(FileText(path)).ReadString("List", "Count", ""), "2");
    EXPECT_FALSE(std::filesystem::exists(beside));
    std::filesystem::remove_all(folder);
}

// A file that is there but cannot be read reads as empty, says so, and is not
// written over from what was not read; a missing one is written fresh.
TEST(IniFileSave, AFileThereButNotReadableIsNeverWrittenOver)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("ini-unread-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string held = "[List]\r\nCount=2\r\n";
    enum class Kind { Missing, Folder, Held };
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {
        {"missing", Kind::Missing},
        {"a folder at its path", Kind::Folder},
#ifdef _WIN32
        {"held by another program without sharing", Kind::Held},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / "MonSettings.ini";
        if (c.kind == Kind::Folder)
            std::filesystem::create_directory(path);
        if (c.kind == Kind::Held)
            std::ofstream(path, std::ios::binary) << held;
#ifdef _WIN32
        // A share mode of 0 makes other attempts to open the file fail until this handle is
        // closed. The stream that wrote the file was a temporary, closed at the end of its
        // statement, so it is not in the way.
        const HANDLE holder = c.kind == Kind::Held
                                  ? CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr)
                                  : INVALID_HANDLE_VALUE;
        ASSERT_EQ(holder != INVALID_HANDLE_VALUE, c.kind == Kind::Held);
#endif
        IniFile file(path);
        // A missing file does not count as unreadable: there is nothing to lose, so the Save()
        // below may create it.
        EXPECT_EQ(file.Unreadable(), c.kind != Kind::Missing);
        EXPECT_FALSE(file.Document().SectionExists("List"));
        file.Document().WriteString("View", "Columns", "1");
        if (c.kind == Kind::Missing) {
            file.Save();
            EXPECT_EQ(FileText(path), "[View]\r\nColumns=1\r\n");
        } else {
            EXPECT_THROW(file.Save(), std::runtime_error);
        }
#ifdef _WIN32
        // The handle has to go before FileText reads the held file back and before the folder is
        // removed, as both would be refused while it is open.
        if (holder != INVALID_HANDLE_VALUE)
            CloseHandle(holder);
#endif
        if (c.kind == Kind::Folder) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
        }
        if (c.kind == Kind::Held) {
            EXPECT_EQ(FileText(path), held);
        }
        std::filesystem::path beside = path;
        beside += ".new";
        EXPECT_FALSE(std::filesystem::exists(beside));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
