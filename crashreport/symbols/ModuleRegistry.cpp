#include "symbols/ModuleRegistry.h"

#include "capture/InstructionLengths.h"
#include "capture/ThreadExceptionState.h"
#include "base/Qzconsts.h"
#include "system/Folders.h"
#include "symbols/ModuleFacts.h"
#include "streams/WholeFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace crashreport {

namespace {

// Bytes of code a routine's length is measured in at most.
constexpr std::uint64_t kMaxMeasuredRoutine = 0x10000;

constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE |
                            PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

std::string ModuleFileName(HMODULE module)
{
    char name[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(module, name, sizeof name);
    return n ? std::string(name, n) : std::string();
}

// The file's last 4 bytes are a valid magic (data may be appended).
bool FileEndsWithQzMagic(const std::string& name)
{
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() < 8)
        return false;
    in.seekg(-4, std::ios::end);
    std::uint8_t magic[4] = {};
    if (!in.read(reinterpret_cast<char*>(magic), 4))
        return false;
    return IsValidQzMagic(magic[0] | (magic[1] << 8) | (magic[2] << 16) | (std::uint32_t(magic[3]) << 24));
}

} // namespace

HMODULE ModuleOf(std::uint64_t address)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(address)), &module))
        return nullptr;
    return module;
}

bool TQzProcessMemory::IsReadable(std::uint64_t address, std::size_t size) const
{
    if (size == 0)
        return true;
    std::uint64_t end = address + size;
    if (end < address || end - 1 > std::uint64_t(UINTPTR_MAX))
        return false;
    for (std::uint64_t at = address; at < end;) {
        MEMORY_BASIC_INFORMATION info;
        if (!VirtualQuery(reinterpret_cast<void*>(static_cast<std::uintptr_t>(at)), &info, sizeof info))
            return false;
        if (info.State != MEM_COMMIT || !(info.Protect & kReadable) ||
            (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)))
            return false;
        at = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

bool TQzProcessMemory::Read(std::uint64_t address, void* buffer, std::size_t size) const
{
    if (!IsReadable(address, size))
        return false;
    std::memcpy(buffer, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)), size);
    return true;
}

QzArch ProcessArch()
{
    return sizeof(void*) == 8 ? QzArch::x86_64 : QzArch::i686;
}

bool QzResource(HMODULE module, const std::uint8_t*& data, std::size_t& size)
{
    HRSRC resource = FindResourceW(module, L"QZLDATA", MAKEINTRESOURCEW(10));
    if (!resource)
        return false;
    HGLOBAL loaded = LoadResource(module, resource);
    DWORD bytes = SizeofResource(module, resource);
    const void* locked = loaded ? LockResource(loaded) : nullptr;
    if (!locked || bytes == 0)
        return false;
    data = static_cast<const std::uint8_t*>(locked);
    size = bytes;
    return true;
}

TQuenzelFunctionsList ReadExports(HMODULE module, const IQzMemory& memory)
{
    TQuenzelFunctionsList list;
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    IMAGE_DOS_HEADER dos;
    if (!module || !memory.Read(base, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE)
        return list;
    IMAGE_NT_HEADERS nt;
    if (!memory.Read(base + dos.e_lfanew, &nt, sizeof nt) || nt.Signature != IMAGE_NT_SIGNATURE)
        return list;
    const IMAGE_DATA_DIRECTORY& dir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    IMAGE_EXPORT_DIRECTORY exports;
    if (!dir.VirtualAddress || !memory.Read(base + dir.VirtualAddress, &exports, sizeof exports))
        return list;
    const std::uint64_t codeFirst = base + nt.OptionalHeader.BaseOfCode;
    const std::uint64_t codeEnd = codeFirst + nt.OptionalHeader.SizeOfCode;
    DWORD n = std::min(exports.NumberOfFunctions, exports.NumberOfNames);
    for (DWORD i = 0; i < n; ++i) {
        DWORD nameRva;
        WORD ordinal;
        DWORD functionRva;
        if (!memory.Read(base + exports.AddressOfNames + 4 * i, &nameRva, 4) ||
            !memory.Read(base + exports.AddressOfNameOrdinals + 2 * i, &ordinal, 2) ||
            ordinal >= exports.NumberOfFunctions ||
            !memory.Read(base + exports.AddressOfFunctions + 4 * ordinal, &functionRva, 4))
            continue;
        char name[257] = {};
        std::size_t length = 0;
        while (length < 256 && memory.Read(base + nameRva + length, name + length, 1) && name[length])
            ++length;
        name[length] = 0;
        std::uint64_t address = base + functionRva;
        if (address >= base + dir.VirtualAddress && address < base + dir.VirtualAddress + dir.Size)
            continue; // forwarded
        list.push_back({name, address, 1});
    }
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Address < b.Address; });
    // An export in the code reaches as far as its routine measures, at most up to the next export
    // (a run of jump stubs has no return to end each one) and to the code's end.
    std::vector<std::uint8_t> code;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TQuenzelFunctionInfo& function = list[i];
        if (function.Address < codeFirst)
            continue;
        if (function.Address >= codeEnd) {
            function.Size = 0;
            continue;
        }
        std::uint64_t end = codeEnd;
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (list[j].Address > function.Address) {
                end = std::min(end, list[j].Address);
                break;
            }
        }
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(end - function.Address, kMaxMeasuredRoutine));
        code.resize(length);
        function.Size = memory.Read(function.Address, code.data(), length)
                            ? static_cast<std::uint32_t>(GetFunctionSize(code, length))
                            : 0;
    }
    return list;
}

