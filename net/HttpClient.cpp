// HTTP GET over a TCP connection, optionally through a proxy.
#include "HttpClient.h"

#include "HttpResponseReader.h"
#include "HttpUrl.h"
#include "Socket.h"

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
    busy_ = true;
    struct BusyReset {
        bool& flag;
        ~BusyReset() { flag = false; }
    } busyReset{busy_};
    status_ = 0;

    try {
        const HttpUrl url = ParseHttpUrl(url_);
        const bool viaProxy = !proxyHost_.empty();
        const std::string connectHost = viaProxy ? proxyHost_ : url.host;
        const std::uint16_t connectPort =
            viaProxy ? (proxyPort_.empty() ? 80 : ParsePortNumber(proxyPort_)) : url.port;

        TcpConnection connection(connectHost, connectPort, timeoutMs_);
        connection.SendAll("GET " + (viaProxy ? url.AbsoluteTarget() : url.target) +
                               " HTTP/1.1\r\n"
                               "Host: " +
                               url.HostHeader() +
                               "\r\n"
                               "Accept: */*\r\n"
                               "User-Agent: Monitor\r\n"
                               "Connection: close\r\n"
                               "\r\n",
                           timeoutMs_);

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
            const std::size_t count = connection.Receive(buffer.data(), buffer.size(), timeoutMs_);
            if (count == 0) {
                reader.FinishAtClose();
                break;
            }
            reader.Feed(buffer.data(), count);
        }
    } catch (const HttpError&) {
        throw;
    } catch (const std::exception& error) {
        throw HttpError("HTTP request for " + url_ + " failed: " + error.what(), status_);
    }

    if (OnDocEnd)
        OnDocEnd(*this);
}
