#pragma once

// TXKTCustomSimpleLabel: the base label painted with a 3D text effect
// (Font3D). It can act as a hyperlink: a click opens a web or mail address
// or a program through the shell, and the label shows visited and
// unvisited colours.

#include "draw/Xkt3dcaption.h"
#include "labels/Xktbaselabel.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class TXKTJumpModes : std::uint8_t { jmInternet, jmApplication, jmNone, jmCustom };

// Opens `target` with the shell's default action, `owner` owning any window
// it shows; the shell's result (32 or less: failure).
using TXKTShellOpenResult = std::function<std::intptr_t(HWND owner, const std::string& target)>;
std::intptr_t XKTShellExecuteOpen(HWND owner, const std::string& target);

class TXKTCustomSimpleLabel : public TXKTBaseLabel {
    CLASSLIB_CLASS(TXKTCustomSimpleLabel, TXKTBaseLabel)
public:
    TXKTCustomSimpleLabel(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTCustomSimpleLabel() override;

    TXKT3DCaption& Font3D() { return *font3D_; }
    void SetFont3D(const TXKT3DCaption& caption) { font3D_->Assign(&caption); }
    const std::string& Jump() const { return jump_; }
    void SetJump(std::string value) { jump_ = std::move(value); }
    TColor ActiveColor() const { return activeColor_; }
    TColor InActiveColor() const { return inActiveColor_; }
    // Index 0 ActiveColor, 1 InActiveColor.
    void SetColor(int index, TColor value);
    using TXKTBaseLabel::SetColor;
    void SetActiveColor(TColor value) { SetColor(0, value); }
    void SetInActiveColor(TColor value) { SetColor(1, value); }
    bool JumpUnderline() const { return jumpUnderline_; }
    void SetJumpUnderLine(bool value);
    TXKTJumpModes JumpMode() const { return jumpMode_; }
    void SetJumpMode(TXKTJumpModes value);
    std::int32_t GetCounter() const { return counter_; }
    void ResetCounter();
    // Counts an activation (not in jmNone) and clicks.
    void Execute();
    // The stored legacy "UseAsJump": the label loads as a hyperlink.
    void ReadUseAsJump(bool value) { useAsJump_ = value; }
    bool UseAsJump() const { return useAsJump_; }

    // Where hyperlink clicks go; the shell's open by default.
    void SetShellOpen(TXKTShellOpenResult open) { shellOpen_ = std::move(open); }

    void DefineProperties(TFiler& filer) override;
    void Click() override;

protected:
    // The action's state reaches the label only in jmCustom.
    void ActionChange(TAction& action, bool checkDefaults) override;
    void Loaded() override;
    void Paint() override;
    void CorrectBounds() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    // The shell's target of a click: Jump unless blank, else the label text.
    std::string JumpTarget(bool mailTo) const;
    void SetUnderline(bool on);

    std::unique_ptr<TXKT3DCaption> font3D_;
    std::string jump_;
    TColor activeColor_ = 0x800080;
    TColor inActiveColor_ = 0xFF0000;
    bool useAsJump_ = false;
    bool jumpUnderline_ = true;
    TXKTJumpModes jumpMode_ = TXKTJumpModes::jmNone;
    std::int32_t counter_ = 0;
    TXKTShellOpenResult shellOpen_ = XKTShellExecuteOpen;
};
