// WinInet loaded by name at run time, and its handles.
#pragma once

#include "support/WinHandles.h"

#include <windows.h>
#include <wininet.h>

#include <string>

namespace crashreport {

// The agent name of every internet handle.
inline constexpr const char* kAgent = "QuenzelLog";
// WinInet loaded by name; its entry points must all be there.
class TWinInet {
public:
    TWinInet()
    {
        Library.Reset(LoadLibraryA("wininet.dll"));
        if (!Library)
            return;
        static const char* const kNames[] = {"InternetOpenA",
                                             "InternetConnectA",
                                             "HttpOpenRequestA",
                                             "HttpAddRequestHeadersA",
                                             "HttpSendRequestA",
                                             "HttpSendRequestExA",
                                             "InternetWriteFile",
                                             "HttpEndRequestA",
                                             "HttpQueryInfoA",
                                             "InternetCloseHandle",
                                             "InternetQueryOptionA",
                                             "InternetSetOptionA",
                                             "FtpOpenFileA",
                                             "InternetGetLastResponseInfoA",
                                             "InternetOpenUrlA",
                                             "InternetReadFile",
                                             "InternetGetConnectedState"};
        for (const char* name : kNames)
            if (!GetProcAddress(Library.Get(), name)) {
                Library.Reset();
                return;
            }
        Bind(Open, "InternetOpenA");
        Bind(Connect, "InternetConnectA");
        Bind(OpenRequest, "HttpOpenRequestA");
        Bind(AddHeaders, "HttpAddRequestHeadersA");
        Bind(SendEx, "HttpSendRequestExA");
        Bind(Write, "InternetWriteFile");
        Bind(EndRequest, "HttpEndRequestA");
        Bind(QueryInfo, "HttpQueryInfoA");
        Bind(Close, "InternetCloseHandle");
        Bind(SetOption, "InternetSetOptionA");
        Bind(FtpOpen, "FtpOpenFileA");
        Bind(Send, "HttpSendRequestA");
        Bind(Read, "InternetReadFile");
        Bind(QueryOption, "InternetQueryOptionA");
        Bind(LastResponse, "InternetGetLastResponseInfoA");
        Bind(OpenUrl, "InternetOpenUrlA");
        Bind(ConnectedState, "InternetGetConnectedState");
    }
    TWinInet(const TWinInet&) = delete;
    TWinInet& operator=(const TWinInet&) = delete;
    explicit operator bool() const { return static_cast<bool>(Library); }

    decltype(&InternetOpenA) Open = nullptr;
    decltype(&InternetConnectA) Connect = nullptr;
    decltype(&HttpOpenRequestA) OpenRequest = nullptr;
    decltype(&HttpAddRequestHeadersA) AddHeaders = nullptr;
    decltype(&HttpSendRequestExA) SendEx = nullptr;
    decltype(&InternetWriteFile) Write = nullptr;
    decltype(&HttpEndRequestA) EndRequest = nullptr;
    decltype(&HttpQueryInfoA) QueryInfo = nullptr;
    decltype(&InternetCloseHandle) Close = nullptr;
    decltype(&InternetSetOptionA) SetOption = nullptr;
    decltype(&FtpOpenFileA) FtpOpen = nullptr;
    decltype(&HttpSendRequestA) Send = nullptr;
    decltype(&InternetReadFile) Read = nullptr;
    decltype(&InternetQueryOptionA) QueryOption = nullptr;
    decltype(&InternetGetLastResponseInfoA) LastResponse = nullptr;
    decltype(&InternetOpenUrlA) OpenUrl = nullptr;
    decltype(&InternetGetConnectedState) ConnectedState = nullptr;

private:
    template <class F>
    void Bind(F& function, const char* name)
    {
        function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Library.Get(), name)));
    }
    LibraryHandle Library;
};

// One WinInet handle, closed with the binding's InternetCloseHandle.
class TInternetHandle {
public:
    TInternetHandle(const TWinInet& api, HINTERNET handle) : Api(api), Handle(handle) {}
    ~TInternetHandle()
    {
        if (Handle)
            Api.Close(Handle);
    }
    TInternetHandle(const TInternetHandle&) = delete;
    TInternetHandle& operator=(const TInternetHandle&) = delete;
    HINTERNET Get() const { return Handle; }
    explicit operator bool() const { return Handle != nullptr; }

private:
    const TWinInet& Api;
    HINTERNET Handle;
};

// The server's last response text (at most 3000 characters), else the table text of the code,
// else the system's message for it.
std::string WinInetFailure(const TWinInet& api, unsigned long code);

// The system's last error of a failed call; never 0.
long LastWinInetFailure();

} // namespace crashreport
