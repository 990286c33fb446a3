#include "labels/Xktinformationlabel.h"

#include "support/Exceptions.h"
#include "graphics/WinGeometry.h"
#include "app/Xktclass.h"
#include "common/Xktconst.h"
#include "roots/PublishedProperties.h"
#include "app/Xktsysin.h"
#include "draw/Xktutils_text.h"

void TXKTInformationLabel::PublishProperties(TPropertyTable& table)
{
    using B = TXKTBaseLabel;
    using I = TXKTInformationLabel;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    table
        .Enumeration("Info", &I::Info, &I::SetInfo,
                     {"itUser",
                      "itWinDir",
                      "itCurrentDir32",
                      "itCurrentDiskFree32",
                      "itCurrentDiskSize32",
                      "itSystemDir",
                      "itReg_Owner32",
                      "itReg_Company32",
                      "itVersion",
                      "itColorDepth",
                      "itScreenSaverDelay",
                      "itMemSize",
                      "itFreeSysRes",
                      "itFreeGDIRes",
                      "itFreeUserRes",
                      "itComputerName32",
                      "itMajorVerNr32",
                      "itBuildNr32",
                      "itMemLoaded32",
                      "itMemFree32",
                      "itMemPageFree32",
                      "itMemPageTotal32",
                      "itMemVirtFree32",
                      "itMemVirtTotal32",
                      "itPlatformID32",
                      "itPlatform32",
                      "itProcessorCont32",
                      "itProcessor32",
                      "itTempPath32",
                      "itDOSVersion",
                      "itNumLock",
                      "itCapsLock",
                      "itScroll",
                      "itCurrentDateTime",
                      "itProgCompany",
                      "itProgName",
                      "itProgVersion",
                      "itFileVersion",
                      "itFileVersionFull",
                      "itFileVersionBuild",
                      "itProgCopyright",
                      "itProgTrademark",
                      "itProgDescription",
                      "itProgComments",
                      "itCPUSpeed"})
        .Default = 0;
    table.Property("AutoSize", &B::AutoSize, &B::SetAutoSize).Default = 1;
    XKTPublishSubObject(table, "Font3D", &I::Font3D);
    table.Property("InsertTabs", &I::InsertTabs, &I::SetInsertTabs).Default = 1;
    table.Property("DividerValue", &I::DividerValue, &I::SetDividerValue).Default = 0;
    table.Property("UseStandardCaption", &I::UseStandardCaption, &I::SetUseStandardCaption).Default = 1;
    table.Property("InsertColon", &I::InsertColon, &I::SetInsertColon).Default = -1;
    XKTPublishSubObject(table, "Bevel", &I::Bevel);
    table.Property("DateTimeFormat", &I::DateTimeFormat, &I::SetDateTimeFormat);
    table.Property("NumberFormat", &I::NumberFormat, &I::SetNumberFormat);
    XKTPublishText(table, "About", &TXKTBaseControl::About);
    XKTPublishControl(table, "Align");
    XKTPublishControl(table, "Font");
    table.Enumeration("Alignment", &B::Alignment, &B::SetAlignment, XKTAlignmentNames()).Default = 0;
    for (const char* name : {"Caption", "Color", "Enabled"})
        XKTPublishControl(table, name);
    table
        .Property("Transparent", &TXKTBaseGraphicControl::Transparent,
                  &TXKTBaseGraphicControl::SetTransparent)
        .Default = 1;
    for (const char* name : {"ParentFont", "ParentColor", "Hint", "ShowHint", "ParentShowHint"})
        XKTPublishControl(table, name);
    table.Property("ShowAccelChar", &B::ShowAccelChar, &B::SetShowAccelChar).Default = 1;
    XKTPublishControl(table, "Visible");
    XKTPublishControl(table, "Cursor");
}

