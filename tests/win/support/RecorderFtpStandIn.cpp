#include "win/support/RecorderFtpStandIn.h"

#include "win/support/TestFiles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

} // namespace

RecorderFtpStandIn::RecorderFtpStandIn() : state_(EnvironmentValue("SONVELO_RECORDER_FTP"))
{
    if (state_.empty())
        return;
    std::istringstream listed(ReadWholeFile(UnixToWinePath(state_ + "/servers.txt")));
    std::string fault, address, folder;
    unsigned port = 0;
    while (listed >> fault >> address >> port >> folder)
        servers_.push_back(
            {fault, {address, static_cast<std::uint16_t>(port), UnixToWinePath(state_ + "/" + folder)}});
}

RecorderFtpServer RecorderFtpStandIn::Server(const std::string& fault) const
{
    for (const Listed& listed : servers_)
        if (listed.fault == fault)
            return listed.server;
    return {};
}

std::vector<RecorderFtpEvent> RecorderFtpStandIn::Log() const
{
    std::vector<RecorderFtpEvent> events;
    std::istringstream log(ReadWholeFile(UnixToWinePath(state_ + "/ftp.log")));
    std::string line;
    while (std::getline(log, line)) {
        const std::vector<std::string> fields = SplitTabs(line);
        if (fields.size() >= 5)
            events.push_back({fields[1], fields[2], fields[3], fields[4]});
    }
    return events;
}

std::vector<RecorderFtpEvent> RecorderFtpStandIn::Events(const RecorderFtpServer& server,
                                                         std::size_t from) const
{
    const std::vector<RecorderFtpEvent> all = Log();
    std::vector<RecorderFtpEvent> events;
    for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].server == server.Name())
            events.push_back(all[i]);
    return events;
}

std::vector<std::string> RecorderFtpStandIn::Commands(const RecorderFtpServer& server, std::size_t from) const
{
    std::vector<std::string> commands;
    for (const RecorderFtpEvent& event : Events(server, from))
        if (event.event == "command")
            commands.push_back(event.detail);
    return commands;
}

bool RecorderFtpStandIn::Faulted(const RecorderFtpServer& server, const std::string& detail,
                                 std::size_t from) const
{
    for (const RecorderFtpEvent& event : Events(server, from))
        if (event.event == "fault" && event.detail == detail)
            return true;
    return false;
}

std::string RecorderFtpStandIn::FullDiskFolder() const
{
    const std::wstring folder = UnixToWinePath(state_ + "/full-disk");
    return std::string(folder.begin(), folder.end()) + "\\";
}

void RecorderFtpStandIn::AppendChannel(const RecorderFtpServer& server, const std::string& file,
                                       const std::string& bytes)
{
    std::ofstream out(std::filesystem::path(server.folder + L"\\" + std::wstring(file.begin(), file.end())),
                      std::ios::binary | std::ios::app);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RecorderFtpStandIn::EndChannel(const RecorderFtpServer& server, const std::string& file)
{
    std::ofstream(
        std::filesystem::path(server.folder + L"\\" + std::wstring(file.begin(), file.end()) + L".end"));
}

void RecorderFtpStandIn::DropChannel(const RecorderFtpServer& server, const std::string& file)
{
    std::ofstream(
        std::filesystem::path(server.folder + L"\\" + std::wstring(file.begin(), file.end()) + L".drop"));
}

void RecorderFtpStandIn::RemoveChannel(const RecorderFtpServer& server, const std::string& file)
{
    const std::wstring path = server.folder + L"\\" + std::wstring(file.begin(), file.end());
    DeleteFileW(path.c_str());
    DeleteFileW((path + L".end").c_str());
    DeleteFileW((path + L".drop").c_str());
}

std::vector<std::string> Words(const std::vector<std::string>& commands)
{
    std::vector<std::string> words;
    for (const std::string& command : commands)
        words.push_back(command.substr(0, command.find(' ')));
    return words;
}

void ExpectSameBytes(const std::string& actual, const std::string& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected) << "the bytes differ";
}
