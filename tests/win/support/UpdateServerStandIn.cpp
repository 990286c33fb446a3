#include "win/support/UpdateServerStandIn.h"

#include "win/support/TestFiles.h"

UpdateServerStandIn::UpdateServerStandIn() : state_(EnvironmentValue("SONVELO_UPDATE_SERVER"))
{
    if (state_.empty())
        return;
    const std::string port = ReadWholeFile(UnixToWinePath(state_ + "/port"));
    port_ = port.empty() ? 0 : std::stoi(port);
}

std::string UpdateServerStandIn::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

std::wstring UpdateServerStandIn::ServedFile(const std::string& path) const
{
    return UnixToWinePath(state_ + "/www/" + path);
}

std::string UpdateServerStandIn::RequestLog() const
{
    return ReadWholeFile(UnixToWinePath(state_ + "/requests.log"));
}
