#pragma once

// Single-line edit fields.

#include "windowing/WinControl.h"

#include <functional>
#include <string>

class TEdit : public TWinControl {
public:
    TEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
          int height = 21);

    std::string Text() const { return Caption(); }
    void SetText(const std::string& text) { SetCaption(text); }
    // At most this many characters can be typed; 0 for the system's limit.
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Typed characters are shown as this character; '\0' shows them.
    void SetPasswordChar(char shown);

    // After every change of the text, also one made by the program.
    std::function<void()> OnChange;

protected:
    // An edit whose window has more styles (multi-line, alignment, clipping
    // of child windows).
    TEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width, int height,
          DWORD extraStyle);
    bool CommandNotify(WORD code, WORD id) override;
};
