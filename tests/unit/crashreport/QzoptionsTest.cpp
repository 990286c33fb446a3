// The crash reporter's module options: defaults, the options stream of every data version, the
// INI texts file, texts and the log file's name.
#include "unit/crashreport/FakeQzIni.h"
#include "base/LittleEndian.h"
#include "base/Qzconsts.h"
#include "base/Qzcore.h"
#include "base/ModuleOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <type_traits>

using namespace crashreport;

namespace {

void WriteString(QzByteWriter& out, const std::string& s)
{
    out.I32(static_cast<std::int32_t>(s.size()));
    for (char ch : s)
        out.U8(static_cast<std::uint8_t>(ch ^ ScrambleByte));
}

// A stream as data version 5000 wrote it.
std::vector<std::uint8_t> Version5000Stream()
{
    QzByteWriter out;
    out.U8(1);                   // ActivateLog
    out.U8(1);                   // ActivateHandle
    out.U8(0x01);                // LogOptions
    out.U8(1);                   // AppendLogs
    out.U8(0);                   // SaveLogFile
    out.U8(3);                   // ForegroundTab 3, read as 5
    out.U8(1);                   // FreezeActivate
    out.I32(30);                 // FreezeTimeout
    WriteString(out, "Frozen!"); // anti-freeze message
    WriteString(out, "from@x");
    WriteString(out, "smtp.x");
    out.U16(2525);
    WriteString(out, "user");
    WriteString(out, "");
    out.U8(tbTerminate);
    out.U8(1); // terminate button shown
    out.I32(7);
    out.I32(2);
    WriteString(out, "to@x");
    WriteString(out, "Subject");
    out.U8(esmSMTPClient);
    out.Bits(0xFFFFFFFFFFull, 5); // ShowOptions: 40 stored bits, all set
    WriteString(out, "D:\\Logs");
    out.U8(wsmHTTP);
    WriteString(out, "http://x");
    WriteString(out, "");
    WriteString(out, "");
    out.I32(8080);
    WriteString(out, "a.txt");
    out.Bits((1 << sndShowSendDialog) | (1 << sndAddComputerNameInFileName), 2);
    out.U8(0x0F); // ExceptionDialogOptions, one byte
    out.I32(5);
    WriteString(out, "http://support");
    WriteString(out, "<html/>");
    out.U8(0x01); // CallStackOptions
    out.U8(0x08); // BehaviourOptions, one byte; no LeaksOptions
    out.U8(tbNone);
    out.I32(4);
    out.I32(9);
    out.I32(1); // one filter, old form
    WriteString(out, "EAccessViolation");
    WriteString(out, "Bad access");
    WriteString(out, "Message body");
    for (int type = 0; type < kMessageTypeCount; ++type) {
        if (type == 68)
            WriteString(out, "extra");
        static const std::set<int> absent = {2,   11,  12,  13,  14,  17,  18,  21,  26,  27,  28,  29,  30,
                                             31,  32,  33,  34,  35,  36,  41,  43,  51,  52,  53,  54,  55,
                                             56,  57,  58,  59,  60,  83,  105, 106, 107, 108, 109, 113, 117,
                                             118, 119, 120, 121, 122, 133, 134, 135, 136, 137, 138, 139, 140,
                                             146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157};
        if (!absent.count(type))
            WriteString(out, "T" + std::to_string(type));
    }
    return std::move(out.Data());
}

} // namespace

TEST(QzOptions, DefaultsOfTheShippedData)
{
    TQuenzelModuleOptions o("SonveloXControl1.dll");
    EXPECT_EQ(o.LogOptions.bits, 48u);
    EXPECT_EQ(o.CommonSendOptions.bits, 81u);
    EXPECT_EQ(o.ExceptionDialogOptions.bits, 399u);
    EXPECT_EQ(o.CallStackOptions.bits, 15u);
    EXPECT_EQ(o.BehaviourOptions.bits, 88u);
    EXPECT_EQ(o.LeaksOptions.bits, 30u);
    EXPECT_EQ(o.ShowOptions.bits, 0xFFFFFFFFFFFFull);
    EXPECT_EQ(o.ExceptionDialogType, edtMSClassic);
    EXPECT_EQ(o.TextsCollection, "English");
    EXPECT_NE(o.HTMLLayout.find("<%HTML_TAG%>"), std::string::npos);
    EXPECT_EQ(o.GetCustomizedTexts(mtDialog_Caption), "Error occurred");
    EXPECT_EQ(o.GetCustomizedTexts(TMessageType(153)), "");
}

