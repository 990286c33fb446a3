// Uploads of the report's files through WinInet (loaded by name at run time): one multipart POST
// to a page, or files written into an FTP folder. Answers 0 or an error code with a response text.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

enum TConnectionType { ctConnection, ctConnected, ctSending };
using TUploadProgress = std::function<void(TConnectionType kind, std::uint64_t total, std::uint64_t done)>;

// A proxy of the uploads: "host:port"; an empty host (or a text beginning with ":") means none.
struct TUploadProxy {
    std::string Server, User, Password;
    bool UsesProxy() const { return !Server.empty() && Server[0] != ':'; }
};

// The status code as the error when it is not 200; 2147483647 when it cannot be read.
constexpr long kUnreadableStatus = 2147483647;

struct THttpUpload {
    std::string Host, Path, User, Password;
    int Port = 80;
    bool Ssl = false;
    std::vector<std::string> Files, FileNames; // paths, and the names they are sent under
    std::vector<std::string> Fields;           // "name=value" lines
};

// Basic credentials go only over SSL. Certificates are checked (no ignore flags).
long HTTPUploadFiles(const THttpUpload& upload, const TUploadProxy& proxy, const TUploadProgress& progress,
                     std::string& response);

struct TFtpUpload {
    std::string Host, Folder, User, Password;
    int Port = 21;
    bool Passive = false;
    std::vector<std::string> Files, FileNames;
};

// Each existing file as folder + "/" + its name (no "/" added to an empty folder or one ending in it).
long FTPUploadFiles(const TFtpUpload& upload, const TUploadProxy& proxy, const TUploadProgress& progress,
                    std::string& response);

// True when the system reports a modem, LAN or proxy connection to the internet.
bool CheckInternetConnection();

// The page at the URL, read whole (through the proxy when one is given); false when the URL
// could not be opened or the page is longer than kMaxAnswerBytes. Credentials inside an
// http:// URL are left out: they would travel in clear text.
bool GetHTMLPage(const std::string& url, std::string& page, const TUploadProxy& proxy = {});

// The remote name of an FTP upload.
std::string FtpRemoteName(const std::string& folder, const std::string& name);

// The server's last response text, else the table text, else the system's message for the code.
std::string WinInetFailureText(unsigned long code);

} // namespace crashreport
