#pragma once

// TXKTInformationLabel: a label showing one item of system or program
// information: its caption, tabs and a colon, then the value, numbers
// divided and shaped by a digit mask. The lock keys and the clock refresh
// from a timer of the application's pool and repaint only on a change.

#include "draw/Xkt3dcaption.h"
#include "app/InfoText.h"
#include "labels/Xktbaselabel.h"
#include "parts/Xktbevel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TXKTInformationLabel : public TXKTBaseLabel {
    CLASSLIB_CLASS_PUBLISHED(TXKTInformationLabel, TXKTBaseLabel)
public:
    // EOutOfResources when the pool has no timer left.
    TXKTInformationLabel(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTInformationLabel() override;

    TXKTInfoType Info() const { return info_; }
    void SetInfo(TXKTInfoType value);
    std::int8_t InsertColon() const { return insertColon_; }
    void SetDB(std::int8_t value);
    void SetInsertColon(std::int8_t value) { SetDB(value); }
    std::int8_t InsertTabs() const { return insertTabs_; }
    void SetTabs(std::int8_t value);
    void SetInsertTabs(std::int8_t value) { SetTabs(value); }
    std::int32_t DividerValue() const { return dividerValue_; }
    void SetDevide(std::int32_t value);
    void SetDividerValue(std::int32_t value) { SetDevide(value); }
    bool UseStandardCaption() const { return useStandardCaption_; }
    void SetStandartCaption(bool value);
    void SetUseStandardCaption(bool value) { SetStandartCaption(value); }
    const std::string& DateTimeFormat() const { return dateTimeFormat_; }
    void SetDateTimeFormat(const std::string& value);
    const std::string& NumberFormat() const { return numberFormat_; }
    void SetNumberFormat(const std::string& value);
    TXKT3DCaption& Font3D() { return *font3D_; }
    void SetFont3D(const TXKT3DCaption& caption) { font3D_->Assign(&caption); }
    TXKTBevel& Bevel() { return *bevel_; }
    void SetBevel(const TXKTBevel& bevel) { bevel_->Assign(&bevel); }

    // The text shown; false when a timer tick found the value unchanged.
    bool ReturnCaption(std::string& text);
    // The pool's identifier of the refresh timer.
    std::uint16_t RefreshTimer() const { return timerIdent_; }
    // The value of the item (without mask); the system's by default.
    std::function<std::string(TXKTInfoType info, int divisor, const std::string& format)> InfoSource;

protected:
    void Paint() override;
    void CorrectBounds() override;

private:
    void Tick();

    TXKTInfoType info_ = TXKTInfoType::itUser;
    std::int8_t insertTabs_ = 1;
    std::int8_t insertColon_ = -1;
    std::int32_t dividerValue_ = 0;
    bool useStandardCaption_ = true;
    std::string dateTimeFormat_;
    std::string numberFormat_;
    std::unique_ptr<TXKT3DCaption> font3D_;
    std::unique_ptr<TXKTBevel> bevel_;
    std::uint16_t timerIdent_ = 0;
    std::string lastValue_;
    bool ticked_ = false;
};