TEST(QzOptions, StreamRoundTripKeepsEveryFieldButTheModule)
{
    TQuenzelModuleOptions saved("A.dll");
    saved.ActivateLog = true;
    saved.ExceptionsFilters.push_back({false, "EFoo", "msg", fetHandled, fdtQuenzelLog, fhtRTL, fatRestart});
    saved.SetCustomizedTexts(mtDialog_Caption, "Line 1\r\nLine 2");
    saved.LeaksOptions = TLeaksOptions(1);
    saved.ProxyPort = 3128;
    saved.ShowOptions.Exclude(soNetDHCP);
    saved.Active = false;
    std::vector<std::uint8_t> stream = saved.SaveToStream();

    TQuenzelModuleOptions loaded("B.dll");
    loaded.Active = true;
    loaded.LoadFromStream(stream.data(), stream.size(), QuenzelLogCurrentVersion);
    EXPECT_EQ(loaded.ModuleName, "B.dll");
    EXPECT_TRUE(loaded.Active);
    loaded.ModuleName = saved.ModuleName;
    loaded.Active = saved.Active;
    EXPECT_EQ(loaded.SaveToStream(), stream);
    EXPECT_EQ(loaded.ExceptionsFilters, saved.ExceptionsFilters);
    EXPECT_EQ(loaded.GetCustomizedTexts(mtDialog_Caption), "Line 1\r\nLine 2");

    TQuenzelModuleOptions defaults;
    std::vector<std::uint8_t> defaultStream = defaults.SaveToStream();
    loaded.LoadFromStream(defaultStream.data(), defaultStream.size(), QuenzelLogCurrentVersion);
    EXPECT_EQ(loaded.SaveToStream(), defaultStream);
}

TEST(QzOptions, FinalLineBreakIsStoredOnlyWhenItIsNotTheFirst)
{
    struct Case {
        const char* text;
        const char* loaded;
    };
    const Case cases[] = {{"A\r\n", "A"}, {"A\r\nB\r\n", "A\r\nB\r\n"}, {"\r\n", ""}, {"", ""}};
    for (const Case& c : cases) {
        TQuenzelModuleOptions o;
        o.SupportURL = c.text;
        auto stream = o.SaveToStream();
        TQuenzelModuleOptions back;
        back.LoadFromStream(stream.data(), stream.size(), QuenzelLogCurrentVersion);
        EXPECT_EQ(back.SupportURL, c.loaded) << c.text;
    }
}

TEST(QzOptions, ErrorsNumberToSaveOfZeroStoresOne)
{
    TQuenzelModuleOptions o;
    o.SetErrorsNumberToSave(0);
    EXPECT_EQ(o.ErrorsNumberToSave, 1);
}

TEST(QzOptions, AssignCopiesAllButActiveAndModule)
{
    TQuenzelModuleOptions source("S.dll"), target("T.dll");
    source.Active = false;
    source.ModuleHandle = 0x400000;
    source.PreBuildEvent = "make";
    source.LeaksOptions = TLeaksOptions(0);
    target.Assign(source);
    EXPECT_TRUE(target.Active);
    EXPECT_EQ(target.ModuleName, "T.dll");
    EXPECT_EQ(target.ModuleHandle, 0u);
    EXPECT_EQ(target.PreBuildEvent, "make");
    EXPECT_EQ(target.LeaksOptions.bits, 0u);
}

TEST(QzOptions, Version5000StreamIsUpgraded)
{
    auto stream = Version5000Stream();
    TQuenzelModuleOptions o;
    o.LoadFromStream(stream.data(), stream.size(), 5000);
    TQuenzelModuleOptions d;
    // Not in version 5000: defaults stay.
    EXPECT_EQ(o.LeaksOptions, d.LeaksOptions);
    EXPECT_EQ(o.CompiledFileOptions, d.CompiledFileOptions);
    EXPECT_EQ(o.ExceptionDialogType, d.ExceptionDialogType);
    EXPECT_EQ(o.ProxyPort, d.ProxyPort);
    EXPECT_EQ(o.TextsCollection, "English");
    for (int type : {2, 11, 12, 13, 14, 17, 18, 21, 26, 36, 153, 157})
        EXPECT_EQ(o.CustomizedTexts[type], QzVals[type]) << type;
    // Stored texts, with the extra string before text 68 skipped.
    EXPECT_EQ(o.CustomizedTexts[0], "T0");
    EXPECT_EQ(o.CustomizedTexts[67], "T67");
    EXPECT_EQ(o.CustomizedTexts[68], "T68");
    EXPECT_EQ(o.CustomizedTexts[145], "T145");
    EXPECT_EQ(o.CustomizedTexts[mtException_AntiFreeze], "Frozen!");
    // Rules of the older layouts.
    EXPECT_EQ(o.ForegroundTab, ftCPU);
    EXPECT_EQ(o.TerminateBtnOperation, tbTerminate);
    EXPECT_TRUE(o.CallStackOptions.Has(csoDoNotStoreProcNames));
    EXPECT_FALSE(o.CommonSendOptions.Has(sndAddComputerNameInFileName));
    EXPECT_TRUE(o.CommonSendOptions.Has(sndShowSendDialog));
    EXPECT_EQ(o.ExceptionDialogOptions.bits, 0x0Fu);
    EXPECT_EQ(o.BehaviourOptions.bits, 0x08u);
    EXPECT_EQ(o.SMTPPort, 2525);
    EXPECT_EQ(o.OutputPath, "D:\\Logs");
    ASSERT_EQ(o.ExceptionsFilters.size(), 1u);
    EXPECT_TRUE(o.ExceptionsFilters[0].Active);
    EXPECT_EQ(o.ExceptionsFilters[0].ExceptionType, fetUnhandled);
    EXPECT_EQ(o.ExceptionsFilters[0].DialogType, fdtMessageBox);
    EXPECT_EQ(o.EMailMessage, "Message body");
    // 40 stored members, then "1" at 6, 10, 13-16, 23-26, 34-36, 41 and 48: every member set.
    EXPECT_EQ(o.ShowOptions.bits, 0xFFFFFFFFFFFFull);
}

