// Linked into the test programs of the players: they report failures (a
// sound device that does not open, say) in message boxes, and one that no
// test answers would hold its test until the runner's time-out. After a few
// seconds such a box is closed and fails the test with its text.
#include "DialogWatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string bytes(text.size() * 3, '\0');
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(size > 0 ? size : 0);
    return bytes;
}

const DialogWatcher unansweredBoxes(GetCurrentProcessId(), 5000, [](const SeenDialog& box) {
    ADD_FAILURE() << "a message box nobody answered: \"" << Utf8(box.caption) << "\": " << Utf8(box.text);
});

} // namespace
