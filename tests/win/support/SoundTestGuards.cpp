// Linked into the test programs that play through the test sound card, so
// that a card or player that fails makes the tests fail at once, with the
// reason, instead of each waiting for an end that never comes.
#include "win/support/DialogWatcher.h"
#include "win/support/TestSoundFormat.h"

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

// The players report failures in message boxes: one that no test answers
// is closed after a few seconds and fails the test with its text.
const DialogWatcher unansweredBoxes(GetCurrentProcessId(), 5000, [](const SeenDialog& box) {
    ADD_FAILURE() << "a message box nobody answered: \"" << Utf8(box.caption) << "\": " << Utf8(box.text);
});

// Before each test: the card opens for the format the tests play. (A failed
// test environment would only skip the tests.)
class SoundCardOpens : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (!checked_) {
            checked_ = true;
            failure_ = CardFailure();
        }
        if (!failure_.empty())
            FAIL() << failure_;
    }

private:
    static std::string CardFailure()
    {
        const WAVEFORMATEX format = Pcm8kMono16();
        HWAVEOUT device = nullptr;
        const MMRESULT result = waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
        if (result == MMSYSERR_NOERROR) {
            waveOutClose(device);
            return {};
        }
        char text[MAXERRORLENGTH] = {};
        waveOutGetErrorTextA(result, text, sizeof text);
        return "the test sound card does not open: waveOutOpen gives " + std::to_string(result) + " (" +
               text + "), with " + std::to_string(waveOutGetNumDevs()) + " output devices";
    }

    bool checked_ = false;
    std::string failure_;
};

const bool soundCardChecked = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SoundCardOpens);
    return true;
}();

} // namespace