TEST(QzOptions, ShowOptionsInsertionRule)
{
    // Only member 0 stored: the inserted runs stand at their positions, the rest is shifted.
    struct Case {
        int version;
        std::uint64_t stored;
        std::uint64_t expected;
    };
    auto bitsOf = [](std::initializer_list<int> members) {
        std::uint64_t b = 0;
        for (int m : members)
            b |= std::uint64_t(1) << m;
        return b;
    };
    const Case cases[] = {
        {5000, 1, bitsOf({0, 5, 9, 12, 13, 14, 15, 22, 23, 24, 25, 33, 34, 35, 40, 47})},
        {5000, 2, bitsOf({1, 5, 9, 12, 13, 14, 15, 22, 23, 24, 25, 33, 34, 35, 40, 47})},
        {499, 1, bitsOf({0,  4,  5,  9,  12, 13, 14, 15, 22, 23, 24, 25, 30,
                         31, 32, 33, 34, 35, 41, 42, 43, 44, 45, 46, 47})},
    };
    for (const Case& c : cases) {
        TQuenzelModuleOptions o;
        auto stream = o.SaveToStream();
        // Patch the stored ShowOptions through an old stream: build with the writer of each version.
        QzByteWriter out;
        out.U8(0);
        out.U8(1);
        out.U8(0);
        if (c.version < 500)
            out.U8(1);
        out.U8(0);
        if (c.version < 500)
            for (int i = 0; i < 3; ++i)
                out.U8(0);
        out.U8(1);
        out.U8(0);
        if (c.version < 500)
            out.U8(0);
        out.U8(0);
        out.I32(60);
        WriteString(out, "");
        WriteString(out, "");
        WriteString(out, "");
        out.U16(25);
        WriteString(out, "");
        WriteString(out, "");
        out.U8(tbRestart);
        out.U8(1);
        out.I32(32);
        out.I32(3);
        WriteString(out, "");
        WriteString(out, "");
        out.U8(0);
        out.Bits(c.stored, c.version < 500 ? 4 : 5);
        WriteString(out, "");
        if (c.version >= 500) {
            out.U8(0);
            WriteString(out, "");
            WriteString(out, "");
            WriteString(out, "");
            out.I32(0);
            WriteString(out, "");
            out.U16(0);
            out.U8(0);
            out.I32(0);
            WriteString(out, "");
            WriteString(out, "");
            out.U8(0);
            out.U8(0);
            out.U8(0);
            out.I32(0);
            out.I32(0);
        }
        out.I32(0);
        WriteString(out, "");
        for (int type = 0; type <= kMessageTypeCount; ++type)
            WriteString(out, "x"); // more than any old version reads
        o.LoadFromStream(out.Data().data(), out.Data().size(), c.version);
        EXPECT_EQ(o.ShowOptions.bits, c.expected) << c.version << " " << c.stored;
    }
}

