// The updater: signed description, checked downloads, the outside copier.
#include "update/Updater.h"

#include "support/AsciiCase.h"
#include "update/CopierCommandLine.h"
#include "streams/IniFile.h"
#include "streams/WholeFile.h"
#include "update/UpdateCrypto.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Hexadecimal of the uncompressed P-256 point that update descriptions are
// signed for unless the settings name another key.
constexpr char kBuiltInUpdateKey[] = "046ad4678e6f7632b360ec07f3fc7de5f143893175d5849f5125f00af1a3a4ea04"
                                     "0678fba6e3a3568e79d60de7913e3d54b92cbd107eadf68165f02bcc147f9711";

constexpr char kCopierName[] = "FileCopy.exe";
// Suffix of a download until it is complete and checked.
constexpr char kPartialSuffix[] = ".download";

std::string ProgramPath()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string ProgramFolder()
{
    const std::string path = ProgramPath();
    return path.substr(0, path.find_last_of("\\/") + 1);
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ErrorText(const std::string& what, const std::string& path)
{
    return what + " " + path + " (error " + std::to_string(GetLastError()) + ")";
}

// A description file: no more than a description may hold.
std::string ReadDescriptionFile(const std::string& path)
{
    WholeFileFault fault = WholeFileFault::None;
    std::optional<std::string> text = ReadWholeFile(path, TUpdater::kDescriptionLimit, &fault);
    if (text)
        return std::move(*text);
    if (fault == WholeFileFault::TooLarge)
        throw std::runtime_error("The update description is larger than " +
                                 std::to_string(TUpdater::kDescriptionLimit) + " bytes");
    throw std::runtime_error((fault == WholeFileFault::CannotOpen ? "Cannot open " : "Cannot read ") + path);
}

void WriteAll(HANDLE file, const char* data, std::size_t length, const std::string& what)
{
    while (length > 0) {
        DWORD written = 0;
        const DWORD block = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 20));
        if (!WriteFile(file, data, block, &written, nullptr) || written == 0)
            throw std::runtime_error(ErrorText("Cannot write", what));
        data += written;
        length -= written;
    }
}

std::int64_t FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

FileHandle CreateOutputFile(const std::string& path)
{
    return FileHandle(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

} // namespace

TUpdater::TUpdater()
{
    HttpCli1.OnDocData = [this](HttpClient& sender, const char* data, std::size_t length) {
        HttpCli1DocData(sender, data, length);
    };
    HttpCli1.OnDocEnd = [this](HttpClient& sender) { HttpClientDocEnd(sender); };
    UpdateFile = GetUpdatesFolder() + "update.ini";
    const IniFile settings(std::filesystem::path(ProgramFolder() + "MonSettings.ini"));
    PublicKey = settings.Document().ReadString("Update", "PublicKey", kBuiltInUpdateKey);
}

std::string TUpdater::GetUpdatesFolder()
{
    char appData[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)))
        return ProgramFolder();
    const std::string folder = std::string(appData) + "\\Tarnholm\\Updates";
    SHCreateDirectoryExA(nullptr, folder.c_str(), nullptr);
    return folder + "\\";
}

std::string TUpdater::GetCurrentVersion()
{
    if (!CurrentVersion.empty())
        return CurrentVersion;
    const std::string path = ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0)
        return CurrentVersion;
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data()))
        return CurrentVersion;
    WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < 2 * sizeof(WORD))
        return CurrentVersion;
    char query[64];
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04X%04X\\FileVersion", translation[0],
                  translation[1]);
    char* version = nullptr;
    if (VerQueryValueA(info.data(), query, reinterpret_cast<void**>(&version), &length) && length > 0)
        CurrentVersion.assign(version, strnlen(version, length));
    return CurrentVersion;
}

std::string TUpdater::GetDescription(int index) const
{
    return index >= 0 && index < GetDescriptionCount() ? description_[static_cast<std::size_t>(index)] : "";
}

std::string TUpdater::GetUpdateFilename(int index) const
{
    if (!pending_ || index < 0 || static_cast<std::size_t>(index) >= pending_->size())
        return "";
    return (*pending_)[static_cast<std::size_t>(index)].Target;
}

void TUpdater::CancelUpdate()
{
    pending_.reset();
}

void TUpdater::HttpCli1DocData(HttpClient&, const char* data, std::size_t length)
{
    // Nothing beyond the limit reaches the disk.
    if (std::uint64_t{progress_} + length > byteLimit_)
        throw HttpError(tooLarge_);
    if (outputFile_)
        WriteAll(outputFile_.Get(), data, length, "download");
    progress_ += static_cast<std::uint32_t>(length);
    if (OnProgress)
        OnProgress(*this, progress_);
}

void TUpdater::HttpClientDocEnd(HttpClient&)
{
    outputFile_.Reset();
}

bool TUpdater::RunRequest(const std::string& url, DWORD timeLimitMs, std::uint64_t byteLimit,
                          std::string tooLarge)
{
    HttpCli1.SetUrl(url);
    HttpCli1.SetProxy(ProxyServer, ProxyPort);
    HttpCli1.SetTotalTimeout(timeLimitMs);
    byteLimit_ = byteLimit;
    tooLarge_ = std::move(tooLarge);
    progress_ = 0;
    try {
        HttpCli1.Get();
        return true;
    } catch (const HttpError& error) {
        outputFile_.Reset();
        lastError_ = error.what();
        return false;
    }
}

