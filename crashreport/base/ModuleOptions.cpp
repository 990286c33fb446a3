/*
 * Holds the behaviour of a module's options: resetting them, storing them as a binary stream,
 * reading that stream back from current and older data versions, exchanging the texts with an INI
 * file, and naming the log file. The stream has no field tags, so SaveToStream and LoadFromStream
 * must agree on order and width, and the version number alone tells the loader which fields are
 * present. Loading fills a working copy and replaces the options at the end. Changes to the filter
 * list, like the bulk operations, finish in SaveToSharedData, which decides whether they are
 * published.
 */
#include "base/ModuleOptions.h"

#include "support/AsciiCase.h"
#include "base/LittleEndian.h"
#include "base/Qzconsts.h"
#include "base/FileNames.h"

#include <algorithm>
#include <cctype>

namespace crashreport {

namespace {

constexpr char kTextsSection[] = "Exception Log";

// Data versions at which the stream's layout changed.
constexpr int kV6000 = 6000;

// Reads a signed 32-bit length and then that many bytes. A zero or negative length gives an empty
// text and consumes only the length itself; one larger than the rest of the stream raises
// EReadError in Bytes.
std::string ReadScrambled(QzByteReader& in)
{
    std::int32_t n = in.I32();
    if (n <= 0)
        return {};
    std::string s = in.Bytes(static_cast<std::uint32_t>(n));
    // XOR with the same byte undoes itself, so this is the same step as in WriteScrambled.
    for (char& ch : s)
        ch = static_cast<char>(ch ^ ScrambleByte);
    return s;
}

// Takes the text by value because it may shorten it: "a" CR LF is stored as "a", while "a" CR LF
// "b" CR LF is stored whole. The size test is needed: for a one-character text, size() - 2 wraps
// to npos, which equals a failed find and would lead to a huge resize. The reader does not put a
// dropped line end back.
void WriteScrambled(QzByteWriter& out, std::string s)
{
    // A final CR LF that is the text's first one is not stored.
    if (s.size() > 1 && s.find("\r\n") == s.size() - 2)
        s.resize(s.size() - 2);
    // Written after the trimming, so the length matches the bytes that follow.
    out.I32(static_cast<std::int32_t>(s.size()));
    for (char ch : s)
        out.U8(static_cast<std::uint8_t>(ch ^ ScrambleByte));
}

// Older ShowOptions: the stored bits as "0"/"1", runs of "1" inserted (1-based), the first 48 kept.
TShowOptions UpgradeShowOptions(std::uint64_t stored, int version)
{
    // The row is filled to its full length first, which keeps every insertion position below
    // inside the string.
    std::string row;
    for (int i = 0; i < kShowOptionCount; ++i)
        row += ((stored >> i) & 1) ? '1' : '0';
    struct Insertion {
        const char* ones;
        std::size_t at;
    };
    // Positions count in the row as already grown by the earlier insertions, so the entries must
    // stay in this order. Below 500, stored bits 0 to 3 keep their places, options 4 and 5 come
    // on, and stored bit 4 becomes option 6; the "1" at 10 then turns option 9 on and moves stored
    // bit 7 to option 10.
    static const Insertion kBelow500[] = {{"11", 5},    {"1", 10},      {"1111", 13},
                                          {"1111", 23}, {"111111", 31}, {"1111111", 42}};
    static const Insertion kBelow6000[] = {{"1", 6},    {"1", 10}, {"1111", 13}, {"1111", 23},
                                           {"111", 34}, {"1", 41}, {"1", 48}};
    if (version < 500)
        for (const Insertion& ins : kBelow500)
            row.insert(ins.at - 1, ins.ones);
    else
        for (const Insertion& ins : kBelow6000)
            row.insert(ins.at - 1, ins.ones);
    // Bits pushed past the last option by the insertions are dropped here.
    TShowOptions result;
    for (int i = 0; i < kShowOptionCount; ++i)
        if (row[i] == '1')
            result.Include(static_cast<TShowOption>(i));
    return result;
}

// Whether text `type` was stored by data version `version`.
bool TextStored(int type, int version)
{
    // Ranges include both ends.
    auto in = [type](std::initializer_list<std::pair<int, int>> ranges) {
        for (auto [first, last] : ranges)
            if (type >= first && type <= last)
                return true;
        return false;
    };
    // The tests add up: a version 410 stream lacks the texts of every test that covers 410. In
    // version 430, text 19 is stored but text 9 is not. A wrong answer for one text shifts the
    // reading of everything after it.
    if (version < 420 && type == 20)
        return false;
    if (version < 421 && type == 19)
        return false;
    if (version < 450 &&
        in({{9, 10}, {15, 16}, {22, 24}, {41, 41}, {47, 48}, {68, 68}, {81, 81}, {110, 157}}))
        return false;
    if (version < 500 && in({{25, 25}, {42, 42}, {72, 77}, {84, 91}, {98, 104}, {131, 131}, {144, 145}}))
        return false;
    if (version < kV6000 && in({{2, 2},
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
                                {146, 157}}))
        return false;
    // Texts 17 and 18 are absent only between 500 and 5999; older and newer streams both hold
    // them.
    if (version >= 500 && version < kV6000 && in({{17, 18}}))
        return false;
    return true;
}

} // namespace

// Returns the field names, not their values, in the fixed order of the table; an empty result
// means that no password is set.
std::vector<std::string> StoredPasswordFields(const TQuenzelModuleOptions& o)
{
    std::vector<std::string> fields;
    const std::pair<const char*, const std::string*> passwords[] = {{"SMTPPassword", &o.SMTPPassword},
                                                                    {"WebPassword", &o.WebPassword},
                                                                    {"ProxyPassword", &o.ProxyPassword},
                                                                    {"TrakerPassword", &o.TrakerPassword},
                                                                    {"ZipPassword", &o.ZipPassword}};
    for (const auto& [name, value] : passwords)
        if (!value->empty())
            fields.push_back(name);
    return fields;
}

const std::string& DefaultHTMLLayout()
{
    // Built on the first call and then shared; the reference stays valid until the program ends.
    static const std::string layout = "<html>\r\n"
                                      "  <head>\r\n"
                                      "  </head>\r\n"
                                      "  <body TopMargin=10 LeftMargin=10>\r\n"
                                      "    <table width=\"100%\" border=\"0\">\r\n"
                                      "      <tr>\r\n"
                                      "        <td nowrap>\r\n"
                                      "          <font face=\"Lucida Console, Courier\" size=\"2\">\r\n"
                                      "            <%HTML_TAG%>\r\n"
                                      "          </font>\r\n"
                                      "        </td>\r\n"
                                      "      </tr>\r\n"
                                      "    </table>\r\n"
                                      "  </body>\r\n"
                                      "</html>";
    return layout;
}

TQuenzelModuleOptions::TQuenzelModuleOptions(std::string moduleName) : ModuleName(std::move(moduleName))
{
    // Virtual calls made from a constructor reach this class's own versions, where HoldsReporter
    // is false, so constructing an object publishes nothing, even for a derived class.
    SetToDefaultOptions();
}

// Writes the fields directly instead of through the setters, so that one publication follows the
// whole reset. Active, ModuleName and ModuleHandle are left as they are.
void TQuenzelModuleOptions::SetToDefaultOptions()
{
    SMTPFrom = "crashreport@sonvelo.invalid";
    SMTPHost.clear();
    SMTPUserID.clear();
    SMTPPassword.clear();
    SMTPPort = 25;
    ProxyURL.clear();
    ProxyUserID.clear();
    ProxyPassword.clear();
    ProxyPort = 8080;
    TrakerUserID.clear();
    TrakerPassword.clear();
    TrakerAssignTo.clear();
    TrakerProject.clear();
    TrakerCategory.clear();
    TrakerTrialID.clear();
    ZipPassword.clear();
    PreBuildEvent.clear();
    PostSuccessfulBuildEvent.clear();
    PostFailureBuildEvent.clear();
    // Numbers given to the option sets are bit masks: 1 is bit 0, and 48 for LogOptions is bits 4
    // and 5.
    CompiledFileOptions = TCompiledFileOptions(1);
    TerminateBtnOperation = tbRestart;
    FreezeActivate = false;
    FreezeTimeout = 60;
    // Sets one bit for each option, so all are on. The 1 must be 64 bits wide, as the shift goes
    // past 32.
    ShowOptions = TShowOptions((std::uint64_t(1) << kShowOptionCount) - 1);
    ExceptionDialogType = edtMSClassic;
    ExceptionsFilters.clear();
    for (int i = 0; i < kMessageTypeCount; ++i)
        CustomizedTexts[i] = QzVals[i];
    TextsCollection = "English";
    ActivateLog = false;
    ActivateHandle = true;
    AppendLogs = false;
    SaveLogFile = true;
    LogOptions = TLogOptions(48);
    CommonSendOptions = TCommonSendOptions(81);
    ForegroundTab = ftGeneral;
    ErrorsNumberToSave = 32;
    ErrorsNumberToShowTerminateBtn = 3;
    OutputPath.clear();
    EMailAddresses.clear();
    EMailSubject.clear();
    EMailMessage.clear();
    EMailSendMode = esmNoSend;
    WebSendMode = wsmNoSend;
    AttachedFiles.clear();
    ExceptionDialogOptions = TExceptionDialogOptions(399);
    AutoCloseDialogSecs = 0;
    SupportURL.clear();
    HTMLLayout = DefaultHTMLLayout();
    AutoCrashOperation = tbRestart;
    AutoCrashNumber = 10;
    AutoCrashMinutes = 1;
    CallStackOptions = TCallStackOptions(15);
    BehaviourOptions = TBehaviourOptions(88);
    LeaksOptions = TLeaksOptions(30);
    WebURL.clear();
    WebUserID.clear();
    WebPassword.clear();
    WebPort = 0;
    SaveToSharedData();
}

void TQuenzelModuleOptions::SaveToSharedData()
{
    // Holds nest, and a call made during one is not remembered: whoever releases the last hold
    // must call this again, as the loader's hold does.
    if (writeHold_.count <= 0 && HoldsReporter())
        StoreSharedData();
}

void TQuenzelModuleOptions::Assign(const TQuenzelModuleOptions& source)
{
    // Assigning an object to itself changes nothing and publishes nothing.
    if (&source == this)
        return;
    // The assignment below overwrites all fields but the hold counter, so these three are kept
    // aside and put back before publishing. A hold on this object stays in force and still blocks
    // the publication.
    bool active = Active;
    std::string moduleName = ModuleName;
    std::uintptr_t moduleHandle = ModuleHandle;
    *this = source;
    Active = active;
    ModuleName = std::move(moduleName);
    ModuleHandle = moduleHandle;
    SaveToSharedData();
}

// Writes the current layout. A field added, moved or resized here needs the same change in
// LoadFromStream, under a new version if existing streams must stay readable. The build events,
// Active, ModuleName and ModuleHandle are left out.
std::vector<std::uint8_t> TQuenzelModuleOptions::SaveToStream() const
{
    QzByteWriter out;
    out.U8(ActivateLog);
    out.U8(ActivateHandle);
    out.Bits(LogOptions.bits, 1);
    out.U8(AppendLogs);
    out.U8(SaveLogFile);
    out.U8(ForegroundTab);
    out.U8(FreezeActivate);
    out.I32(FreezeTimeout);
    WriteScrambled(out, SMTPFrom);
    WriteScrambled(out, SMTPHost);
    out.U16(SMTPPort);
    WriteScrambled(out, SMTPUserID);
    WriteScrambled(out, SMTPPassword);
    out.U8(TerminateBtnOperation);
    out.I32(ErrorsNumberToSave);
    out.I32(ErrorsNumberToShowTerminateBtn);
    WriteScrambled(out, EMailAddresses);
    WriteScrambled(out, EMailSubject);
    out.U8(EMailSendMode);
    // Option sets have fixed widths; 6 bytes give room for 48 options.
    out.Bits(ShowOptions.bits, 6);
    WriteScrambled(out, OutputPath);
    out.U8(WebSendMode);
    WriteScrambled(out, WebURL);
    WriteScrambled(out, WebUserID);
    WriteScrambled(out, WebPassword);
    out.I32(WebPort);
    WriteScrambled(out, AttachedFiles);
    out.Bits(CommonSendOptions.bits, 2);
    out.Bits(ExceptionDialogOptions.bits, 2);
    out.I32(AutoCloseDialogSecs);
    WriteScrambled(out, SupportURL);
    WriteScrambled(out, HTMLLayout);
    out.Bits(CallStackOptions.bits, 1);
    out.Bits(BehaviourOptions.bits, 2);
    out.Bits(LeaksOptions.bits, 1);
    out.U8(AutoCrashOperation);
    out.I32(AutoCrashNumber);
    out.I32(AutoCrashMinutes);
    out.Bits(CompiledFileOptions.bits, 1);
    out.U8(ExceptionDialogType);
    WriteScrambled(out, ProxyURL);
    WriteScrambled(out, ProxyUserID);
    WriteScrambled(out, ProxyPassword);
    out.U16(ProxyPort);
    // The loader lists the same seven strings in the same order.
    for (const std::string* s : {&TrakerUserID, &TrakerPassword, &TrakerAssignTo, &TrakerProject,
                                 &TrakerCategory, &TrakerTrialID, &ZipPassword})
        WriteScrambled(out, *s);
    out.I32(static_cast<std::int32_t>(ExceptionsFilters.size()));
    for (const TQuenzelExceptionFilter& f : ExceptionsFilters) {
        out.U8(f.Active);
        WriteScrambled(out, f.ExceptionClass);
        WriteScrambled(out, f.ExceptionMessage);
        out.U8(f.ExceptionType);
        out.U8(f.DialogType);
        out.U8(f.HandlerType);
        out.U8(f.ActionType);
    }
    WriteScrambled(out, EMailMessage);
    // No count is written: the reader takes the number of texts from kMessageTypeCount and, for
    // older versions, from TextStored.
    for (const std::string& text : CustomizedTexts)
        WriteScrambled(out, text);
    WriteScrambled(out, TextsCollection);
    // Data() returns a reference, so without the move the whole buffer would be copied.
    return std::move(out.Data());
}

// Bytes left over after the stream are ignored, as the reader is dropped here.
void TQuenzelModuleOptions::LoadFromStream(const std::uint8_t* data, std::size_t size, int version)
{
    QzByteReader in(data, size);
    LoadFromStream(in, version);
}

// Walks the stream once in stored order, with each version test deciding whether a field is there
// to be read. A test that is wrong by one version misreads everything after it.
void TQuenzelModuleOptions::LoadFromStream(QzByteReader& in, int v)
{
    // Writes held for the whole load, released and published also when reading fails.
    struct THold {
        TQuenzelModuleOptions& options;
        explicit THold(TQuenzelModuleOptions& o) : options(o) { options.DisableSharedDataWrite(); }
        ~THold()
        {
            // Releases before saving, as SaveToSharedData does nothing while the hold is on. This
            // runs after the commit at the end, so a successful load publishes the new values, and
            // a failed one the old.
            options.EnableSharedDataWrite();
            options.SaveToSharedData();
        }
    } hold(*this);
    // Starting from the present values also means that a field the older version did not store
    // keeps what it had.
    TQuenzelModuleOptions o = *this; // committed only when the whole stream was read
    const bool old = v < kV6000;
    std::string antiFreezeMessage;

    o.ActivateLog = in.U8() != 0;
    o.ActivateHandle = in.U8() != 0;
    o.LogOptions = TLogOptions(in.U8());
    if (v < 500) {
        std::uint8_t showDialog = in.U8();
        // Below 450 the byte has the opposite sense: a stored 1 becomes 0 and selects edtNone. A
        // shown dialog leaves the present dialog type alone.
        if (v < 450)
            showDialog = showDialog == 0;
        if (showDialog == 0)
            o.ExceptionDialogType = edtNone;
    }
    o.AppendLogs = in.U8() != 0;
    // The list order is the order of the three bytes in the stream.
    if (v >= 450 && v < 500)
        for (TCommonSendOption member : {sndSendEntireLog, sndSendScreenshot, sndShowSendDialog})
            o.CommonSendOptions.Set(member, in.U8() != 0);
    if (v >= 401) {
        o.SaveLogFile = in.U8() != 0;
        std::uint8_t tab = in.U8();
        // Value 3 of the older numbering is 5 in the present one.
        if (old && tab == 3)
            tab = 5;
        o.ForegroundTab = static_cast<TForegroundType>(tab);
    }
    if (v >= 403 && v < 500)
        o.ExceptionDialogOptions.Set(edoUseQuenzelLogLookAndFeel, in.U8() != 0);
    if (v >= 420) {
        o.FreezeActivate = in.U8() != 0;
        o.FreezeTimeout = in.I32();
        // Before 422 the timeout was stored in units a thousand times smaller: 60000 becomes 60.
        if (v < 422)
            o.FreezeTimeout /= 1000;
        // Kept aside, because the texts are read much later and could overwrite it.
        if (old)
            antiFreezeMessage = ReadScrambled(in);
        if (v >= 450)
            o.SMTPFrom = ReadScrambled(in);
        o.SMTPHost = ReadScrambled(in);
    }
    if (v >= 450)
        o.SMTPPort = in.U16();
    if (v >= 421) {
        o.SMTPUserID = ReadScrambled(in);
        o.SMTPPassword = ReadScrambled(in);
        o.TerminateBtnOperation = static_cast<TTerminateBtnOperation>(in.U8());
    }
    // The order of the two tests matters: only older streams have this byte, so it must not be
    // read for current ones. A 0 overrides the operation read just above.
    if (old && in.U8() == 0)
        o.TerminateBtnOperation = tbNone;
    o.ErrorsNumberToSave = in.I32();
    o.ErrorsNumberToShowTerminateBtn = in.I32();
    o.EMailAddresses = ReadScrambled(in);
    o.EMailSubject = ReadScrambled(in);
    o.EMailSendMode = static_cast<TEmailSendMode>(in.U8());
    // Before 450 the stored mode only tells sending from not sending. The way of sending follows
    // from SMTPHost, which must therefore be settled by now: an empty host selects the mail
    // client.
    if (v < 450 && o.EMailSendMode != esmNoSend)
        o.EMailSendMode = o.SMTPHost.empty() ? esmEmailClient : esmSMTPClient;
    // The set grew from 4 to 5 to 6 bytes. The two shorter forms also number their options
    // differently, so they go through UpgradeShowOptions.
    if (v < 500)
        o.ShowOptions = UpgradeShowOptions(in.Bits(4), v);
    else if (old)
        o.ShowOptions = UpgradeShowOptions(in.Bits(5), v);
    else
        o.ShowOptions = TShowOptions(in.Bits(6));
    // One byte that has no field today; skipping it keeps the position right.
    if (v < 450)
        in.Skip(1);
    o.OutputPath = ReadScrambled(in);
    if (v >= 500) {
        o.WebSendMode = static_cast<TWebSendMode>(in.U8());
        o.WebURL = ReadScrambled(in);
        o.WebUserID = ReadScrambled(in);
        o.WebPassword = ReadScrambled(in);
        o.WebPort = in.I32();
        o.AttachedFiles = ReadScrambled(in);
        o.CommonSendOptions = TCommonSendOptions(in.Bits(2));
        // For older streams this option is off whatever the stored bits say.
        if (old)
            o.CommonSendOptions.Exclude(sndAddComputerNameInFileName);
        // One byte before version 6000, two from then on; BehaviourOptions below follows the same
        // rule.
        o.ExceptionDialogOptions = TExceptionDialogOptions(in.Bits(old ? 1 : 2));
        o.AutoCloseDialogSecs = in.I32();
        o.SupportURL = ReadScrambled(in);
        o.HTMLLayout = ReadScrambled(in);
        o.CallStackOptions = TCallStackOptions(in.U8());
        if (old)
            o.CallStackOptions.Include(csoDoNotStoreProcNames);
        o.BehaviourOptions = TBehaviourOptions(in.Bits(old ? 1 : 2));
        if (!old)
            o.LeaksOptions = TLeaksOptions(in.U8());
        o.AutoCrashOperation = static_cast<TTerminateBtnOperation>(in.U8());
        o.AutoCrashNumber = in.I32();
        o.AutoCrashMinutes = in.I32();
    }
    if (!old) {
        // Bit 1 is cleared whatever the stream holds: a stored 3 loads as 1.
        o.CompiledFileOptions = TCompiledFileOptions(in.U8() & ~2u);
        o.ExceptionDialogType = static_cast<TExceptionDialogType>(in.U8());
        o.ProxyURL = ReadScrambled(in);
        o.ProxyUserID = ReadScrambled(in);
        o.ProxyPassword = ReadScrambled(in);
        o.ProxyPort = in.U16();
        for (std::string* s : {&o.TrakerUserID, &o.TrakerPassword, &o.TrakerAssignTo, &o.TrakerProject,
                               &o.TrakerCategory, &o.TrakerTrialID, &o.ZipPassword})
            *s = ReadScrambled(in);
    }
    // The stream's filters replace the present ones instead of being added to them.
    o.ExceptionsFilters.clear();
    // A negative count runs the loop zero times and leaves the list empty.
    std::int32_t filterCount = in.I32();
    for (std::int32_t i = 0; i < filterCount; ++i) {
        // Each filter takes at least 8 bytes: a count no stream can back ends here.
        in.Need(8);
        TQuenzelExceptionFilter f;
        if (!old)
            f.Active = in.U8() != 0;
        f.ExceptionClass = ReadScrambled(in);
        f.ExceptionMessage = ReadScrambled(in);
        // Older filters store only the class and the message. They stay active, apply to unhandled
        // exceptions, and show a message box only if they have a message; handler and action keep
        // the defaults of the new filter.
        if (old) {
            f.ExceptionType = fetUnhandled;
            f.DialogType = f.ExceptionMessage.empty() ? fdtNone : fdtMessageBox;
        } else {
            f.ExceptionType = static_cast<TFilterExceptionType>(in.U8());
            f.DialogType = static_cast<TFilterDialogType>(in.U8());
            f.HandlerType = static_cast<TFilterHandlerType>(in.U8());
            f.ActionType = static_cast<TFilterActionType>(in.U8());
        }
        o.ExceptionsFilters.push_back(std::move(f));
    }
    o.EMailMessage = ReadScrambled(in);
    for (int type = 0; type < kMessageTypeCount; ++type) {
        // Older streams hold one extra text before number 68. It is read and dropped, even below
        // 450, where text 68 itself is not stored.
        if (old && type == 68)
            ReadScrambled(in);
        // A text that the version did not store keeps its present wording.
        if (TextStored(type, v))
            o.CustomizedTexts[type] = ReadScrambled(in);
    }
    if (!old)
        o.TextsCollection = ReadScrambled(in);
    // Set after the loop so that the message kept from the older field wins; an empty one changes
    // nothing.
    if (!antiFreezeMessage.empty())
        o.CustomizedTexts[mtException_AntiFreeze] = antiFreezeMessage;
    // The assignment below does not touch the hold counter, so the hold taken at the start is
    // still there for the destructor to release.
    o.Active = Active;
    o.ModuleName = ModuleName;
    o.ModuleHandle = ModuleHandle;
    *this = std::move(o);
}

// Only the result is expanded; the stored text keeps its variables, so a later call can give
// another result if env does.
std::string TQuenzelModuleOptions::GetCustomizedExpandedTexts(TMessageType type, const EnvLookup& env) const
{
    return ExpandEnvVars(CustomizedTexts[type], env);
}

// Each text goes under its name from QzMessageNames, so the file does not depend on the numbering
// of the texts. TextsCollection is set directly and nothing is published here.
void TQuenzelModuleOptions::SaveCustomizedTextsToFile(IQzIniStore& ini, const std::string& fileName)
{
    for (int type = 0; type < kMessageTypeCount; ++type)
        WriteRawStrings(ini, fileName, kTextsSection, QzMessageNames[type], CustomizedTexts[type]);
    TextsCollection = FileNameWithoutExtension(fileName);
}

// Replaces the texts in place, one by one, without the working copy that LoadFromStream uses.
// Publishing is left to the caller.
void TQuenzelModuleOptions::LoadCustomizedTextsFromFile(IQzIniStore& ini, const std::string& fileName)
{
    for (int type = 0; type < kMessageTypeCount; ++type)
        CustomizedTexts[type] =
            ReadRawStrings(ini, fileName, kTextsSection, QzMessageNames[type], CustomizedTexts[type]);
    TextsCollection = FileNameWithoutExtension(fileName);
}

std::string TQuenzelModuleOptions::OutputFile(const std::string& fileName, const OutputContext& context) const
{
    // An OutputPath ending in .qzf, in upper or lower case, names the file itself and fileName is
    // ignored. Any other value is a folder: "D:\Logs" with "C:\App\tool.qzf" gives
    // "D:\Logs\tool.qzf".
    if (AsciiLowerCase(ExtractFileExt(OutputPath)) == ".qzf")
        return OutputPath;
    std::string folder;
    if (!OutputPath.empty())
        folder = OutputPath;
    else if (context.ntSixOrLater)
        folder = context.userProfileFolder + "\\QuenzelLog";
    else
        folder = ExtractFilePath(fileName);
    // The empty test comes first because back() must not be called on an empty string.
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    return folder + ExtractFileName(fileName);
}

std::string TQuenzelModuleOptions::OutputLogFile(const std::string& moduleFileName,
                                                 const OutputContext& context) const
{
    // An empty argument stands for this module's own name.
    std::string name = moduleFileName.empty() ? ModuleName : moduleFileName;
    name = FileNameWithoutExtension(name) + ".qzf";
    std::string result = OutputFile(name, context);
    if (LogOptions.Has(loAddComputerNameInLogFileName)) {
        // The name is cut to 15 characters, and those that Windows forbids in file names become
        // "_": "PC:1" turns "app.qzf" into "app_PC_1.qzf". This also applies when OutputPath names
        // the file itself.
        std::string computer = context.computerName.substr(0, 15);
        for (char& ch : computer)
            if (std::string_view("\"*/:<>?\\|").find(ch) != std::string_view::npos)
                ch = '_';
        // Taken from the finished path, so the computer name lands before the extension even when
        // OutputPath supplied the whole name.
        std::string ext = ExtractFileExt(result);
        result = result.substr(0, result.size() - ext.size()) + "_" + computer + ext;
    }
    return result;
}

void TQuenzelModuleOptions::AddFilter(TQuenzelExceptionFilter filter)
{
    ExceptionsFilters.push_back(std::move(filter));
    SaveToSharedData();
}

void TQuenzelModuleOptions::InsertFilter(std::size_t index, TQuenzelExceptionFilter filter)
{
    // An index equal to the size appends; a larger one returns without publishing.
    if (index > ExceptionsFilters.size())
        return;
    ExceptionsFilters.insert(ExceptionsFilters.begin() + static_cast<std::ptrdiff_t>(index),
                             std::move(filter));
    SaveToSharedData();
}

void TQuenzelModuleOptions::DeleteFilter(std::size_t index)
{
    // Unlike in InsertFilter, the size itself is refused, since erasing at end() is undefined.
    if (index >= ExceptionsFilters.size())
        return;
    ExceptionsFilters.erase(ExceptionsFilters.begin() + static_cast<std::ptrdiff_t>(index));
    SaveToSharedData();
}

// Publishes even when the list was already empty.
void TQuenzelModuleOptions::ClearFilters()
{
    ExceptionsFilters.clear();
    SaveToSharedData();
}

} // namespace crashreport
