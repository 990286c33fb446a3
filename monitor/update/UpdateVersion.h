#pragma once

// Dotted program versions of the update description: "1.7.0.0", masks such as "1.7.*".

#include <array>
#include <string_view>

// Major, minor, release, build; -1 means absent or any value.
struct tVersion {
    std::array<int, 4> parts{-1, -1, -1, -1};
    friend bool operator==(const tVersion&, const tVersion&) = default;
};

// Splits a dotted text into up to four parts. "*" leaves its part at -1, so
// does a last part that contains "*" anywhere; a part that is not a number
// counts as 0; parts beyond the fourth are ignored.
// "1.7.*" -> 1, 7, -1, -1; "1.x.3.4" -> 1, 0, 3, 4.
tVersion TranslateVersion(std::string_view text);

// True when the candidate is newer: greater in (major, minor, release, build)
// order, -1 counting below 0.
bool UpdateNeeded(const tVersion& current, const tVersion& candidate);

// True when every part of the mask is -1 or equal to the version's part.
bool VersionMatchesMask(const tVersion& version, const tVersion& mask);
