// A copy of the tests' password_module.dll (or password_module_ex.dll, stand-ins/PasswordModule.cpp)
// whose reporter data is locked with "s3cret" and names the code of PasswordModuleCode
// "Vault.Open" in "Secret.cpp", loaded from a folder of the test's.
#pragma once

#include "base/ModuleOptions.h"
#include "base/Qzencrypt.h"
#include "symbols/DebugInfo.h"
#include "symbols/Qzmoduledata.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class LockedModule {
public:
    LockedModule(const std::string& folder, const std::string& source)
    {
        char program[MAX_PATH];
        std::string from(program, GetModuleFileNameA(nullptr, program, MAX_PATH));
        from.erase(from.find_last_of('\\') + 1);
        const std::string copy = folder + "\\locked_module.dll";
        if (!CopyFileA((from + source).c_str(), copy.c_str(), FALSE))
            return;
        // Where the code lies, from a first load of the copy.
        HMODULE probe = LoadLibraryA(copy.c_str());
        if (!probe)
            return;
        const auto base = reinterpret_cast<std::uintptr_t>(probe);
        const auto offset = static_cast<std::uint32_t>(
            reinterpret_cast<std::uintptr_t>(GetProcAddress(probe, "PasswordModuleCode")) - base - 0x1000);
        FreeLibrary(probe);

        crashreport::TQzCipher cipher;
        cipher.InitKey("s3cret");
        crashreport::TQzUnit unit;
        unit.name = "Secret.cpp";
        unit.codeSize = 16;
        unit.rows = {{offset, 10, "Vault.Open"}, {offset + 8, 11, ""}};
        crashreport::TQuenzelModuleOptions options;
        const std::vector<std::uint8_t> data = crashreport::EncodeQzResourceData(
            options, crashreport::EncodeDebugInfo({unit}, cipher), 46369.75, "s3cret");
        HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
        if (!update)
            return;
        if (!UpdateResourceA(update, MAKEINTRESOURCEA(10) /* RT_RCDATA */, "QZLDATA",
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                             const_cast<std::uint8_t*>(data.data()), static_cast<DWORD>(data.size())) ||
            !EndUpdateResourceA(update, FALSE))
            return;
        module_ = LoadLibraryA(copy.c_str());
        if (!module_)
            return;
        auto find = [this](const char* name) {
            return reinterpret_cast<void*>(GetProcAddress(module_, name));
        };
        set_ = reinterpret_cast<void (*)(const char*)>(find("PasswordModuleSet"));
        asked_ = reinterpret_cast<int (*)()>(find("PasswordModuleAsked"));
        code_ = reinterpret_cast<std::uintptr_t>(find("PasswordModuleCode"));
        call_ = reinterpret_cast<int (*)(int (*)())>(find("PasswordModuleCall"));
        report_ = reinterpret_cast<const char* (*)()>(find("PasswordModuleReport"));
        place_ = reinterpret_cast<void (*)(unsigned*, const void**)>(find("PasswordModuleReportPlace"));
    }
    ~LockedModule()
    {
        if (module_)
            FreeLibrary(module_);
    }
    LockedModule(const LockedModule&) = delete;
    LockedModule& operator=(const LockedModule&) = delete;

    bool Ready() const { return module_ && set_ && asked_ && code_ && call_; }
    HMODULE Module() const { return module_; }
    void Answer(const char* password) const { set_(password); }
    int Asked() const { return asked_(); }
    std::uintptr_t Code() const { return code_; }
    // Runs the callback from inside the module; its answer.
    int Call(int (*callback)()) const { return call_(callback); }
    // The message of the report the module was last asked with ("(none)": without one); null
    // for the module that is asked without reports.
    const char* ReportMessage() const { return report_ ? report_() : nullptr; }
    // The thread and address of that report (0 and null without one); false for the module that
    // is asked without reports.
    bool ReportPlace(unsigned& thread, const void*& address) const
    {
        if (!place_)
            return false;
        place_(&thread, &address);
        return true;
    }

private:
    HMODULE module_ = nullptr;
    void (*set_)(const char*) = nullptr;
    int (*asked_)() = nullptr;
    std::uintptr_t code_ = 0;
    int (*call_)(int (*)()) = nullptr;
    const char* (*report_)() = nullptr;
    void (*place_)(unsigned*, const void**) = nullptr;
};