TEST(QzOptions, TruncatedOrMutatedStreamsFailCleanly)
{
    TQuenzelModuleOptions source;
    source.ExceptionsFilters.push_back({true, "E", "m", fetAll, fdtNone, fhtNone, fatNone});
    const std::vector<std::vector<std::uint8_t>> streams = {source.SaveToStream(), Version5000Stream()};
    const int versions[] = {QuenzelLogCurrentVersion, 5000};
    TQuenzelModuleOptions reference;
    const auto referenceStream = reference.SaveToStream();
    for (int s = 0; s < 2; ++s) {
        const auto& full = streams[s];
        for (std::size_t cut = 0; cut < full.size(); cut += 7) {
            TQuenzelModuleOptions o;
            std::vector<std::uint8_t> part(full.begin(), full.begin() + cut);
            EXPECT_THROW(o.LoadFromStream(part.data(), part.size(), versions[s]), EReadError) << cut;
            EXPECT_EQ(o.SaveToStream(), referenceStream) << "changed by a failed load at " << cut;
        }
    }
    // Random damage, every data version: never a read outside the stream, never a huge allocation.
    std::mt19937 random(27);
    const int allVersions[] = {400, 401, 403, 420, 421, 422, 450, 500, 502, 5000, 6000, 6010};
    for (int round = 0; round < 1000; ++round) {
        auto damaged = streams[round % 2];
        for (int k = 0; k < 4; ++k)
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        damaged.resize(random() % (damaged.size() + 1));
        TQuenzelModuleOptions o;
        try {
            o.LoadFromStream(damaged.data(), damaged.size(), allVersions[round % 12]);
        } catch (const EReadError&) {
        }
    }
}

TEST(QzOptions, IniTextsRoundTripAndRules)
{
    FakeQzIni ini;
    TQuenzelModuleOptions o;
    o.SetCustomizedTexts(mtDialog_Caption, "Two\r\nlines");
    o.SaveCustomizedTextsToFile(ini, "C:\\Texts\\German.ini");
    EXPECT_EQ(o.TextsCollection, "C:\\Texts\\German");
    EXPECT_EQ(ini.values["C:\\Texts\\German.ini|Exception Log|Count mtDialog_Caption"], "2");
    EXPECT_EQ(ini.values["C:\\Texts\\German.ini|Exception Log|mtDialog_Caption1"], "\"lines\"");

    TQuenzelModuleOptions back;
    back.LoadCustomizedTextsFromFile(ini, "C:\\Texts\\German.ini");
    EXPECT_EQ(back.GetCustomizedTexts(mtDialog_Caption), "Two\r\nlines");
    EXPECT_EQ(back.GetCustomizedTexts(mtInvalidEmailMsg), "Invalid email.");

    // A missing count keeps the text; a lone double quote stays as it is.
    FakeQzIni partial;
    partial.values["t.ini|Exception Log|Count mtDialog_OKButtonCaption"] = "1";
    partial.values["t.ini|Exception Log|mtDialog_OKButtonCaption0"] = "\"";
    partial.values["t.ini|Exception Log|mtDialog_Caption0"] = "\"ignored\"";
    TQuenzelModuleOptions p;
    p.LoadCustomizedTextsFromFile(partial, "t.ini");
    EXPECT_EQ(p.GetCustomizedTexts(mtDialog_OKButtonCaption), "\"");
    EXPECT_EQ(p.GetCustomizedTexts(mtDialog_Caption), "Error occurred");
}

TEST(QzOptions, LogFileNames)
{
    TQuenzelModuleOptions o("E:\\App\\Player.ocx");
    TQuenzelModuleOptions::OutputContext context{true, "C:\\users\\me", "PC:1"};
    o.OutputPath = "D:\\Logs";
    EXPECT_EQ(o.OutputLogFile("", context), "D:\\Logs\\Player.qzf");
    o.LogOptions.Include(loAddComputerNameInLogFileName);
    EXPECT_EQ(o.OutputLogFile("", context), "D:\\Logs\\Player_PC_1.qzf");
    o.LogOptions.Exclude(loAddComputerNameInLogFileName);
    o.OutputPath.clear();
    EXPECT_EQ(o.OutputLogFile("", context), "C:\\users\\me\\QuenzelLog\\Player.qzf");
    context.ntSixOrLater = false;
    EXPECT_EQ(o.OutputLogFile("", context), "E:\\App\\Player.qzf");
    o.OutputPath = "F:\\One.QZF";
    EXPECT_EQ(o.OutputLogFile("", context), "F:\\One.QZF");
}

