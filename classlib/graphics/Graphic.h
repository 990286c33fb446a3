#pragma once

// The base of every picture a canvas can draw (Draw, StretchDraw): size,
// transparency, the BMP-style file image it loads and saves, and a change
// event.

#include <windows.h>

#include <functional>
#include <iosfwd>
#include <string>

class TCanvas;

class TGraphic {
public:
    TGraphic() = default;
    virtual ~TGraphic() = default;
    TGraphic(const TGraphic&) = delete;
    TGraphic& operator=(const TGraphic&) = delete;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual bool Empty() const = 0;
    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool transparent);
    // The palette to realise before drawing on a palette screen; null when
    // the picture needs none. Owned by the picture.
    virtual HPALETTE Palette() { return nullptr; }

    // Reads one file image from the stream's position, and no more. Throws
    // std::runtime_error naming the fault on bad data; the picture is then
    // unchanged.
    virtual void LoadFromStream(std::istream& stream) = 0;
    virtual void SaveToStream(std::ostream& stream) = 0;
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path);

    std::function<void()> OnChange;

protected:
    friend class TCanvas;
    // Draws the whole picture into `rect` (stretched) of the canvas.
    virtual void Draw(TCanvas& canvas, const RECT& rect) = 0;
    void Changed();

private:
    bool transparent_ = false;
};
