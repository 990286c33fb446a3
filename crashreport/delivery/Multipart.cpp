#include "delivery/Multipart.h"

#include <cstdio>
#include <random>

namespace crashreport {

std::string MultipartBoundary(std::uint16_t first, std::uint16_t second, std::uint16_t third)
{
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, "%04X%04X%04X", first, second, third);
    return std::string(27, '-') + numbers;
}

std::string RandomMultipartBoundary()
{
    std::random_device random;
    auto next = [&] { return static_cast<std::uint16_t>(random() & 0xFFFF); };
    std::uint16_t a = next(), b = next(), c = next();
    return MultipartBoundary(a, b, c);
}

std::pair<std::string, std::string> FieldOfLine(const std::string& line)
{
    std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return {line, {}};
    return {line.substr(0, equals), line.substr(equals + 1)};
}

std::string UploadBody(const std::string& boundary, const std::vector<std::string>& fieldLines,
                       const std::vector<TUploadFile>& files)
{
    std::string body;
    for (const std::string& line : fieldLines) {
        auto [name, value] = FieldOfLine(line);
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\";\r\n\r\n" +
                value + "\r\n";
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].Content)
            continue;
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"qzl_upload_file_" +
                std::to_string(i) + "\"; filename=\"" + files[i].Name +
                "\";\r\nContent-Type: application/octet-stream\r\n\r\n" + *files[i].Content + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace crashreport