TEST(QzTexts, TablesAndExpansion)
{
    std::set<std::string> names;
    for (int i = 0; i < kMessageTypeCount; ++i) {
        EXPECT_EQ(std::string(QzVals[i]).empty(), i == 153) << i;
        names.insert(QzMessageNames[i]);
    }
    EXPECT_EQ(names.size(), std::size_t(kMessageTypeCount));
    EXPECT_STREQ(QzVals[mtMSDialog_ErrorMsgCaption],
                 "The application has encountered a problem. We are sorry for the inconvenience.");
    EXPECT_STREQ(QzShowOptions[soCustomData], "Custom Data|All");

    // Every message type but the reserved one stands in exactly one group.
    std::multiset<int> grouped;
    int headings = 0;
    for (const auto& row : QzMsgs()) {
        if (row.messageType < 0)
            ++headings;
        else
            grouped.insert(row.messageType);
    }
    EXPECT_EQ(headings, 14);
    for (int i = 0; i < kMessageTypeCount; ++i)
        EXPECT_EQ(grouped.count(i), i == 153 ? 0u : 1u) << i;

    TQuenzelModuleOptions o;
    o.SetCustomizedTexts(mtDialog_Caption, "%TEMP%\\x, 100%, a%%b, %UNSET%!");
    auto env = [](const std::string& name) {
        return name == "TEMP" ? std::string("C:\\tmp") : std::string();
    };
    EXPECT_EQ(o.GetCustomizedExpandedTexts(mtDialog_Caption, env), "C:\\tmp\\x, 100%, ab, !");
}

TEST(QzCore, StringHelpers)
{
    EXPECT_EQ(OneString("a\r\n\tb\x01"), "a b ");
    EXPECT_EQ(PosEx("b", "abcb", 3), 4u);
    EXPECT_EQ(PosEx("x", "abcb", 1), 0u);
    EXPECT_EQ(QuickStringReplace("aaa", "aa", "b"), "ba");
    std::vector<std::string> list;
    ExtractStringsEx(",;", ",, a ,b;;c ", list);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(GetGMT(1.0 + 2.0 / 24, 1.0), 2);
    EXPECT_DOUBLE_EQ(GetGMTDateTime(2.0, 12), 1.5);
}

namespace {

// Options of the module that holds the reporter, counting their publications.
class TPublishing : public TQuenzelModuleOptions {
public:
    int stored = 0;
    void StoreSharedData() override { ++stored; }
    bool HoldsReporter() const override { return true; }
};

// A value other than the given one, of its type.
template <class T>
T Changed(T value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value + "x";
    else if constexpr (std::is_same_v<T, bool>)
        return !value;
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(static_cast<int>(value) ^ 1);
    else if constexpr (std::is_arithmetic_v<T>)
        return static_cast<T>(value + 7);
    else if constexpr (std::is_same_v<T, std::vector<TQuenzelExceptionFilter>>) {
        value.push_back({true, "EAbort", "", fetAll, fdtNone, fhtNone, fatNone});
        return value;
    } else {
        value.bits ^= 2;
        return value;
    }
}

} // namespace