TQuenzelModuleInfo* TQzModuleRegistry::LookupModule(HMODULE module)
{
    if (!module)
        return nullptr;
    auto found = std::find_if(modules_.begin(), modules_.end(),
                              [module](const auto& m) { return m->Handle == module; });
    if (found != modules_.end()) {
        if ((*found)->ModuleType != mtUnknown || enumerating_)
            return found->get();
        modules_.erase(found);
    }
    std::string name = ModuleFileName(module);
    if (name.empty())
        return nullptr;
    auto info = std::make_unique<TQuenzelModuleInfo>();
    info->Handle = module;
    info->Name = name;
    info->LastModified = GetModifiedDate(name);
    TQzVersionFacts facts = ReadVersionFacts(name);
    info->Description = std::move(facts.description);
    info->Version = std::move(facts.version);
    info->Size = FileSizeOf(name);
    if (!enumerating_) {
        if (module != GetModuleHandleW(nullptr))
            info->Functions = ReadExports(module, memory_);
        info->ModuleType = ClassifyModule(module);
    }
    info->Options = MakeOptions ? MakeOptions(module, name) : std::make_unique<TQuenzelModuleOptions>(name);
    info->Options->ModuleHandle = reinterpret_cast<std::uintptr_t>(module);
    LoadModuleData(*info);
    modules_.push_back(std::move(info));
    return modules_.back().get();
}

TQzPasswordBuffer::TQzPasswordBuffer(const std::string& text)
{
    Put(text, 255);
}

void TQzPasswordBuffer::Put(const std::string& text, int maxLength)
{
    const std::size_t length =
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::clamp(maxLength, 0, 255)));
    bytes[0] = static_cast<unsigned char>(length);
    std::memcpy(bytes + 1, text.data(), length);
}

std::string AskModuleForPassword(HMODULE module, const std::string& current,
                                 const QuenzelLogEventRecord* report)
{
    using TAskEx = void (*)(const QuenzelLogEventRecord* record, unsigned char* password, int maxLength);
    using TAsk = void (*)(unsigned char* password, int maxLength);
    TQzPasswordBuffer buffer(current);
    if (auto askEx = reinterpret_cast<TAskEx>(
            reinterpret_cast<void*>(GetProcAddress(module, "QuenzelLog_PasswordRequestEventEx")))) {
        askEx(report, buffer.bytes, 255);
    } else if (auto ask = reinterpret_cast<TAsk>(
                   reinterpret_cast<void*>(GetProcAddress(module, "QuenzelLog_PasswordRequestEvent")))) {
        ask(buffer.bytes, 255);
    }
    return buffer.Text();
}

void TQzModuleRegistry::CheckPassword(TQuenzelModuleInfo& info)
{
    const TQzPasswordQuestion& question = PasswordQuestion;
    info.Password.clear();
    QuenzelLogEventRecord view{};
    const QuenzelLogEventRecord* report = nullptr;
    try {
        if (question.currentReport && question.currentReport(view))
            report = &view;
    } catch (...) {
    }
    // A question must not end the loading: a failing one leaves the password as it was.
    auto ask = [&](const TQzPasswordQuestion::TAsk& asker) {
        if (!asker)
            return;
        try {
            info.Password = asker(info.Handle, info.Password, report);
        } catch (...) {
        }
        info.PasswordValid = CheckQzPassword(info.Data, info.Password, info.Cipher);
    };
    info.PasswordValid = CheckQzPassword(info.Data, info.Password, info.Cipher);
    ask(question.askModule);
    if (!info.PasswordValid && info.Handle != question.self)
        ask(question.askHandlers);
}

void TQzModuleRegistry::LoadModuleData(TQuenzelModuleInfo& info)
{
    const std::uint8_t* data;
    std::size_t size;
    if (QzResource(info.Handle, data, size)) {
        info.HasData = LoadQzResourceData(data, size, enumerating_, info.Data, *info.Options);
        if (info.HasData && !enumerating_)
            CheckPassword(info);
    } else if (FileEndsWithQzMagic(info.Name)) {
        const std::vector<std::uint8_t> file =
            ReadWholeFileBytes(info.Name).value_or(std::vector<std::uint8_t>());
        info.HasData = LoadQzAppendedData(file.data(), file.size(), enumerating_, info.Data, *info.Options);
    }
    if (!info.HasData)
        info.Data.dataVersion = QuenzelLogCurrentVersion;
}

