#include "labels/Xktcustomsimplelabel.h"

#include "persistence/FormReader.h"

#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "persistence/Filer.h"
#include "windowing/Form.h"
#include "common/Xktstrings.h"
#include "draw/Xktutils_text.h"

#include <shellapi.h>

std::intptr_t XKTShellExecuteOpen(HWND owner, const std::string& target)
{
    return reinterpret_cast<std::intptr_t>(
        ShellExecuteW(owner, nullptr, ToWide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

TXKTCustomSimpleLabel::TXKTCustomSimpleLabel(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseLabel(owner, parent, std::move(name)), font3D_(std::make_unique<TXKT3DCaption>())
{
    font3D_->OnChange = [this](TObject& sender) { FontChange(&sender); };
}

TXKTCustomSimpleLabel::~TXKTCustomSimpleLabel()
{
    font3D_->OnChange = nullptr;
}

void TXKTCustomSimpleLabel::SetUnderline(bool on)
{
    TFontStyles style = Font().Style();
    if (on)
        style.Include(TFontStyle::fsUnderline);
    else
        style.Exclude(TFontStyle::fsUnderline);
    Font().SetStyle(style);
}

void TXKTCustomSimpleLabel::SetColor(int index, TColor value)
{
    if (index == 0) {
        activeColor_ = value;
    } else if (index == 1 && value != inActiveColor_) {
        inActiveColor_ = value;
        if (useAsJump_)
            Font().SetColor(value);
    }
}

void TXKTCustomSimpleLabel::SetJumpUnderLine(bool value)
{
    if (value == jumpUnderline_)
        return;
    jumpUnderline_ = value;
    if (useAsJump_ && value)
        SetUnderline(true);
}

void TXKTCustomSimpleLabel::SetJumpMode(TXKTJumpModes value)
{
    if (value == jumpMode_)
        return;
    jumpMode_ = value;
    if (value == TXKTJumpModes::jmNone) {
        if (Loading())
            return;
        if (!Designing())
            SetCursor(crDefault);
        Font().SetColor(0);
        if (jumpUnderline_)
            SetUnderline(false);
        return;
    }
    ResetCounter();
    if (!Designing())
        SetCursor(crHandPoint);
}

void TXKTCustomSimpleLabel::ResetCounter()
{
    counter_ = 0;
    Font().SetColor(inActiveColor_);
    if (jumpUnderline_)
        SetUnderline(true);
}

void TXKTCustomSimpleLabel::Execute()
{
    if (jumpMode_ != TXKTJumpModes::jmNone) {
        ++counter_;
        Font().SetColor(activeColor_);
    }
    Click();
}

std::string TXKTCustomSimpleLabel::JumpTarget(bool mailTo) const
{
    if (!XKTTrim(jump_).empty())
        return jump_;
    std::string text = GetLabelText();
    if (mailTo && text.find('@') != std::string::npos)
        text = "mailto:" + text;
    return text;
}

void TXKTCustomSimpleLabel::Click()
{
    if (jumpMode_ != TXKTJumpModes::jmInternet && jumpMode_ != TXKTJumpModes::jmApplication) {
        TXKTBaseLabel::Click();
        return;
    }
    const TForm* mainForm = Application().MainForm();
    const HWND owner = mainForm != nullptr ? mainForm->Handle() : nullptr;
    const bool internet = jumpMode_ == TXKTJumpModes::jmInternet;
    const std::intptr_t result = shellOpen_(owner, JumpTarget(internet));
    if (internet && result <= 32) {
        jumpMode_ = TXKTJumpModes::jmNone;
        SetEnabled(false);
    }
}

void TXKTCustomSimpleLabel::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft && jumpMode_ != TXKTJumpModes::jmNone) {
        ++counter_;
        Font().SetColor(activeColor_);
    }
    TXKTBaseLabel::MouseDown(button, shift, x, y);
}

void TXKTCustomSimpleLabel::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft && useAsJump_)
        Font().SetColor(inActiveColor_);
    TXKTBaseLabel::MouseUp(button, shift, x, y);
}

void TXKTCustomSimpleLabel::DefineProperties(TFiler& filer)
{
    TXKTBaseLabel::DefineProperties(filer);
    // Read only: a label of an older form; see ReadUseAsJump.
    filer.DefineProperty(
        "UseAsJump", [this](TReader& reader) { ReadUseAsJump(reader.ReadBoolean()); }, {}, false);
}

void TXKTCustomSimpleLabel::ActionChange(TAction& action, bool checkDefaults)
{
    if (jumpMode_ == TXKTJumpModes::jmCustom)
        TXKTBaseLabel::ActionChange(action, checkDefaults);
}

void TXKTCustomSimpleLabel::Loaded()
{
    TXKTBaseLabel::Loaded();
    if (useAsJump_)
        jumpMode_ = TXKTJumpModes::jmInternet;
}

void TXKTCustomSimpleLabel::CorrectBounds()
{
    if (!AutoSize() || Loading())
        return;
    RECT rect = ClientRect();
    XKTDrawTextCalc(GetLabelText(), font3D_.get(), rect, Font(), MultiLine(), ShowAccelChar(), 0,
                    static_cast<int>(GetOptionsFlag()));
    SetBounds(Left(), Top(), rect.right - rect.left, rect.bottom - rect.top);
}

void TXKTCustomSimpleLabel::Paint()
{
    if (DrawGuard() || Loading())
        return;
    if (GetEmpty()) {
        if (Designing())
            DrawDashedFrame();
        return;
    }
    const std::string text = GetLabelText();
    struct Guard {
        TXKTCustomSimpleLabel& label;
        ~Guard() { label.SetDrawGuard(false); }
    } guard{*this};
    SetDrawGuard(true);
    TCanvas& canvas = Canvas();
    RECT rect = ClientRect();
    if (!Transparent())
        FillControl();
    unsigned flags = MultiLine() ? 0 : DT_SINGLELINE;
    if (MultiLine() && Alignment() >= TXKTAlignment::agCenterLeft)
        rect = XKTAlignTextRect(Alignment(), text, font3D_.get(), rect, Font(), MultiLine(), ShowAccelChar(),
                                static_cast<int>(flags));
    flags |= TXKTALIGNFLAGS[static_cast<int>(Alignment())] | DT_EXPANDTABS | DT_WORDBREAK | GetOptionsFlag();
    if (!ShowAccelChar())
        flags |= DT_NOPREFIX;
    canvas.Brush().SetColor(Color());
    canvas.SetFont(Font());
    if (!TwinkleShowing()) {
        if (TwinkleColor() == clNone)
            return;
        canvas.Font().SetColor(TwinkleColor());
    }
    const TXKTDrawTextStyle look = Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled;
    XKTDrawTextExt(canvas, text, font3D_.get(), rect, static_cast<int>(flags), {look}, nullptr);
}
