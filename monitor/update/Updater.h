#pragma once

// TUpdater keeps the monitor up to date: it fetches the signed update
// description, picks the update for the running version, downloads and
// checks its files into the per-user updates folder and starts the outside
// copier "FileCopy.exe", which puts them in place once the monitor has ended.
// User-interface thread only: the HTTP requests dispatch window messages
// while they wait, so OnProgress and the rest of the program run meanwhile.

#include "http/HttpClient.h"
#include "update/UpdateDescription.h"
#include "support/WinHandles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TUpdater {
public:
    using TProgressEvent = std::function<void(TUpdater& sender, std::uint32_t position)>;

    // Sets UpdateFile to the updates folder plus "update.ini" (creating the
    // folder) and reads the trusted update key from the program's settings.
    TUpdater();
    TUpdater(const TUpdater&) = delete;
    TUpdater& operator=(const TUpdater&) = delete;

    std::string UpdateFile;     // where the fetched description is kept
    std::string CurrentVersion; // the running version; read from the version resource when empty
    std::string URL;            // the description: an http URL, or "file://" and a local path
    std::string ProxyServer;    // empty: no proxy
    std::string ProxyPort;
    // The key the description's signature must verify under: hexadecimal of
    // the uncompressed P-256 point. "MonSettings.ini" [Update] PublicKey of the
    // program folder, else the built-in key.
    std::string PublicKey;
    // The outside copier; empty: "FileCopy.exe" in the program folder.
    std::string CopierPath;
    TProgressEvent OnProgress; // after each received block, with Progress()
    // The longest a check, or all downloads of an update together, may take.
    DWORD TimeLimitMs = 30 * 60 * 1000;
    // The longest update description taken.
    static constexpr std::uint32_t kDescriptionLimit = 1024 * 1024;

    // Fetches and reads the description; true when files are pending.
    bool CheckUpdate();
    // Downloads and checks the pending "http" files and starts the copier when
    // it is needed; true when at least one file was downloaded. An update that
    // stopped after that (a later file, the copier) also sets LastError.
    bool DoUpdate();
    // Drops the pending files.
    void CancelUpdate();

    std::string GetCurrentVersion();
    std::string GetDescription(int index) const;
    int GetDescriptionCount() const { return static_cast<int>(description_.size()); }
    std::string GetUpdateFilename(int index) const;

    std::uint32_t Progress() const { return progress_; }
    const std::string& LatestVersion() const { return latestVersion_; }
    std::int32_t iFileSize() const { return fileSize_; }
    // An update file or entry asked for the copier and a restart.
    bool NeedRestart() const { return needRestart_; }
    // The copier was started (cleared again when the update stopped before it).
    bool CopierStarted() const { return copierStarted_; }
    // Why the last check or update gave up; empty when it did not.
    const std::string& LastError() const { return lastError_; }

    // The per-user folder that downloads go to, with a trailing backslash;
    // created when missing.
    static std::string GetUpdatesFolder();

private:
    void HttpCli1DocData(HttpClient& sender, const char* data, std::size_t length);
    void HttpClientDocEnd(HttpClient& sender);

    // Runs the HTTP request into the open output file within `timeLimitMs`, refusing a document
    // beyond `byteLimit` bytes with `tooLarge`; false on failure.
    bool RunRequest(const std::string& url, DWORD timeLimitMs, std::uint64_t byteLimit, std::string tooLarge);
    // Copies the "file://" source into UpdateFile.
    void FetchLocalDescription();
    // Checks the fetched description and appends its files; throws on refusal.
    void ReadDescription();
    // Downloads one entry through a temporary file and checks it before the tick count
    // `deadline`; false on failure.
    bool DownloadItem(const tItemUpdate& item, ULONGLONG deadline);
    std::string OverTimeText() const;
    bool HasPending() const { return pending_ && !pending_->empty(); }

    bool needRestart_ = false;
    bool copierStarted_ = false;
    std::optional<std::vector<tItemUpdate>> pending_;
    std::uint32_t progress_ = 0;
    std::uint64_t byteLimit_ = 0;
    std::string tooLarge_;
    std::vector<std::string> description_;
    std::string latestVersion_;
    std::int32_t fileSize_ = 0;
    FileHandle outputFile_;
    std::string lastError_;
    HttpClient HttpCli1;
};
