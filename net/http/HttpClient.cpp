// HTTP GET over a TCP connection, optionally through a proxy.
#include "http/HttpClient.h"

#include "http/HttpResponseReader.h"
#include "http/HttpUrl.h"
#include "socket/Socket.h"
#include "support/FlagScope.h"

#include <algorithm>
#include <array>

void HttpClient::SetProxy(std::string host, std::string port)
{
    proxyHost_ = std::move(host);
    proxyPort_ = std::move(port);
}

void HttpClient::Get()
{
    // Messages dispatched while waiting may try to start another request.
    if (busy_)
        throw HttpError("HTTP request already running");
    const TFlagScope busy(busy_);
    status_ = 0;

    // Each step waits at most what is left of the whole request's time.
    const ULONGLONG deadline = totalTimeoutMs_ ? GetTickCount64() + totalTimeoutMs_ : 0;
    const auto overTime = [&] { return deadline && GetTickCount64() >= deadline; };
    const auto overTimeError = [&] {
        return HttpError("HTTP request for " + url_ + " took longer than " +
                             std::to_string((totalTimeoutMs_ + 999) / 1000) + " s",
                         status_);
    };
    const auto stepTimeout = [&]() -> DWORD {
        if (!deadline)
            return timeoutMs_;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            throw overTimeError();
        return static_cast<DWORD>(std::min<ULONGLONG>(timeoutMs_, deadline - now));
    };

    try {
        const HttpUrl url = ParseHttpUrl(url_);
        const bool viaProxy = !proxyHost_.empty();
        const std::string connectHost = viaProxy ? proxyHost_ : url.host;
        const std::uint16_t connectPort =
            viaProxy ? (proxyPort_.empty() ? 80 : ParsePortNumber(proxyPort_)) : url.port;

        TcpConnection connection(connectHost, connectPort, stepTimeout());
        connection.SendAll("GET " + (viaProxy ? url.AbsoluteTarget() : url.target) +
                               " HTTP/1.1\r\n"
                               "Host: " +
                               url.HostHeader() +
                               "\r\n"
                               "Accept: */*\r\n"
                               "User-Agent: Monitor\r\n"
                               "Connection: close\r\n"
                               "\r\n",
                           stepTimeout());

        HttpResponseReader reader({
            [this](int status) {
                status_ = status;
                if (status < 200 || status > 299)
                    throw HttpError(
                        "HTTP request for " + url_ + " failed with status " + std::to_string(status), status);
            },
            [this](const char* data, std::size_t length) {
                if (OnDocData)
                    OnDocData(*this, data, length);
            },
        });
        std::array<char, 16384> buffer;
        while (!reader.Complete()) {
            const std::size_t count = connection.Receive(buffer.data(), buffer.size(), stepTimeout());
            if (count == 0) {
                reader.FinishAtClose();
                break;
            }
            reader.Feed(buffer.data(), count);
        }
    } catch (const HttpError&) {
        throw;
    } catch (const std::exception& error) {
        if (overTime())
            throw overTimeError();
        throw HttpError("HTTP request for " + url_ + " failed: " + error.what(), status_);
    }

    if (OnDocEnd)
        OnDocEnd(*this);
}
