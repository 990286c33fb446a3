// Test programs under Wine write through a pipe, which the C runtime buffers
// whole: a program that dies would take its output with it. Unbuffered, the
// lines before the end are kept.
#include <cstdio>

namespace {

const bool unbuffered = [] {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return true;
}();

} // namespace
