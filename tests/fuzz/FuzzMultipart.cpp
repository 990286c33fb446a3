// The web delivery's form fields: any "name=value" lines from the settings taken apart and sent
// as a multipart body with a file, whose part and the closing boundary must be there.
#include "fuzz/FuzzDriver.h"
#include "delivery/Multipart.h"

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    return {
        "qzl_name=Monitor\nqzl_version=1.2.0.0\nempty=\nnovalue\n=only value\n",
        "a=b=c\r\n\r\n x = y \n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= size && lines.size() < 32;) {
        const std::size_t end = std::min(text.find('\n', start), size);
        lines.push_back(text.substr(start, end - start));
        FieldOfLine(lines.back());
        start = end + 1;
    }
    const std::string boundary = MultipartBoundary(0x1234, 0xABCD, 0x0F0F);
    const std::string body =
        UploadBody(boundary, lines, {{"report.zip", std::string("PK\x03\x04", 4)}, {"gone", {}}});
    if (body.find("qzl_upload_file_0") == std::string::npos)
        FuzzFail("the file's part is missing");
    if (body.rfind("--" + boundary + "--") == std::string::npos)
        FuzzFail("the closing boundary is missing");
}
