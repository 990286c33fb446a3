#include "runtime/StackTrace.h"

#include "support/Demangle.h"

#include <windows.h>
#include <dbghelp.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <typeinfo>

namespace {

thread_local StackTrace gLastThrow;

std::string Demangle(const char* name)
{
    // MinGW's DWARF names come without the leading underscore of the C++ ABI on 32-bit.
    std::string mangled = name;
    if (mangled.rfind("Z", 0) == 0)
        mangled = "_" + mangled;
    return Demangled(mangled.c_str()).value_or(name);
}

std::string ModuleName(DWORD64 address)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(static_cast<DWORD_PTR>(address)), &module))
        return "?";
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    std::string name(path, length);
    return name.substr(name.find_last_of("\\/") + 1);
}

// The stack from the frame that `returnAddress` returns to on. Found by the
// address, not counted: where the walk starts differs by system (32-bit Wine
// starts one frame further up, at its caller's caller).
StackTrace StackFrom(const void* returnAddress)
{
    void* frames[62];
    const USHORT count = RtlCaptureStackBackTrace(0, 62, frames, nullptr);
    void** first = std::find(frames, frames + count, returnAddress);
    return StackTrace(first == frames + count ? frames : first, frames + count);
}

} // namespace

StackTrace CaptureStackTrace(unsigned skip)
{
    StackTrace frames = StackFrom(__builtin_return_address(0));
    frames.erase(frames.begin(), frames.begin() + std::min<std::size_t>(skip, frames.size()));
    return frames;
}

const StackTrace& LastThrowStackTrace()
{
    return gLastThrow;
}

std::vector<std::string> DescribeStackTrace(const StackTrace& frames)
{
    static std::mutex mutex; // DbgHelp is single-threaded
    std::lock_guard lock(mutex);
    const HANDLE process = GetCurrentProcess();
    static const bool initialised = [process] {
        SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_DEFERRED_LOADS);
        return SymInitialize(process, nullptr, TRUE) != FALSE;
    }();

    std::vector<std::string> lines;
    for (void* frame : frames) {
        // A return address belongs to the line after the call: look up the call itself.
        const DWORD64 address = reinterpret_cast<DWORD_PTR>(frame) - 1;
        char line[1024];
        std::snprintf(line, sizeof line, "%p %s", frame, ModuleName(address).c_str());
        std::string text = line;
        if (initialised) {
            alignas(SYMBOL_INFO) char buffer[sizeof(SYMBOL_INFO) + 512];
            auto* symbol = reinterpret_cast<SYMBOL_INFO*>(buffer);
            symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
            symbol->MaxNameLen = 511;
            DWORD64 displacement = 0;
            if (SymFromAddr(process, address, &displacement, symbol))
                text += " " + Demangle(symbol->Name);
            IMAGEHLP_LINE64 source{};
            source.SizeOfStruct = sizeof source;
            DWORD column = 0;
            if (SymGetLineFromAddr64(process, address, &column, &source) && source.FileName) {
                std::string file = source.FileName;
                text +=
                    " " + file.substr(file.find_last_of("\\/") + 1) + ":" + std::to_string(source.LineNumber);
            }
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

void RecordThrowStackTrace(const void* returnAddress)
{
    gLastThrow = StackFrom(returnAddress);
}
