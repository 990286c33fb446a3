// multipart/form-data bodies of the web delivery.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crashreport {

// 27 hyphens and three 16-bit numbers as four upper-case hexadecimal digits each.
std::string MultipartBoundary(std::uint16_t first, std::uint16_t second, std::uint16_t third);
std::string RandomMultipartBoundary();

// Name and value of a "name=value" line (the value empty without "=").
std::pair<std::string, std::string> FieldOfLine(const std::string& line);

struct TUploadFile {
    std::string Name;                   // the name it is sent under
    std::optional<std::string> Content; // none when the file does not exist
};

// The field parts, then a part "qzl_upload_file_<i>" for every file i that exists (a missing
// file leaves a gap in the numbering), then the closing boundary.
std::string UploadBody(const std::string& boundary, const std::vector<std::string>& fieldLines,
                       const std::vector<TUploadFile>& files);

} // namespace crashreport
