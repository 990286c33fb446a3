#pragma once

// The background protocol: a container that renders a background bitmap
// offers it to its children, which copy the part under them instead of
// letting the container repaint there. The custom controls, the scroll box
// and the form shape each answer it.

#include "support/Geometry.h"

#include <windows.h>

class TBitmap;
class TCanvas;
class TControl;

class IXKTBackSource {
public:
    // Whether a background bitmap is offered now.
    virtual bool BackBitmapCheck() = 0;
    // The offered bitmap; null for none.
    virtual TBitmap* BackBitmap() = 0;
    // A point of the source's client area in the bitmap's coordinates.
    virtual TPoint BackMapPoint(TPoint point) = 0;
    // Copies the background under `rect` of the source's client area,
    // moved by `offset`, into `rect` of `canvas`; false when it drew nothing.
    virtual bool BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned flags) = 0;
    // Whether the source stands in for the form that owns it (the form
    // shape) rather than being a control's parent window.
    virtual bool BackServesForm() const { return false; }

protected:
    ~IXKTBackSource() = default;
};

// The source that serves a control: its parent when that is a custom control
// of the set or the scroll box, or the form-shape component its owner holds
// when the parent is a form; always one whose window exists. Null otherwise.
IXKTBackSource* XKTParentBackSource(const TControl& control);
// Whether that source is the form's shape (its points need no mapping).
bool XKTParentIsForm(const TControl& control);