TQuenzelDebugInfo TQzModuleRegistry::LookupAddress(std::uint64_t address, bool fullLookup)
{
    TQuenzelDebugInfo record;
    record.address = address;
    TQuenzelModuleInfo* module = LookupModule(ModuleOf(address));
    if (!module)
        return record;
    record.detail = ddModule;
    record.moduleHandle = reinterpret_cast<std::uintptr_t>(module->Handle);
    record.moduleName = module->Name;
    if (!fullLookup)
        return record;
    if (module->HasData && !module->Data.debugInfo.empty()) {
        TQzNameCoding coding{module->Data.dataVersion, module->PasswordValid ? &module->Cipher : nullptr};
        TQzDebugLocation where;
        const std::uint64_t codeBase = record.moduleHandle + 0x1000;
        CodeReader code = [this](std::uint64_t at, void* buffer, std::size_t size) {
            return memory_.Read(at, buffer, size);
        };
        if (FindDebugLocation(module->Data.debugInfo.data(), module->Data.debugInfo.size(), coding, codeBase,
                              address, code, where)) {
            record.detail = ddSourceCode;
            record.unitName = where.unitName;
            record.className = where.className;
            record.procedureName = where.procedureName;
            record.line = where.line;
            record.procedureLine = where.procedureLine;
            ReduceReporterUnit(record, ShowQuenzelLogUnits);
            return record;
        }
    }
    {
        // The secondary reader, also for a module whose own data has no entry here.
        TQzSourceLocation where;
        if (const IQzDebugSource* source = SecondarySource(*module);
            source && source->Locate(address - record.moduleHandle, where) &&
            ApplySourceLocation(where, record)) {
            ReduceReporterUnit(record, ShowQuenzelLogUnits);
            return record;
        }
    }
    if (int index = FindExport(module->Functions, address); index >= 0)
        ParseExportName(module->Functions[index].Name, record);
    return record;
}

const IQzDebugSource* TQzModuleRegistry::SecondarySource(TQuenzelModuleInfo& module)
{
    if (!module.DebugSourceRead) {
        module.DebugSourceRead = true;
        auto map = std::make_unique<TQzMapReader>();
        if (map->LoadFile(MapFileOf(module.Name)))
            module.DebugSource = std::move(map);
        else
            module.DebugSourceError = map->Error();
    }
    return module.DebugSource.get();
}

namespace {

std::uint64_t StackTop()
{
    return CurrentStackTop() - sizeof(void*);
}

TQuenzelStackList Walk(TQzModuleRegistry& registry, TQzWalkParams params)
{
    TQzProcessMemory memory;
    TQuenzelStackList list;
    RawStackWalk(list, params, memory, ProcessArch(), [&registry](std::uint64_t address, bool full) {
        return registry.LookupAddress(address, full);
    });
    return list;
}

} // namespace

TQuenzelStackList GetCurrentCallStack(TQzModuleRegistry& registry)
{
    TQzWalkParams params;
    params.stackStart = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    params.stackEnd = StackTop();
    params.threadId = GetCurrentThreadId();
    return Walk(registry, params);
}

TQuenzelStackList GetCallStackByLevels(TQzModuleRegistry& registry, const TQuenzelModuleOptions& options,
                                       int firstLevel, int levels)
{
    TQzWalkParams params;
    params.stackStart = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    params.stackEnd = StackTop();
    params.threadId = GetCurrentThreadId();
    params.addCallee = false;
    params.skipCount = firstLevel;
    params.maxCount = levels;
    if (firstLevel != -1 || levels != -1) {
        if (params.skipCount < 0)
            params.skipCount = 0;
        if (params.maxCount < 0)
            params.maxCount = INT32_MAX;
    }
    params.details = ShownDebugDetails(options.CallStackOptions);
    return Walk(registry, params);
}

bool GetCompilationDate(TQzModuleRegistry& registry, HMODULE module, bool localTime, double& date)
{
    TQuenzelModuleInfo* info = registry.LookupModule(module);
    if (!info)
        return false;
    date = info->Data.compiledDate;
    if (localTime) {
        TIME_ZONE_INFORMATION zone;
        DWORD kind = GetTimeZoneInformation(&zone);
        LONG bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
        date += std::lround(-bias / 60.0) / 24.0;
    }
    return true;
}

} // namespace crashreport

extern "C" BOOL WINAPI IsQuenzelLogModule(HMODULE module)
{
    using namespace crashreport;
    const std::uint8_t* data;
    std::size_t size;
    if (QzResource(module, data, size))
        return QzResourceVersion(data, size).has_value();
    const std::string name = ModuleFileName(module);
    return !name.empty() && FileEndsWithQzMagic(name);
}

extern "C" WORD WINAPI GetQuenzelLogModuleVersion(HMODULE module)
{
    using namespace crashreport;
    const std::uint8_t* data;
    std::size_t size;
    if (QzResource(module, data, size))
        return QzResourceVersion(data, size).value_or(0);
    char name[MAX_PATH * 2];
    DWORD n = GetModuleFileNameA(module, name, sizeof name);
    if (!n)
        return 0;
    const std::vector<std::uint8_t> file =
        ReadWholeFileBytes(std::string(name, n)).value_or(std::vector<std::uint8_t>());
    return QzAppendedVersion(file.data(), file.size()).value_or(0);
}
