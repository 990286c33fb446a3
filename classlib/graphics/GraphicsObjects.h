#pragma once

// Fonts, pens and brushes: descriptions that create their GDI object on
// first use and own it. Every change of a property reports OnChange; the
// old GDI object lives until the listeners have heard of it, so a canvas
// can take it out of its device context first.

#include "graphics/Colors.h"
#include "persistence/Persistent.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class TBitmap;

class TGraphicsObject : public TPersistent {
    CLASSLIB_CLASS(TGraphicsObject, TPersistent)
public:
    TGraphicsObject() = default;
    virtual ~TGraphicsObject() = default;
    TGraphicsObject(const TGraphicsObject&) = delete;
    TGraphicsObject& operator=(const TGraphicsObject&) = delete;

    std::function<void()> OnChange;

protected:
    void Changed();
};

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles: {TFontStyle::fsBold, TFontStyle::fsItalic}.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle style : styles)
            bits_ |= Bit(style);
    }
    constexpr bool Contains(TFontStyle style) const { return (bits_ & Bit(style)) != 0; }
    constexpr TFontStyles& Include(TFontStyle style)
    {
        bits_ |= Bit(style);
        return *this;
    }
    constexpr TFontStyles& Exclude(TFontStyle style)
    {
        bits_ &= static_cast<std::uint8_t>(~Bit(style));
        return *this;
    }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    static constexpr std::uint8_t Bit(TFontStyle style)
    {
        return static_cast<std::uint8_t>(1u << static_cast<int>(style));
    }
    std::uint8_t bits_ = 0;
};

enum class TFontPitch { fpDefault, fpVariable, fpFixed };

// A font: name, height in pixels (negative: the character height without
// internal leading) or size in points, styles, colour, character set and
// pitch. A raw font handle can be given (an escapement-rotated copy); its
// description is then read back from it.
class TFont : public TGraphicsObject {
    CLASSLIB_CLASS_PUBLISHED(TFont, TGraphicsObject)
public:
    TFont();

    HFONT Handle();
    // Takes ownership of `font`.
    void SetHandle(HFONT font);
    bool HandleAllocated() const { return static_cast<bool>(handle_); }

    std::string Name() const;
    void SetName(const std::string& name);
    int Height() const { return logFont_.lfHeight; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Charset() const { return logFont_.lfCharSet; }
    void SetCharset(int charset);
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch pitch);
    // Pixels per inch the size converts with (the screen's).
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }

    void Assign(const TFont& source);
    // From another font; others as TPersistent assigns.
    void Assign(const TPersistent* source) override;
    // The styles as bits (fsBold 1, fsItalic 2, fsUnderline 4, fsStrikeOut 8), as forms store them.
    int StyleBits() const;
    void SetStyleBits(int bits);

private:
    void DescriptionChanged();

    LOGFONTA logFont_{};
    TColor color_ = clWindowText;
    int pixelsPerInch_;
    FontHandle handle_;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// How the pen combines with the screen (the binary raster operations).
enum class TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

class TPen : public TGraphicsObject {
    CLASSLIB_CLASS_PUBLISHED(TPen, TGraphicsObject)
public:
    HPEN Handle();
    bool HandleAllocated() const { return static_cast<bool>(handle_); }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    // The mode as SetROP2 takes it.
    int Rop2() const;

    void Assign(const TPen& source);
    // From another pen; others as TPersistent assigns.
    void Assign(const TPersistent* source) override;

private:
    void DescriptionChanged(bool handleChanged);

    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = TPenStyle::psSolid;
    TPenMode mode_ = TPenMode::pmCopy;
    PenHandle handle_;
};

enum class TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// A brush: a colour with a solid or hatched style, clear, or a bitmap
// pattern (which wins over colour and style while set).
class TBrush : public TGraphicsObject {
public:
    HBRUSH Handle();
    bool HandleAllocated() const { return static_cast<bool>(handle_); }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    TBitmap* Bitmap() const { return bitmap_; }
    // `bitmap` is not owned and must outlive its use here; null removes it.
    void SetBitmap(TBitmap* bitmap);

    void Assign(const TBrush& source);

private:
    void DescriptionChanged();

    TColor color_ = clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
    TBitmap* bitmap_ = nullptr; // not owned
    BrushHandle handle_;
};
