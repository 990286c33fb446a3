// The reporter's data of a module: every layout and version, the appended form, the password
// check and the symbol table.
#include "base/LittleEndian.h"
#include "base/Qzconsts.h"
#include "symbols/Qzmoduledata.h"
#include "base/Qzzlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

using namespace crashreport;

namespace {

const std::vector<std::uint8_t> kDebug = {1, 2, 3, 4, 5, 6, 7};

TQuenzelModuleOptions ShippedOptions()
{
    TQuenzelModuleOptions o;
    o.ActivateLog = true;
    return o;
}

std::vector<std::uint8_t> Header(std::uint16_t version)
{
    QzByteWriter out;
    out.U32(kQzDataMagic);
    out.U16(version);
    out.F64(45000.5);
    return std::move(out.Data());
}

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> CountedDebug()
{
    QzByteWriter out;
    out.U32(static_cast<std::uint32_t>(kDebug.size()));
    out.Bytes(kDebug.data(), kDebug.size());
    return std::move(out.Data());
}

// Layout of 500-5999: no skipped bytes; a table, options block, check word, debug block.
std::vector<std::uint8_t> Layout5000(const std::vector<std::uint8_t>& optionsStream)
{
    auto data = Header(5000);
    QzByteWriter out;
    out.U32(9);
    out.U8(12);
    out.U32(0x345);
    out.U32(0);
    auto packed = ZCompress(optionsStream.data(), optionsStream.size());
    out.U32(static_cast<std::uint32_t>(packed.size()));
    out.Bytes(packed.data(), packed.size());
    TQzCipher cipher;
    cipher.InitKey("");
    std::uint8_t word[4] = {0x10, 0xAB, 0x0F, 0x10};
    cipher.Encrypt(word, word, 4);
    out.Bytes(word, 4);
    auto debug = CountedDebug();
    Append(out.Data(), ZCompress(debug.data(), debug.size()));
    Append(data, out.Data());
    return data;
}

} // namespace

TEST(QzModuleData, CurrentDataRoundTrips)
{
    auto data = EncodeQzResourceData(ShippedOptions(), kDebug, 46000.25, "");
    EXPECT_EQ(QzResourceVersion(data.data(), data.size()), std::optional<std::uint16_t>(6010));
    TQzModuleData read;
    TQuenzelModuleOptions options;
    ASSERT_TRUE(LoadQzResourceData(data.data(), data.size(), false, read, options));
    EXPECT_EQ(read.dataVersion, 6010);
    EXPECT_DOUBLE_EQ(read.compiledDate, 46000.25);
    EXPECT_EQ(read.debugInfo, kDebug);
    EXPECT_EQ(options.SaveToStream(), ShippedOptions().SaveToStream());
    TQzCipher cipher;
    EXPECT_TRUE(CheckQzPassword(read, "", cipher));
    EXPECT_FALSE(CheckQzPassword(read, "other", cipher));

    // During enumeration no debug information is kept.
    TQzModuleData light;
    ASSERT_TRUE(LoadQzResourceData(data.data(), data.size(), true, light, options));
    EXPECT_TRUE(light.debugInfo.empty());
}

TEST(QzModuleData, PasswordCheck)
{
    auto data = EncodeQzResourceData(ShippedOptions(), kDebug, 0, "pw");
    TQzModuleData read;
    TQuenzelModuleOptions options;
    ASSERT_TRUE(LoadQzResourceData(data.data(), data.size(), false, read, options));
    TQzCipher cipher;
    EXPECT_FALSE(CheckQzPassword(read, "", cipher));
    EXPECT_TRUE(CheckQzPassword(read, "pw", cipher));
}

