// The recognition of a WinCGI run: any bytes as the INI file its first argument names, with
// and without an output file argument. Only the output file named by the INI or the arguments
// may come back, and only when it exists.
#include "fuzz/FuzzDriver.h"
#include "delivery/WebErrorPage.h"

using namespace crashreport;

namespace {

// The INI file, and output files that exist.
class InputFiles : public IQzWebFiles {
public:
    explicit InputFiles(std::string ini) : ini_(std::move(ini)) {}
    bool Exists(const std::string& path) override
    {
        return path == "run.ini" || path.rfind("C:\\out", 0) == 0;
    }
    bool Read(const std::string& path, std::size_t limit, std::string& content) override
    {
        if (path != "run.ini" || ini_.size() > limit)
            return false;
        content = ini_;
        return true;
    }

private:
    std::string ini_;
};

} // namespace

std::vector<std::string> FuzzSeeds()
{
    return {
        "[CGI]\r\nRequest Method=GET\r\nExecutable Path=/cgi-bin/app.exe\r\n[System]\r\nOutput "
        "File=C:\\out\\1.out\r\n"
        "Content File=C:\\in\\1.inp\r\n",
        "[CGI]\nRequest Method=POST\n[System]\nOutput File=\n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    InputFiles files(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"run.ini"},
          std::vector<std::string>{"run.ini", "C:\\in\\1.inp", "C:\\out\\2.out"}}) {
        std::string output;
        if (IsWinCGI(false, arguments, files, output) && !files.Exists(output))
            FuzzFail("a WinCGI run recognised with an output file that does not exist");
    }
}
