#pragma once

// A blocking HTTP/1.1 GET client. The request keeps dispatching the thread's
// window messages while it waits, so it is meant for the user-interface
// thread; the data and end events run on that thread, inside Get.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

// A failed request: connection failure, time-out, broken or truncated reply,
// or a reply status other than success (Status() tells which, 0 for none).
class HttpError : public std::runtime_error {
public:
    explicit HttpError(const std::string& message, int status = 0)
        : std::runtime_error(message), status_(status)
    {
    }
    int Status() const { return status_; }

private:
    int status_;
};

class HttpClient {
public:
    using DocDataEvent = std::function<void(HttpClient& sender, const char* data, std::size_t length)>;
    using DocEndEvent = std::function<void(HttpClient& sender)>;

    void SetUrl(std::string url) { url_ = std::move(url); }
    const std::string& Url() const { return url_; }
    // An empty host means no proxy; an empty port means 80.
    void SetProxy(std::string host, std::string port);
    // Longest wait for connecting and for each send or receive step.
    void SetTimeout(DWORD timeoutMs) { timeoutMs_ = timeoutMs; }
    // Longest time the whole request may take, however its steps go; 0: no limit.
    void SetTotalTimeout(DWORD timeoutMs) { totalTimeoutMs_ = timeoutMs; }

    // Called with each block of the document as it arrives.
    DocDataEvent OnDocData;
    // Called once the whole document has arrived.
    DocEndEvent OnDocEnd;

    // Fetches Url(). Only a success status (2xx) delivers a document: for any
    // other status no data event is raised and HttpError is thrown. Throws
    // HttpError for every failure, also for a body cut short.
    void Get();

    // Status of the last reply (0 before the first).
    int StatusCode() const { return status_; }

private:
    std::string url_;
    std::string proxyHost_;
    std::string proxyPort_;
    DWORD timeoutMs_ = 30000;
    DWORD totalTimeoutMs_ = 0;
    int status_ = 0;
    bool busy_ = false;
};
