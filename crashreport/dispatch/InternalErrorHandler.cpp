// The crash reporter's handler of its own failures.
#include "system/ProcessServices.h"

#include "base/ClassNames.h"
#include "base/Demangling.h"
#include "capture/ProcessMemory.h"
#include "system/Clock.h"
#include "report/FieldSource.h"
#include "report/FieldValues.h"
#include "system/Folders.h"
#include "delivery/MapiMail.h"
#include "symbols/ModuleRegistry.h"
#include "delivery/Qzsockets.h"
#include "symbols/StackScan.h"
#include "dispatch/ReporterState.h"
#include "capture/ThreadExceptionState.h"

#include <cxxabi.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace crashreport {

namespace {

constexpr char kVersionText[] = "6.0.10";
constexpr char kBuildTool[] = "GNU C++ " __VERSION__;

// The reporter's own units shown in full while the handler runs.
class TOwnUnitsShown {
public:
    explicit TOwnUnitsShown(TReporterState* state) : state_(state)
    {
        if (state_)
            state_->modules.ShowQuenzelLogUnits = true;
    }
    ~TOwnUnitsShown()
    {
        if (state_)
            state_->modules.ShowQuenzelLogUnits = false;
    }
    TOwnUnitsShown(const TOwnUnitsShown&) = delete;
    TOwnUnitsShown& operator=(const TOwnUnitsShown&) = delete;

private:
    TReporterState* state_;
};

// Module level only: the module's handle and file.
TQuenzelDebugInfo ModuleOnly(std::uint64_t address)
{
    TQuenzelDebugInfo info;
    info.address = address;
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(address)), &module) &&
        module) {
        info.detail = ddModule;
        info.moduleHandle = reinterpret_cast<std::uintptr_t>(module);
        info.moduleName = ModuleFileName(module);
    }
    return info;
}

QzAddressLookup Lookup(TReporterState* state, bool full)
{
    if (!state || !state->installed)
        return [](std::uint64_t address, bool) { return ModuleOnly(address); };
    return [state, full](std::uint64_t address, bool wanted) {
        return state->modules.LookupAddress(address, full && wanted);
    };
}

// The stack from the raise of the exception in flight (or from here) to the thread's top.
std::string CompactCallStack(TReporterState* state)
{
    std::uintptr_t from = CurrentExceptionState().raiseStackPointer;
    const std::uintptr_t here = CurrentStackPointer();
    const std::uintptr_t top = CurrentStackTop();
    if (from < CurrentStackLimit() || from >= top)
        from = here;
    TQzWalkParams walk;
    walk.stackStart = from;
    walk.stackEnd = top > from ? top - 1 : from;
    walk.threadId = 0;
    walk.runningThread = true;
    const TQzProcessMemory memory;
    const QzArch arch = sizeof(void*) == 8 ? QzArch::x86_64 : QzArch::i686;
    TQuenzelStackList list;
    try {
        RawStackWalk(list, walk, memory, arch, Lookup(state, true));
    } catch (...) {
        list.clear();
        RawStackWalk(list, walk, memory, arch, Lookup(state, false));
    }
    return CompactCallStackText(list);
}

std::string DumpText(const void* address)
{
    std::string dump;
    if (!address || !IsValidBlockAddr(address, 32))
        return dump;
    const auto* bytes = static_cast<const unsigned char*>(address);
    for (int i = 0; i < 32; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "$%02X ", bytes[i]);
        dump += text;
    }
    return dump;
}

} // namespace

