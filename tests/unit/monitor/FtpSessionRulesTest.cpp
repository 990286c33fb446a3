#include "network/ConnectTimeout.h"
#include "network/FtpSessionRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ConnectRandom, FirstDrawsAfterSeeding)
{
    const struct {
        std::uint32_t seed;
        std::uint32_t first;
        std::uint32_t second;
    } vectors[] = {
        {0, 346, 13854878},
        {1, 1410184549, 672584604},
        {1700000000, 228694345, 396287962},
        {2147483647, 737309800, 1703029020},
    };
    for (const auto& v : vectors) {
        ConnectRandom random;
        random.Seed(v.seed);
        EXPECT_EQ(random.Next(), v.first) << v.seed;
        EXPECT_EQ(random.Next(), v.second) << v.seed;
    }
}

TEST(ConnectTimeout, GrowsWithTheAttemptUpToTenDoublings)
{
    // Seed 0 draws 346: 1 + 346 mod (2^n - 1).
    const std::int32_t expected[] = {1, 2, 4, 2, 6, 32, 93, 92, 347, 347, 347, 347};
    for (std::int32_t attempt = 1; attempt <= 12; ++attempt)
        EXPECT_EQ(ConnectTimeoutAt(0, attempt), expected[attempt - 1]) << attempt;
    EXPECT_EQ(ConnectTimeoutAt(1700000000, 3), 6);
    EXPECT_EQ(ConnectTimeoutAt(2147483647, 10), 965);
    // Attempts in the same second draw the same number.
    EXPECT_EQ(ConnectTimeoutAt(1700000000, 10), ConnectTimeoutAt(1700000000, 11));
}

TEST(ConnectTimeout, StaysWithinItsRangeForEverySeed)
{
    for (std::uint32_t seed = 0; seed < 5000; seed += 7) {
        for (std::int32_t attempt = 1; attempt <= 12; ++attempt) {
            const std::int32_t limit = (1 << std::min(attempt, 10)) - 1;
            const std::int32_t timeout = ConnectTimeoutAt(seed, attempt);
            ASSERT_GE(timeout, 1);
            ASSERT_LE(timeout, limit);
        }
    }
}

TEST(FtpSessionRules, ChannelFileNames)
{
    const struct {
        std::int32_t channel;
        const char* name;
    } cases[] = {{0, "0"}, {7, "7"}, {9, "9"}, {10, "A"}, {11, "B"}, {31, "V"}};
    for (const auto& c : cases)
        EXPECT_EQ(ChannelFileName(c.channel), c.name) << c.channel;
}

TEST(FtpSessionRules, RecordingFileTakesOnlyPlainNames)
{
    const struct {
        std::string language;
        const char* file;
    } cases[] = {
        {"LastRecording", "LastRecording.crf"},
        {"Letzte Aufnahme", "Letzte Aufnahme.crf"},
        {"Dernier enregistrement \xE9", "Dernier enregistrement \xE9.crf"},
        {"", "LastRecording.crf"},
        {"..\\Monitor", "LastRecording.crf"},
        {"sub/file", "LastRecording.crf"},
        {"C:evil", "LastRecording.crf"},
        {"C:\\Windows\\x", "LastRecording.crf"},
        {"a..b", "LastRecording.crf"},
        {"..", "LastRecording.crf"},
        {"line\nbreak", "LastRecording.crf"},
        {std::string("tab\tname"), "LastRecording.crf"},
        {"what?", "LastRecording.crf"},
        {"trailing.", "LastRecording.crf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingFileName(c.language), c.file) << c.language;
}

TEST(FtpSessionRules, CommandLinesNeverShowThePassword)
{
    EXPECT_EQ(CommandSentLine("  Reg>> ", "PASS secret"), "  Reg>> PASS");
    EXPECT_EQ(CommandSentLine("  Mon>> ", "pass secret"), "  Mon>> pass");
    EXPECT_EQ(CommandSentLine("  Reg>> ", "USER [PVJD]"), "  Reg>> USER [PVJD]");
    EXPECT_EQ(CommandSentLine("  Mon>> ", "RETR B"), "  Mon>> RETR B");
    EXPECT_EQ(CommandWord("PORT 198,18,0,1,4,1"), "PORT");
}

TEST(FtpSessionRules, StagesAndClosedDiagnostics)
{
    EXPECT_EQ(CommandStage("USER [PVJD]"), StageUser);
    EXPECT_EQ(CommandStage("PASS x"), StagePass);
    EXPECT_EQ(CommandStage("PORT 1,2,3,4,5,6"), StagePort);
    EXPECT_EQ(CommandStage("LIST"), 0);
    EXPECT_EQ(CommandStage("QUIT"), 0);

    const MessageTexts texts("MMF", 10, 75);
    const std::string host = "198.18.0.2";
    EXPECT_EQ(SessionClosedDiagnostic(StageUser, host, "0", false, texts), "198.18.0.2 User not known");
    EXPECT_EQ(SessionClosedDiagnostic(StagePass, host, "0", true, texts), "198.18.0.2 Password not known");
    EXPECT_EQ(SessionClosedDiagnostic(StagePort, host, "0", false, texts), "198.18.0.2 Port not known");
    EXPECT_EQ(SessionClosedDiagnostic(StageNone, host, "10054", false, texts), "Error: 10054");
    EXPECT_EQ(SessionClosedDiagnostic(StageNone, host, "10054", true, texts), "198.18.0.2Error: 10054");
}

} // namespace