TEST(QzModuleData, VersionsAndRefusals)
{
    TQuenzelModuleOptions shipped = ShippedOptions();
    auto current = EncodeQzResourceData(shipped, kDebug, 0, "");

    // Newer than this library: refused, options untouched.
    auto newer = current;
    newer[4] = 6020 & 0xFF;
    newer[5] = 6020 >> 8;
    TQzModuleData read;
    TQuenzelModuleOptions options;
    EXPECT_FALSE(LoadQzResourceData(newer.data(), newer.size(), false, read, options));
    EXPECT_FALSE(options.ActivateLog);

    // Stored 601 reads as 6001 in the current layout; the version export answers 601.
    auto v601 = current;
    v601[4] = 601 & 0xFF;
    v601[5] = 601 >> 8;
    ASSERT_TRUE(LoadQzResourceData(v601.data(), v601.size(), false, read, options));
    EXPECT_EQ(read.dataVersion, 6001);
    EXPECT_EQ(QzResourceVersion(v601.data(), v601.size()), std::optional<std::uint16_t>(601));
    EXPECT_TRUE(options.ActivateLog);

    // Old magic accepted, anything else refused.
    auto oldMagic = current;
    oldMagic[3] = 0x00;
    EXPECT_TRUE(LoadQzResourceData(oldMagic.data(), oldMagic.size(), false, read, options));
    auto badMagic = current;
    badMagic[0] ^= 1;
    EXPECT_FALSE(QzResourceVersion(badMagic.data(), badMagic.size()));
    EXPECT_FALSE(LoadQzResourceData(badMagic.data(), badMagic.size(), false, read, options));

    for (int stored : {599, 600, 601, 602, 603})
        EXPECT_EQ(NormaliseDataVersion(stored), stored >= 600 && stored <= 602 ? stored + 5400 : stored);
}

TEST(QzModuleData, OlderLayouts)
{
    // A 500-5999 layout carries an options stream of its version; a minimal one of 5000.
    QzByteWriter s;
    for (int i = 0; i < 7; ++i)
        s.U8(i == 0 ? 1 : 0); // items 1-7 (no extra byte from 500 on)
    s.I32(60);
    s.I32(0); // anti-freeze message
    s.I32(0);
    s.I32(0);
    s.U16(25);
    s.I32(0);
    s.I32(0);
    s.U8(tbRestart);
    s.U8(1);
    s.I32(32);
    s.I32(3);
    s.I32(0);
    s.I32(0);
    s.U8(0);
    s.Bits(0, 5);
    s.I32(0);
    s.U8(0);
    s.I32(0);
    s.I32(0);
    s.I32(0);
    s.I32(0);
    s.I32(0);
    s.U16(0);
    s.U8(0);
    s.I32(0);
    s.I32(0);
    s.I32(0);
    s.U8(0);
    s.U8(0);
    s.U8(0);
    s.I32(0);
    s.I32(0);
    s.I32(0); // no filters
    s.I32(0); // mail message
    for (int i = 0; i < 200; ++i)
        s.I32(0); // texts and the extra string, more than enough
    auto layout = Layout5000(s.Data());
    TQzModuleData read;
    TQuenzelModuleOptions options;
    ASSERT_TRUE(LoadQzResourceData(layout.data(), layout.size(), false, read, options));
    EXPECT_EQ(read.dataVersion, 5000);
    EXPECT_TRUE(options.ActivateLog);
    EXPECT_EQ(read.debugInfo, kDebug);
    EXPECT_EQ(FindQzSymbol(layout.data(), layout.size(), 12), std::nullopt); // the table stands at 14 there

    // 450-499: one zlib stream of options stream, count and debug information; below 450 raw.
    for (std::uint16_t version : {std::uint16_t(450), std::uint16_t(449)}) {
        QzByteWriter body;
        body.U8(1); // ActivateLog
        body.U8(1);
        body.U8(0);
        body.U8(1); // dialog shown (inverted below 450)
        body.U8(0);
        if (version >= 450)
            for (int i = 0; i < 3; ++i)
                body.U8(0);
        body.U8(1);
        body.U8(0);
        body.U8(0); // look and feel
        body.U8(0);
        body.I32(60);
        body.I32(0);
        if (version >= 450)
            body.I32(0);
        body.I32(0);
        if (version >= 450)
            body.U16(25);
        body.I32(0);
        body.I32(0);
        body.U8(tbRestart);
        body.U8(1);
        body.I32(32);
        body.I32(3);
        body.I32(0);
        body.I32(0);
        body.U8(0);
        body.Bits(0, 4);
        if (version < 450)
            body.U8(0);
        body.I32(0);
        body.I32(0); // filters
        body.I32(0);
        auto full = body.Data();
        // Exactly the texts these versions stored: the debug count follows them.
        QzByteWriter tail;
        std::vector<int> stored;
        for (int type = 0; type < kMessageTypeCount; ++type) {
            if (type == 68)
                tail.I32(0); // extra string
            bool absent = (version < 421 && (type == 19 || type == 20));
            auto within = [type](std::initializer_list<std::pair<int, int>> r) {
                for (auto [a, b] : r)
                    if (type >= a && type <= b)
                        return true;
                return false;
            };
            absent =
                absent ||
                (version < 450 &&
                 within({{9, 10}, {15, 16}, {22, 24}, {41, 41}, {47, 48}, {68, 68}, {81, 81}, {110, 157}}));
            absent =
                absent || within({{25, 25}, {42, 42}, {72, 77}, {84, 91}, {98, 104}, {131, 131}, {144, 145}});
            absent = absent || within({{2, 2},
                                       {11, 14},
                                       {21, 21},
                                       {26, 36},
                                       {41, 41},
                                       {43, 43},
                                       {51, 60},
                                       {83, 83},
                                       {105, 109},
                                       {113, 113},
                                       {117, 122},
                                       {133, 140},
                                       {146, 157}});
            if (!absent)
                tail.I32(0);
        }
        Append(full, tail.Data());
        Append(full, CountedDebug());
        auto data = Header(version);
        if (version >= 450)
            Append(data, ZCompress(full.data(), full.size()));
        else
            Append(data, full);
        TQzModuleData r;
        TQuenzelModuleOptions opts;
        ASSERT_TRUE(LoadQzResourceData(data.data(), data.size(), false, r, opts)) << version;
        EXPECT_TRUE(opts.ActivateLog) << version;
        EXPECT_EQ(opts.ExceptionDialogType, version < 450 ? edtNone : edtMSClassic) << version;
        EXPECT_EQ(r.debugInfo, kDebug) << version;
        EXPECT_FALSE(r.hasCheckWord);
    }
}

