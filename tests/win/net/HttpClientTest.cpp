/*
 * Runs the HTTP client against a local update server and checks what it delivers, how it fails and
 * how it behaves while it waits. A test puts a file into a folder of its own, chooses the server's
 * behaviour through the query string and calls Get(), which blocks until the request is over. Body
 * blocks and the end notice arrive through callbacks during that call, and the fixture collects
 * and counts them. Failures come as HttpError, whose status is 0 when no reply was received.
 */
#include "http/HttpClient.h"
#include "runtime/MessageOnlyWindow.h"
#include "win/support/TestFiles.h"
#include "win/support/UpdateServerStandIn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <winsock2.h>

namespace {

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server.Port(), 0) << "update server stand-in not running";
        // Named after the running test, so that tests don't overwrite each other's files.
        folder =
            std::string("http-client/") + testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::filesystem::create_directories(std::filesystem::path(server.ServedFile(folder)));
        client.OnDocData = [this](HttpClient&, const char* data, std::size_t length) {
            body.append(data, length);
            ++dataEvents;
        };
        client.OnDocEnd = [this](HttpClient&) { ++endEvents; };
        client.SetTimeout(20000);
    }

    // Serves `size` bytes of a pattern under the name; returns them.
    std::string Serve(const std::string& name, std::size_t size)
    {
        std::string content(size, '\0');
        // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while
        // byte 256 is (1792 + 1) & 0xFF = 1. A lost or repeated block of 256 bytes therefore
        // shows.
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a request for it. Binary mode keeps line feed bytes in the pattern as they are.
        std::ofstream(std::filesystem::path(server.ServedFile(folder + name)), std::ios::binary) << content;
        return content;
    }

    UpdateServerStandIn server;
    std::string folder;
    HttpClient client;
    std::string body;
    int dataEvents = 0;
    int endEvents = 0;
};

TEST_F(HttpClientTest, DeliversLengthAndChunkedBodiesBlockByBlock)
{
    const std::string content = Serve("file.bin", 50000);
    for (const char* query : {"", "?chunked=1"}) {
        // The callbacks add to these for the whole test, so the second request needs them emptied.
        body.clear();
        dataEvents = endEvents = 0;
        client.SetUrl(server.Url(folder + "file.bin" + query));
        client.Get();
        EXPECT_EQ(client.StatusCode(), 200);
        // Compared as a bool, which keeps 50000 binary bytes out of a failure message.
        EXPECT_TRUE(body == content) << query << ": " << body.size() << " bytes";
        EXPECT_GT(dataEvents, 1) << query;
        EXPECT_EQ(endEvents, 1) << query;
    }
}

TEST_F(HttpClientTest, FailsOnEveryStatusOtherThanSuccessWithoutDeliveringTheBody)
{
    Serve("file.bin", 100);
    // A redirect counts as a failure like the others: the client reports the 302 and doesn't
    // follow it.
    for (const std::string& path :
         {folder + "missing.bin", folder + "file.bin?status=401", folder + "file.bin?status=407",
          folder + "file.bin?status=500", folder + "file.bin?status=302"}) {
        client.SetUrl(server.Url(path));
        try {
            client.Get();
            ADD_FAILURE() << path << " did not fail";
        } catch (const HttpError& error) {
            EXPECT_EQ(error.Status(), client.StatusCode()) << path;
            EXPECT_NE(error.Status(), 200) << path;
        }
    }
    // Counted over all five requests, so an error page from any of them would show here.
    EXPECT_EQ(dataEvents, 0);
    EXPECT_EQ(endEvents, 0);
}

TEST_F(HttpClientTest, FailsWhenTheBodyIsCutShort)
{
    Serve("file.bin", 20000);
    client.SetUrl(server.Url(folder + "file.bin?truncate=5000"));
    EXPECT_THROW(client.Get(), HttpError);
    // The bytes that did arrive were delivered before the failure was known. A receiver may treat
    // a body as whole only after OnDocEnd.
    EXPECT_EQ(body.size(), 5000u);
    EXPECT_EQ(endEvents, 0);
}

TEST_F(HttpClientTest, FailsWhenNothingListens)
{
    // A port that was just free on loopback.
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The port was bound but never listened on, and is free again now, so a connection to it finds
    // no listener.
    closesocket(probe);
    WSACleanup();

    client.SetUrl("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x");
    try {
        client.Get();
        ADD_FAILURE() << "no failure";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.Status(), 0);
        EXPECT_NE(std::string(error.what()).find("127.0.0.1"), std::string::npos) << error.what();
    }
}

TEST_F(HttpClientTest, RefusesUrlsItCannotFetch)
{
    for (const char* url : {"https://127.0.0.1/x", "http://127.0.0.1/a\r\nX: y"}) {
        // SetUrl() takes both addresses without complaint; the refusal comes from Get(). The line
        // break in the second one would otherwise add a header line to the request.
        client.SetUrl(url);
        EXPECT_THROW(client.Get(), HttpError) << url;
    }
}

TEST_F(HttpClientTest, GoesThroughTheProxyWithTheAbsoluteUrl)
{
    const std::string content = Serve("file.bin", 300);
    // Names under .invalid are reserved and don't resolve, so the file can only come by way of the
    // proxy.
    client.SetUrl("http://updates.invalid/" + folder + "file.bin");
    client.SetProxy("127.0.0.1", std::to_string(server.Port()));
    client.Get();
    EXPECT_TRUE(body == content);
    EXPECT_NE(server.RequestLog().find("http://updates.invalid/" + folder + "file.bin updates.invalid\n"),
              std::string::npos)
        << server.RequestLog();
}

// The request waits in a message loop of its own: a message posted before
// the request is handled while the server is still holding back its reply.
TEST_F(HttpClientTest, DispatchesWindowMessagesWhileWaiting)
{
    Serve("file.bin", 100);
    bool handled = false;
    TMessageOnlyWindow window(L"HttpClientTestWindow", [&handled](UINT message, WPARAM, LPARAM, LRESULT&) {
        handled = handled || message == WM_APP;
        return message == WM_APP;
    });

    bool handledBeforeData = false;
    // Takes the place of the fixture's handler and notes the state when the data arrives. Looking
    // at handled only after Get() would not show whether the message was dispatched during the
    // wait.
    client.OnDocData = [&](HttpClient&, const char*, std::size_t) { handledBeforeData = handled; };
    PostMessageW(window.Handle(), WM_APP, 0, 0);
    client.SetUrl(server.Url(folder + "file.bin?delay=300"));
    client.Get();
    EXPECT_TRUE(handledBeforeData);
}

// A quit message that arrives while waiting ends the request and is left for
// the program's own message loop.
TEST_F(HttpClientTest, GivesUpWhenTheProgramIsClosingAndKeepsTheQuitMessage)
{
    Serve("file.bin", 100);
    // Posted before the request, so the client meets it in its first wait, while the reply is held
    // back for 300 ms.
    PostQuitMessage(7);
    client.SetUrl(server.Url(folder + "file.bin?delay=300"));
    try {
        client.Get();
        ADD_FAILURE() << "no failure";
    } catch (const HttpError& error) {
        EXPECT_NE(std::string(error.what()).find("closing"), std::string::npos) << error.what();
    }
    EXPECT_EQ(dataEvents, 0);
    MSG message;
    // The exit code 7 must have survived. Removing the message also keeps it from ending the
    // message loops of later tests on this thread.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

} // namespace
