#pragma once

// TXKTCaret: the shape, size and blink rate of the system caret of one
// windowed control: a line, a block, an underline or a bitmap at its own
// size, tiled or stretched to Width x Height. The owner places the caret
// itself. While shown, the system-wide blink time is BlinkRate; hiding or
// destroying the caret, or the object, puts back the time it found.

#include "graphics/Bitmap.h"
#include "common/Xktobject.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class TWinControl;
class TXKTCustomImageList;

enum class TXKTCaretStyle : std::uint8_t { csDefault, csBlock, csUnder, csOver, csBitmap, csUnderBlock };
enum class TXKTCaretBitmap : std::uint8_t { cbBmpSize, cbTile, cbStretch };

class TXKTCaret : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTCaret, TXKTObject)
public:
    explicit TXKTCaret(TWinControl* owner);
    ~TXKTCaret() override;

    std::uint16_t BlinkRate() const { return blinkRate_; }
    void SetBlinkRate(std::uint16_t value) { blinkRate_ = value; }
    TXKTCaretStyle Style() const { return style_; }
    void SetStyle(TXKTCaretStyle value) { style_ = value; }
    std::uint16_t Width() const { return width_; }
    std::uint16_t Height() const { return height_; }
    std::uint16_t ImageIndex() const { return imageIndex_; }
    std::uint16_t ListIndex() const { return listIndex_; }
    std::uint16_t TextHeight() const { return textHeight_; }
    // 0 Width, 1 Height, 2 ImageIndex, 3 ListIndex, 4 the csDefault text
    // height. Stores only: the caret changes at the next BuildCaret.
    void SetWord(int index, std::uint16_t value);
    void SetWidth(std::uint16_t value) { SetWord(0, value); }
    void SetHeight(std::uint16_t value) { SetWord(1, value); }
    void SetImageIndex(std::uint16_t value) { SetWord(2, value); }
    void SetListIndex(std::uint16_t value) { SetWord(3, value); }
    // Two slots the owner keeps positions in (index 0 and 1); others read 0.
    std::int32_t GetPos(int index) const;
    void SetPos(int index, std::int32_t value);
    TXKTCaretBitmap CaretBmpMode() const { return bmpMode_; }
    void SetCaretBmpMode(TXKTCaretBitmap value) { bmpMode_ = value; }
    // Not owned.
    TXKTCustomImageList* ImageList() const { return imageList_; }
    void SetImageList(TXKTCustomImageList* list) { imageList_ = list; }
    // Fetches image (ListIndex, ImageIndex) of the image list into Bitmap.
    void GetIMLChange();
    TBitmap& Bitmap() { return *bitmap_; }
    void SetBitmap(const TBitmap& bitmap);
    // The Width x Height picture of cbTile and cbStretch, once built.
    TBitmap* SizedBitmap() const { return sized_.get(); }
    bool Shown() const { return shown_; }
    bool Built() const { return built_; }
    void SetAllowShow(bool value) { allowShow_ = value; }

    // BlinkRate, Width, Height and Style of another caret.
    void Assign(const TPersistent* source) override;

    // Creates the system caret for the owner's window; the blink time becomes BlinkRate.
    void BuildCaret();
    // Shows the caret (built at the first Enable).
    void Enable();
    // Hides the caret; the saved blink time is back.
    void Disable();
    // The saved blink time is back and the system caret goes.
    void DestroyCaret();

private:
    HWND OwnerWindow() const;

    TWinControl* owner_; // not owned
    std::uint16_t savedBlinkRate_;
    std::uint16_t blinkRate_;
    TXKTCaretStyle style_ = TXKTCaretStyle::csDefault;
    std::uint16_t width_ = 2;
    std::uint16_t height_ = 10;
    std::uint16_t imageIndex_ = 0;
    std::uint16_t listIndex_ = 0;
    std::uint16_t textHeight_ = 0;
    std::int32_t pos_[2] = {};
    TXKTCaretBitmap bmpMode_ = TXKTCaretBitmap::cbBmpSize;
    TXKTCustomImageList* imageList_ = nullptr;
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TBitmap> sized_;
    bool allowShow_ = true;
    bool built_ = false;
    bool shown_ = false;
};