TEST(QzModuleData, AppendedForm)
{
    std::vector<std::uint8_t> file(100, 0xCC); // the module's own bytes
    TQuenzelModuleOptions o = ShippedOptions();
    auto current = o.SaveToStream();
    // The appended form of version 6010 carries the current stream uncompressed.
    QzByteWriter appended;
    appended.U16(6010);
    appended.F64(2.0);
    appended.Bytes(current.data(), current.size());
    Append(appended.Data(), CountedDebug());
    std::uint32_t length = static_cast<std::uint32_t>(appended.Data().size());
    Append(file, appended.Data());
    QzByteWriter tail;
    tail.U32(length);
    tail.U32(kQzDataMagic);
    Append(file, tail.Data());

    EXPECT_EQ(QzAppendedVersion(file.data(), file.size()), std::optional<std::uint16_t>(6010));
    TQzModuleData read;
    TQuenzelModuleOptions options;
    ASSERT_TRUE(LoadQzAppendedData(file.data(), file.size(), false, read, options));
    EXPECT_TRUE(options.ActivateLog);
    EXPECT_EQ(read.debugInfo, kDebug);
    EXPECT_DOUBLE_EQ(read.compiledDate, 2.0);

    // A length beyond the file is refused.
    auto bad = file;
    bad[bad.size() - 8] = 0xFF;
    bad[bad.size() - 7] = 0xFF;
    EXPECT_FALSE(QzAppendedVersion(bad.data(), bad.size()));
    EXPECT_FALSE(LoadQzAppendedData(bad.data(), bad.size(), false, read, options));
}

TEST(QzModuleData, SymbolTable)
{
    auto data = Header(6010);
    QzByteWriter rest;
    rest.U16(0);
    rest.U32(18);
    for (auto [id, offset] : {std::pair<int, std::uint32_t>{0, 0x100}, {15, 0x2345}}) {
        rest.U8(static_cast<std::uint8_t>(id));
        rest.U32(offset);
        rest.U32(0);
    }
    Append(data, rest.Data());
    EXPECT_EQ(FindQzSymbol(data.data(), data.size(), 15), std::optional<std::uint32_t>(0x2345));
    EXPECT_EQ(FindQzSymbol(data.data(), data.size(), 0), std::optional<std::uint32_t>(0x100));
    EXPECT_EQ(FindQzSymbol(data.data(), data.size(), 1), std::nullopt);
}

TEST(QzModuleData, DamagedDataFailsCleanly)
{
    const auto data = EncodeQzResourceData(ShippedOptions(), kDebug, 0, "");
    std::mt19937 random(118);
    for (int round = 0; round < 600; ++round) {
        auto damaged = data;
        for (int k = 0; k < 3; ++k)
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        damaged.resize(random() % (damaged.size() + 1));
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[std::max<std::size_t>(damaged.size(), 1)]);
        std::copy(damaged.begin(), damaged.end(), exact.get());
        TQzModuleData read;
        TQuenzelModuleOptions options;
        LoadQzResourceData(exact.get(), damaged.size(), round % 2, read, options);
        LoadQzAppendedData(exact.get(), damaged.size(), false, read, options);
        FindQzSymbol(exact.get(), damaged.size(), 1);
    }
}
