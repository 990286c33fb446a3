#pragma once

// The number of a spin edit, kept only in its text: reading parses the text
// (and rewrites text that does not read), writing clamps into the limits
// and writes the number followed by the suffix. No limits while MinValue
// equals MaxValue.

#include <cstdint>
#include <string>
#include <string_view>

class XKTSpinNumber {
public:
    XKTSpinNumber() = default;
    virtual ~XKTSpinNumber() = default;
    XKTSpinNumber(const XKTSpinNumber&) = delete;
    XKTSpinNumber& operator=(const XKTSpinNumber&) = delete;

    // Never clamps: a typed number outside the limits reads as typed.
    std::int32_t Value();
    void SetValue(std::int32_t value);
    std::int32_t CheckValue(std::int32_t value) const;

    std::int32_t MinValue() const { return minValue_; }
    std::int32_t MaxValue() const { return maxValue_; }
    std::int32_t LineSize() const { return lineSize_; }
    std::int32_t PageSize() const { return pageSize_; }
    // MaxValue (0), MinValue (1), LineSize (2), PageSize (3). Outside
    // loading a maximum at or below the minimum, or a minimum at or above
    // the maximum, is refused; a stored limit pulls the value inside.
    void SetInteger(int index, std::int32_t value);

    const std::string& Suffix() const { return suffix_; }
    // Rewrites the text with the new suffix.
    void SetSuffix(const std::string& suffix);

protected:
    virtual std::string NumberText() const = 0;
    virtual void SetNumberText(const std::string& text) = 0;
    // While the owner applies its stored properties.
    virtual bool LoadingLimits() const = 0;

private:
    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 100;
    std::int32_t lineSize_ = 1;
    std::int32_t pageSize_ = 10;
    std::string suffix_;
};

// A typed character the box takes: "+", "-", a digit or a control
// character; with the editor disabled only control characters other than
// backspace.
bool XKTSpinValidChar(unsigned key, bool editorEnabled);

// The half of a W x H spin button under (x, y): the diagonal runs from the
// bottom-left to the top-right corner; above it (the diagonal included) is
// the up half.
enum class XKTSpinHalf : std::uint8_t { Up = 1, Down = 2 };
XKTSpinHalf XKTSpinHalfAt(int x, int y, int width, int height);