void TUpdater::FetchLocalDescription()
{
    // "file://C:\path\mntr.ini": the path starts at the eighth character.
    std::string text;
    try {
        text = ReadDescriptionFile(URL.substr(7));
    } catch (const std::exception& error) {
        lastError_ = error.what();
        return;
    }
    const FileHandle file = CreateOutputFile(UpdateFile);
    if (!file) {
        lastError_ = ErrorText("Cannot create", UpdateFile);
        return;
    }
    WriteAll(file.Get(), text.data(), text.size(), UpdateFile);
}

bool TUpdater::CheckUpdate()
{
    lastError_.clear();
    try {
        if (URL.compare(0, 7, "file://") == 0)
            FetchLocalDescription();
        else {
            outputFile_ = CreateOutputFile(UpdateFile);
            if (!outputFile_)
                lastError_ = ErrorText("Cannot create", UpdateFile);
            else if (!RunRequest(URL, TimeLimitMs, kDescriptionLimit,
                                 "The update description is larger than " +
                                     std::to_string(kDescriptionLimit) + " bytes"))
                return false;
        }
        outputFile_.Reset();
        if (FileExists(UpdateFile))
            ReadDescription();
    } catch (const std::exception& error) {
        outputFile_.Reset();
        lastError_ = error.what();
    }
    return HasPending();
}

void TUpdater::ReadDescription()
{
    const std::string text = ReadDescriptionFile(UpdateFile);
    const SignedDescription signedDescription = SplitSignedDescription(text);
    const auto key = DecodeHex(PublicKey);
    if (!key || !VerifyEcdsaP256Sha256(*key, signedDescription.signedText, signedDescription.signature))
        throw UpdateDescriptionError("The update description's signature does not match the trusted key");

    UpdateCollection collection =
        CollectUpdate(IniDocument(signedDescription.signedText), GetCurrentVersion());
    latestVersion_ = collection.latestVersion;
    if (!collection.versionMatched)
        return;
    if (!pending_)
        pending_.emplace();
    for (tItemUpdate& item : collection.items)
        pending_->push_back(std::move(item));
    needRestart_ = needRestart_ || collection.needRestart;
    description_ = std::move(collection.description);
}

std::string TUpdater::OverTimeText() const
{
    return "The update's downloads took longer than " + std::to_string(TimeLimitMs / 1000) + " s";
}

bool TUpdater::DownloadItem(const tItemUpdate& item, ULONGLONG deadline)
{
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
        lastError_ = OverTimeText();
        return false;
    }
    // Nothing reaches the target's name before it is complete and checked.
    const std::string finalPath = item.Target + (item.UseTemp ? ".temp" : "");
    const std::string partialPath = finalPath + kPartialSuffix;
    outputFile_ = CreateOutputFile(partialPath);
    if (!outputFile_) {
        lastError_ = ErrorText("Cannot create", partialPath);
        return false;
    }
    bool complete = RunRequest(item.Source, static_cast<DWORD>(deadline - now),
                               static_cast<std::uint64_t>(std::max<std::int64_t>(item.Size, 0)),
                               "The download of " + item.Source + " is larger than its signed size of " +
                                   std::to_string(item.Size) + " bytes");
    outputFile_.Reset();
    if (!complete && GetTickCount64() >= deadline)
        lastError_ = OverTimeText();
    if (complete) {
        bool matches = false;
        try {
            matches = FileSize(partialPath) == item.Size && Sha256OfFile(partialPath) == item.Sha256;
        } catch (const std::exception& error) {
            lastError_ = error.what();
        }
        if (!matches) {
            lastError_ = "The download of " + item.Source + " does not match its size and SHA-256";
            complete = false;
        }
    }
    if (complete && !MoveFileExA(partialPath.c_str(), finalPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        lastError_ = ErrorText("Cannot move the download to", finalPath);
        complete = false;
    }
    if (!complete)
        DeleteFileA(partialPath.c_str());
    return complete;
}

bool TUpdater::DoUpdate()
{
    lastError_.clear();
    if (!pending_)
        return false;
    bool result = false;
    try {
        const std::string updatesFolder = GetUpdatesFolder();
        const std::string copierPath = CopierPath.empty() ? ProgramFolder() + kCopierName : CopierPath;
        std::vector<std::string> targets;
        const ULONGLONG deadline = GetTickCount64() + TimeLimitMs;
        for (tItemUpdate& item : *pending_) {
            const std::string protocol = item.Source.substr(0, item.Source.find(':'));
            const std::size_t mainDir = item.Target.find(kMainDirPrefix);
            if (mainDir != std::string::npos)
                item.Target.replace(mainDir, kMainDirPrefix.size(), updatesFolder);
            targets.push_back(item.Target);
            if (AsciiLowerCase(protocol) != "http")
                continue;
            fileSize_ = item.Size;
            if (!DownloadItem(item, deadline)) {
                copierStarted_ = false;
                return result;
            }
            result = true;
            if (item.UseTemp || needRestart_) {
                needRestart_ = true;
                copierStarted_ = true;
            }
        }
        if (copierStarted_) {
            const std::string parameters =
                BuildCopierCommandLine(GetCurrentProcessId(), ProgramPath(), targets);
            const auto started = reinterpret_cast<INT_PTR>(ShellExecuteA(
                nullptr, nullptr, copierPath.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
            if (started <= 32) {
                copierStarted_ = false;
                lastError_ = "Cannot start " + copierPath + " (error " + std::to_string(started) + ")";
            }
        }
    } catch (const std::exception& error) {
        outputFile_.Reset();
        copierStarted_ = false;
        lastError_ = error.what();
    }
    return result;
}