TXKTInformationLabel::TXKTInformationLabel(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseLabel(owner, parent, std::move(name)), dateTimeFormat_(XKTGetLocalInfo(24)),
      font3D_(std::make_unique<TXKT3DCaption>()), bevel_(std::make_unique<TXKTBevel>())
{
    InfoSource = [](TXKTInfoType info, int divisor, const std::string& format) {
        return GetSystemInfoString(info, divisor, format);
    };
    timerIdent_ = XKTApplication().AddTimer(1000, [this](TXKTTimerPool&) { Tick(); });
    if (timerIdent_ == 0)
        throw EOutOfResources(XKTConstText(IDS_NOTIMERS));
    if (TXKTTimerItem* timer = XKTApplication().GetTimer(timerIdent_))
        timer->SetEnabled(false);
    font3D_->OnChange = [this](TObject& sender) { FontChange(&sender); };
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTInformationLabel::~TXKTInformationLabel()
{
    if (TXKTApplication* application = XKTApplicationOrNull()) {
        if (TXKTTimerItem* timer = application->GetTimer(timerIdent_)) {
            timer->SetEnabled(false);
            timer->OnTimer = nullptr;
        }
        application->RemoveTimer(timerIdent_);
    }
    font3D_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
}

void TXKTInformationLabel::SetInfo(TXKTInfoType value)
{
    if (value == info_)
        return;
    info_ = value;
    if (TXKTTimerItem* timer = XKTApplication().GetTimer(timerIdent_)) {
        if (value == TXKTInfoType::itCurrentDateTime || value == TXKTInfoType::itNumLock ||
            value == TXKTInfoType::itCapsLock || value == TXKTInfoType::itScroll) {
            timer->SetInterval(value == TXKTInfoType::itCurrentDateTime ? 1000 : 250);
            timer->SetEnabled(true);
        } else {
            timer->SetEnabled(false);
        }
    }
    GetChange(nullptr);
}

void TXKTInformationLabel::SetDB(std::int8_t value)
{
    if (value == insertColon_)
        return;
    insertColon_ = value;
    GetChange(nullptr);
}

void TXKTInformationLabel::SetTabs(std::int8_t value)
{
    if (value == insertTabs_)
        return;
    insertTabs_ = value;
    GetChange(nullptr);
}

void TXKTInformationLabel::SetDevide(std::int32_t value)
{
    if (value == dividerValue_)
        return;
    dividerValue_ = value;
    GetChange(nullptr);
}

void TXKTInformationLabel::SetStandartCaption(bool value)
{
    if (value == useStandardCaption_)
        return;
    useStandardCaption_ = value;
    GetChange(nullptr);
}

void TXKTInformationLabel::SetDateTimeFormat(const std::string& value)
{
    if (value == dateTimeFormat_)
        return;
    dateTimeFormat_ = value;
    if (info_ == TXKTInfoType::itCurrentDateTime)
        GetChange(nullptr);
}

void TXKTInformationLabel::SetNumberFormat(const std::string& value)
{
    if (value == numberFormat_)
        return;
    numberFormat_ = value;
    if (XKTIsNumericInfo(info_) && info_ != TXKTInfoType::itCPUSpeed)
        GetChange(nullptr);
}

bool TXKTInformationLabel::ReturnCaption(std::string& text)
{
    const std::string caption = useStandardCaption_ ? XKTSIInfoToString(static_cast<int>(info_)) : Caption();
    text = XKTInfoCaptionPrefix(caption, insertTabs_, insertColon_, Caption());
    std::string value = InfoSource(info_, dividerValue_, dateTimeFormat_);
    bool changed = true;
    if (XKTIsTickingInfo(info_) && ticked_) {
        if (value == lastValue_)
            changed = false;
        else
            lastValue_ = value;
    }
    if (XKTIsNumericInfo(info_) && !numberFormat_.empty())
        value = XKTApplyDigitMask(std::move(value), numberFormat_);
    text += value;
    ticked_ = false;
    return changed;
}

void TXKTInformationLabel::Tick()
{
    if (TXKTTimerItem* timer = XKTApplication().GetTimer(timerIdent_); timer == nullptr || !timer->Enabled())
        return;
    ticked_ = true;
    std::string text;
    if (ReturnCaption(text))
        GetChange(nullptr);
}

void TXKTInformationLabel::CorrectBounds()
{
    if (!AutoSize() || Loading())
        return;
    std::string text;
    ReturnCaption(text);
    RECT rect = ClientRect();
    XKTDrawTextCalc(text, font3D_.get(), rect, Font(), MultiLine(), ShowAccelChar(), bevel_->BevelExtend(),
                    static_cast<int>(GetOptionsFlag()));
    SetBounds(Left(), Top(), rect.right + StatusBarGap(), rect.bottom);
}

void TXKTInformationLabel::Paint()
{
    if (Loading())
        return;
    std::string text;
    if (!ReturnCaption(text))
        return;
    TCanvas& canvas = Canvas();
    if (!Transparent())
        FillControl();
    RECT rect = ClientRect();
    rect.left += StatusBarGap();
    rect = ToRECT(bevel_->PaintBevel(canvas, ToTRect(rect), Transparent()));
    unsigned flags = 0;
    if (MultiLine() && Alignment() >= TXKTAlignment::agCenterLeft)
        rect =
            XKTAlignTextRect(Alignment(), text, font3D_.get(), rect, Font(), MultiLine(), ShowAccelChar(), 0);
    else if (!MultiLine())
        flags |= DT_SINGLELINE;
    flags |= GetOptionsFlag() | TXKTALIGNFLAGS[static_cast<int>(Alignment())] | DT_EXPANDTABS | DT_WORDBREAK;
    if (!ShowAccelChar())
        flags |= DT_NOPREFIX;
    canvas.Brush().SetColor(Color());
    canvas.SetFont(Font());
    const TXKTDrawTextStyles styles{Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled};
    XKTDrawTextExt(canvas, text, font3D_.get(), rect, static_cast<int>(flags), styles, nullptr);
}