bool InternalErrorSkipped()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return false;
    if (TypeInheritsFromName(*type, "EAbort"))
        return true;
    try {
        throw;
    } catch (const EQuenzelSocketError&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string InternalErrorText(const std::string& section, const void* address, const std::string& message)
{
    TReporterState* state = ReporterState();
    std::unique_ptr<TProcessingLock> lock;
    if (state && state->installed)
        lock = std::make_unique<TProcessingLock>(*state);
    // The exception in flight: its class, and its address when it is this thread's last throw.
    std::string className;
    const void* at = address;
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        className = TypeName(*type);
        const TThreadExceptionState& thread = CurrentExceptionState();
        if (thread.type && *thread.type == *type && thread.address)
            at = static_cast<const char*>(thread.address) - (thread.afterCall ? 5 : 0);
    }
    const auto addressValue = reinterpret_cast<std::uintptr_t>(at);
    TQuenzelDebugInfo where = Lookup(state, true)(addressValue, true);
    where.address = addressValue;
    const std::string lastClass = state ? state->report.lastReportedClass : std::string();
    const std::string os = TQzSystemFieldSource(TQzReportFacts{}).Value(itOSType);
    return "Version   : " + std::string(kVersionText) +
           "\r\nDate      : " + FormatReportDateTime(LocalNow(), GetGMT()) + "\r\nOS        : " + os +
           "\r\nRAD       : " + kBuildTool + "\r\nDump      : " + DumpText(at) +
           "\r\nSection   : " + section + "\r\nLastExcept: " + lastClass +
           "\r\nAddress   : " + OneAddressText(where) + "\r\nException : " + className +
           "\r\nMessage   : " + message + "\r\nCall Stack: " + CompactCallStack(state);
}

bool WriteInternalErrorLog(const std::string& text, std::string& fileName, const std::string& userFolder)
{
    const bool usable = userFolder.empty() ? GetWorkingFile(fileName, true, false)
                                           : GetWorkingFile(fileName, true, false, userFolder);
    if (!usable)
        return false;
    std::ofstream log(fileName, std::ios::binary | std::ios::trunc);
    log << text;
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        log << "\r\n";
    return static_cast<bool>(log);
}

void OfferInternalErrorMail(const std::string& message, const std::string& fileName)
{
    const UINT questionFlags = MB_YESNO | MB_ICONERROR | MB_TASKMODAL | MB_TOPMOST | MB_SERVICE_NOTIFICATION;
    const std::string question =
        "Error: '" + message +
        "'\r\n\r\nThis is an internal QuenzelLog bug.\r\nDo you want to send the bug "
        "information to QuenzelLog author?";
    if (MessageBoxA(nullptr, question.c_str(), "Probably internal bug", questionFlags) != IDYES)
        return;
    std::string subject = "QuenzelLog ";
    subject.append(kVersionText).append(" critical bug.");
    TMapiMail mail;
    mail.recipients = kReporterSupportAddress;
    mail.subject = subject;
    mail.body = subject;
    mail.files = {fileName};
    if (SendMAPIMail(mail) || SendMailtoMail(mail.recipients, subject, subject))
        return;
    const UINT noticeFlags = MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST | MB_SERVICE_NOTIFICATION;
    const std::string notice = "Cannot connect with your email client.\r\nSend manually the \"" + fileName +
                               "\" file to the " + kReporterSupportAddress +
                               " email address, after click on OK button to close this box.";
    MessageBoxA(nullptr, notice.c_str(), "Information", noticeFlags);
}

void InternalErrorHandler(const std::string& section, const void* address,
                          const std::string& message) noexcept
{
    TOwnUnitsShown shown(ReporterState());
    try {
        if (InternalErrorSkipped() || (!IntoIDE() && !DebuggerPresent()))
            return;
        OutputDebugStringA(
            InternalErrorLine(section, reinterpret_cast<std::uintptr_t>(address), message).c_str());
        std::string file = ModuleFileName(nullptr);
        const auto dot = file.find_last_of('.');
        const auto slash = file.find_last_of("\\/");
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            file.erase(dot);
        file += ".log";
        if (WriteInternalErrorLog(InternalErrorText(section, address, message), file))
            OfferInternalErrorMail(message, file);
    } catch (...) {
    }
}

} // namespace crashreport