TEST(QzOptionsSetters, EachStoresItsFieldAndPublishesOnce)
{
    struct Case {
        const char* field;
        bool (*set)(TPublishing&); // true when the field holds the new value
    };
    const Case cases[] = {
        {"FreezeActivate",
         [](TPublishing& o) {
             auto v = Changed(o.FreezeActivate);
             o.SetFreezeActivate(v);
             return o.FreezeActivate == v;
         }},
        {"ModuleName",
         [](TPublishing& o) {
             auto v = Changed(o.ModuleName);
             o.SetModuleName(v);
             return o.ModuleName == v;
         }},
        {"ModuleHandle",
         [](TPublishing& o) {
             auto v = Changed(o.ModuleHandle);
             o.SetModuleHandle(v);
             return o.ModuleHandle == v;
         }},
        {"ActivateHandle",
         [](TPublishing& o) {
             auto v = Changed(o.ActivateHandle);
             o.SetActivateHandle(v);
             return o.ActivateHandle == v;
         }},
        {"ActivateLog",
         [](TPublishing& o) {
             auto v = Changed(o.ActivateLog);
             o.SetActivateLog(v);
             return o.ActivateLog == v;
         }},
        {"AppendLogs",
         [](TPublishing& o) {
             auto v = Changed(o.AppendLogs);
             o.SetAppendLogs(v);
             return o.AppendLogs == v;
         }},
        {"EMailAddresses",
         [](TPublishing& o) {
             auto v = Changed(o.EMailAddresses);
             o.SetEMailAddresses(v);
             return o.EMailAddresses == v;
         }},
        {"EMailMessage",
         [](TPublishing& o) {
             auto v = Changed(o.EMailMessage);
             o.SetEMailMessage(v);
             return o.EMailMessage == v;
         }},
        {"EMailSendMode",
         [](TPublishing& o) {
             auto v = Changed(o.EMailSendMode);
             o.SetEMailSendMode(v);
             return o.EMailSendMode == v;
         }},
        {"EMailSubject",
         [](TPublishing& o) {
             auto v = Changed(o.EMailSubject);
             o.SetEMailSubject(v);
             return o.EMailSubject == v;
         }},
        {"ErrorsNumberToShowTerminateBtn",
         [](TPublishing& o) {
             auto v = Changed(o.ErrorsNumberToShowTerminateBtn);
             o.SetErrorsNumberToShowTerminateBtn(v);
             return o.ErrorsNumberToShowTerminateBtn == v;
         }},
        {"ExceptionsFilters",
         [](TPublishing& o) {
             auto v = Changed(o.ExceptionsFilters);
             o.SetExceptionsFilters(v);
             return o.ExceptionsFilters == v;
         }},
        {"ForegroundTab",
         [](TPublishing& o) {
             auto v = Changed(o.ForegroundTab);
             o.SetForegroundTab(v);
             return o.ForegroundTab == v;
         }},
        {"FreezeTimeout",
         [](TPublishing& o) {
             auto v = Changed(o.FreezeTimeout);
             o.SetFreezeTimeout(v);
             return o.FreezeTimeout == v;
         }},
        {"LogOptions",
         [](TPublishing& o) {
             auto v = Changed(o.LogOptions);
             o.SetLogOptions(v);
             return o.LogOptions == v;
         }},
        {"OutputPath",
         [](TPublishing& o) {
             auto v = Changed(o.OutputPath);
             o.SetOutputPath(v);
             return o.OutputPath == v;
         }},
        {"PostFailureBuildEvent",
         [](TPublishing& o) {
             auto v = Changed(o.PostFailureBuildEvent);
             o.SetPostFailureBuildEvent(v);
             return o.PostFailureBuildEvent == v;
         }},
        {"PostSuccessfulBuildEvent",
         [](TPublishing& o) {
             auto v = Changed(o.PostSuccessfulBuildEvent);
             o.SetPostSuccessfulBuildEvent(v);
             return o.PostSuccessfulBuildEvent == v;
         }},
        {"PreBuildEvent",
         [](TPublishing& o) {
             auto v = Changed(o.PreBuildEvent);
             o.SetPreBuildEvent(v);
             return o.PreBuildEvent == v;
         }},
        {"ProxyPassword",
         [](TPublishing& o) {
             auto v = Changed(o.ProxyPassword);
             o.SetProxyPassword(v);
             return o.ProxyPassword == v;
         }},
        {"ProxyPort",
         [](TPublishing& o) {
             auto v = Changed(o.ProxyPort);
             o.SetProxyPort(v);
             return o.ProxyPort == v;
         }},
        {"ProxyURL",
         [](TPublishing& o) {
             auto v = Changed(o.ProxyURL);
             o.SetProxyURL(v);
             return o.ProxyURL == v;
         }},
        {"ProxyUserID",
         [](TPublishing& o) {
             auto v = Changed(o.ProxyUserID);
             o.SetProxyUserID(v);
             return o.ProxyUserID == v;
         }},
        {"SaveLogFile",
         [](TPublishing& o) {
             auto v = Changed(o.SaveLogFile);
             o.SetSaveLogFile(v);
             return o.SaveLogFile == v;
         }},
        {"ShowOptions",
         [](TPublishing& o) {
             auto v = Changed(o.ShowOptions);
             o.SetShowOptions(v);
             return o.ShowOptions == v;
         }},
        {"SMTPFrom",
         [](TPublishing& o) {
             auto v = Changed(o.SMTPFrom);
             o.SetSMTPFrom(v);
             return o.SMTPFrom == v;
         }},
        {"SMTPHost",
         [](TPublishing& o) {
             auto v = Changed(o.SMTPHost);
             o.SetSMTPHost(v);
             return o.SMTPHost == v;
         }},
        {"SMTPPassword",
         [](TPublishing& o) {
             auto v = Changed(o.SMTPPassword);
             o.SetSMTPPassword(v);
             return o.SMTPPassword == v;
         }},
        {"SMTPPort",
         [](TPublishing& o) {
             auto v = Changed(o.SMTPPort);
             o.SetSMTPPort(v);
             return o.SMTPPort == v;
         }},
        {"SMTPUserID",
         [](TPublishing& o) {
             auto v = Changed(o.SMTPUserID);
             o.SetSMTPUserID(v);
             return o.SMTPUserID == v;
         }},
        {"TerminateBtnOperation",
         [](TPublishing& o) {
             auto v = Changed(o.TerminateBtnOperation);
             o.SetTerminateBtnOperation(v);
             return o.TerminateBtnOperation == v;
         }},
        {"TextsCollection",
         [](TPublishing& o) {
             auto v = Changed(o.TextsCollection);
             o.SetTextsCollection(v);
             return o.TextsCollection == v;
         }},
        {"WebSendMode",
         [](TPublishing& o) {
             auto v = Changed(o.WebSendMode);
             o.SetWebSendMode(v);
             return o.WebSendMode == v;
         }},
        {"WebURL",
         [](TPublishing& o) {
             auto v = Changed(o.WebURL);
             o.SetWebURL(v);
             return o.WebURL == v;
         }},
        {"WebPassword",
         [](TPublishing& o) {
             auto v = Changed(o.WebPassword);
             o.SetWebPassword(v);
             return o.WebPassword == v;
         }},
        {"WebPort",
         [](TPublishing& o) {
             auto v = Changed(o.WebPort);
             o.SetWebPort(v);
             return o.WebPort == v;
         }},
        {"WebUserID",
         [](TPublishing& o) {
             auto v = Changed(o.WebUserID);
             o.SetWebUserID(v);
             return o.WebUserID == v;
         }},
        {"ZipPassword",
         [](TPublishing& o) {
             auto v = Changed(o.ZipPassword);
             o.SetZipPassword(v);
             return o.ZipPassword == v;
         }},
        {"CommonSendOptions",
         [](TPublishing& o) {
             auto v = Changed(o.CommonSendOptions);
             o.SetCommonSendOptions(v);
             return o.CommonSendOptions == v;
         }},
        {"CompiledFileOptions",
         [](TPublishing& o) {
             auto v = Changed(o.CompiledFileOptions);
             o.SetCompiledFileOptions(v);
             return o.CompiledFileOptions == v;
         }},
        {"AttachedFiles",
         [](TPublishing& o) {
             auto v = Changed(o.AttachedFiles);
             o.SetAttachedFiles(v);
             return o.AttachedFiles == v;
         }},
        {"ExceptionDialogOptions",
         [](TPublishing& o) {
             auto v = Changed(o.ExceptionDialogOptions);
             o.SetExceptionDialogOptions(v);
             return o.ExceptionDialogOptions == v;
         }},
        {"ExceptionDialogType",
         [](TPublishing& o) {
             auto v = Changed(o.ExceptionDialogType);
             o.SetExceptionDialogType(v);
             return o.ExceptionDialogType == v;
         }},
        {"AutoCloseDialogSecs",
         [](TPublishing& o) {
             auto v = Changed(o.AutoCloseDialogSecs);
             o.SetAutoCloseDialogSecs(v);
             return o.AutoCloseDialogSecs == v;
         }},
        {"AutoCrashMinutes",
         [](TPublishing& o) {
             auto v = Changed(o.AutoCrashMinutes);
             o.SetAutoCrashMinutes(v);
             return o.AutoCrashMinutes == v;
         }},
        {"AutoCrashNumber",
         [](TPublishing& o) {
             auto v = Changed(o.AutoCrashNumber);
             o.SetAutoCrashNumber(v);
             return o.AutoCrashNumber == v;
         }},
        {"AutoCrashOperation",
         [](TPublishing& o) {
             auto v = Changed(o.AutoCrashOperation);
             o.SetAutoCrashOperation(v);
             return o.AutoCrashOperation == v;
         }},
        {"HTMLLayout",
         [](TPublishing& o) {
             auto v = Changed(o.HTMLLayout);
             o.SetHTMLLayout(v);
             return o.HTMLLayout == v;
         }},
        {"SupportURL",
         [](TPublishing& o) {
             auto v = Changed(o.SupportURL);
             o.SetSupportURL(v);
             return o.SupportURL == v;
         }},
        {"BehaviourOptions",
         [](TPublishing& o) {
             auto v = Changed(o.BehaviourOptions);
             o.SetBehaviourOptions(v);
             return o.BehaviourOptions == v;
         }},
        {"CallStackOptions",
         [](TPublishing& o) {
             auto v = Changed(o.CallStackOptions);
             o.SetCallStackOptions(v);
             return o.CallStackOptions == v;
         }},
        {"TrakerAssignTo",
         [](TPublishing& o) {
             auto v = Changed(o.TrakerAssignTo);
             o.SetTrakerAssignTo(v);
             return o.TrakerAssignTo == v;
         }},
        {"TrakerCategory",
         [](TPublishing& o) {
             auto v = Changed(o.TrakerCategory);
             o.SetTrakerCategory(v);
             return o.TrakerCategory == v;
         }},
        {"TrakerPassword",
         [](TPublishing& o) {
             auto v = Changed(o.TrakerPassword);
             o.SetTrakerPassword(v);
             return o.TrakerPassword == v;
         }},
        {"TrakerProject",
         [](TPublishing& o) {
             auto v = Changed(o.TrakerProject);
             o.SetTrakerProject(v);
             return o.TrakerProject == v;
         }},
        {"TrakerTrialID",
         [](TPublishing& o) {
             auto v = Changed(o.TrakerTrialID);
             o.SetTrakerTrialID(v);
             return o.TrakerTrialID == v;
         }},
        {"TrakerUserID",
         [](TPublishing& o) {
             auto v = Changed(o.TrakerUserID);
             o.SetTrakerUserID(v);
             return o.TrakerUserID == v;
         }},
        {"Active",
         [](TPublishing& o) {
             auto v = Changed(o.Active);
             o.SetActive(v);
             return o.Active == v;
         }},
    };
    for (const Case& c : cases) {
        TPublishing options;
        EXPECT_TRUE(c.set(options)) << c.field;
        EXPECT_EQ(options.stored, 1) << c.field;
    }
}

