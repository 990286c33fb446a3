// The files a delivery makes for its report: each made new (never opened over a file that was
// there before), sent under its usual name wherever it was made, and removed when the delivery
// ends unless kept.
#pragma once

#include <string>
#include <vector>

namespace crashreport {

class TOwnFiles {
public:
    TOwnFiles() = default;
    ~TOwnFiles();
    TOwnFiles(const TOwnFiles&) = delete;
    TOwnFiles& operator=(const TOwnFiles&) = delete;

    // An empty file made new for `usual` (MakeNewFile of Folders.h), known by the file part of
    // `usual`; its path, empty when none could be made.
    std::string Make(const std::string& usual);
    // A file the report made before, known and removed as one of these from now on.
    void Adopt(const std::string& path, const std::string& usual);
    // That file stays where it is when the delivery ends.
    void Keep(const std::string& path);
    // The name a file goes under: the usual name of one of these, the file part of any other.
    std::string NameOf(const std::string& path) const;

private:
    struct TFile {
        std::string path, name;
        bool kept = false;
    };
    std::vector<TFile> files_;
};

} // namespace crashreport