TEST(QzOptionsSetters, PublishingFollowsTheWriteHoldAndTheReportersModule)
{
    TPublishing options;
    options.SetErrorsNumberToSave(0);
    EXPECT_EQ(options.ErrorsNumberToSave, 1);
    options.SetCustomizedTexts(mtDialog_Caption, "Caption");
    EXPECT_EQ(options.GetCustomizedTexts(mtDialog_Caption), "Caption");
    EXPECT_EQ(options.stored, 2);

    // Held writes publish nothing until the last hold ends.
    options.DisableSharedDataWrite();
    options.DisableSharedDataWrite();
    options.SetSMTPPort(2525);
    options.EnableSharedDataWrite();
    options.SetSMTPHost("mail");
    EXPECT_EQ(options.stored, 2);
    options.EnableSharedDataWrite();
    options.SetWebPort(80);
    EXPECT_EQ(options.stored, 3);

    // Bulk changes publish once, and a copy does not take over a hold.
    TPublishing source;
    source.SetSupportURL("http://support");
    options.DisableSharedDataWrite();
    TPublishing copy = options;
    copy.SetWebPort(81);
    EXPECT_EQ(copy.stored, 4);
    options.EnableSharedDataWrite();
    options.Assign(source);
    EXPECT_EQ(options.SupportURL, "http://support");
    EXPECT_EQ(options.stored, 4);
    options.SetToDefaultOptions();
    EXPECT_EQ(options.stored, 5);
    const std::vector<std::uint8_t> stream = source.SaveToStream();
    options.LoadFromStream(stream.data(), stream.size(), QuenzelLogCurrentVersion);
    EXPECT_EQ(options.stored, 6);
    // A stream cut short raises, leaves the options and still releases the hold and publishes.
    EXPECT_THROW(options.LoadFromStream(stream.data(), 10, QuenzelLogCurrentVersion), EReadError);
    EXPECT_EQ(options.stored, 7);
    options.SetWebPort(82);
    EXPECT_EQ(options.stored, 8);

    // Options of another module publish nothing.
    struct TOther : TQuenzelModuleOptions {
        int stored = 0;
        void StoreSharedData() override { ++stored; }
    } other;
    other.SetWebPort(80);
    other.SetToDefaultOptions();
    EXPECT_EQ(other.stored, 0);
}

// Each change of the filter list publishes once, in the order the list then holds; a change at
// an index outside the list neither changes nor publishes anything.
TEST(QzOptionsSetters, FilterListChangesPublishLikeTheFields)
{
    TPublishing options;
    auto filter = [](const char* name) {
        TQuenzelExceptionFilter f;
        f.ExceptionClass = name;
        return f;
    };
    auto names = [&options] {
        std::string text;
        for (const TQuenzelExceptionFilter& f : options.ExceptionsFilters)
            text += f.ExceptionClass + " ";
        return text;
    };
    struct Step {
        std::function<void()> change;
        const char* list;
        int stored;
    } steps[] = {
        {[&] { options.AddFilter(filter("EAbort")); }, "EAbort ", 1},
        {[&] { options.AddFilter(filter("EOleError")); }, "EAbort EOleError ", 2},
        {[&] { options.InsertFilter(0, filter("EAccessViolation")); }, "EAccessViolation EAbort EOleError ",
         3},
        {[&] { options.InsertFilter(3, filter("EZeroDivide")); },
         "EAccessViolation EAbort EOleError EZeroDivide ", 4},
        {[&] { options.InsertFilter(9, filter("ENever")); }, "EAccessViolation EAbort EOleError EZeroDivide ",
         4},
        {[&] { options.DeleteFilter(1); }, "EAccessViolation EOleError EZeroDivide ", 5},
        {[&] { options.DeleteFilter(3); }, "EAccessViolation EOleError EZeroDivide ", 5},
        {[&] { options.ClearFilters(); }, "", 6},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(names(), step.list);
        EXPECT_EQ(options.stored, step.stored) << step.list;
    }
    // Held writes: one publication after the whole change.
    options.DisableSharedDataWrite();
    options.AddFilter(filter("EAbort"));
    options.AddFilter(filter("EOleError"));
    options.EnableSharedDataWrite();
    options.SaveToSharedData();
    EXPECT_EQ(options.stored, 7);
}
