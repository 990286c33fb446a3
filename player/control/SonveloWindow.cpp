/*
 * Keeps the control's group-box window: creates it, moves it between top-level and child, paints
 * it and turns mouse messages into OnClick and OnDblClick. The setters of its look store a value
 * and invalidate the window; the next WM_PAINT then goes through WindowMessage and Paint to Draw,
 * which reads the stored values. Caption, enabled state and visibility live in the window itself,
 * not in members. Colour and 3-D look are either set directly or copied by TakeAmbient from the
 * container's values while the matching parent flag is set.
 */
#include "control/SonveloWindow.h"

#include "text/AnsiText.h"

#include <stdexcept>
#include <vector>

namespace {

const wchar_t kClassName[] = L"SonveloGroupBox";

// An OLE_COLOR may hold a system colour index instead of an RGB value; one that cannot be
// translated is drawn as button face.
COLORREF ToColorRef(OLE_COLOR color)
{
    COLORREF result = 0;
    return SUCCEEDED(OleTranslateColor(color, nullptr, &result)) ? result : GetSysColor(COLOR_BTNFACE);
}

// The system cursor of a class library cursor number (null for none, the
// default and unknown numbers); the library's own drag, split and database
// cursors are given by their nearest system ones.
HCURSOR CursorHandle(short cursor)
{
    static const LPCWSTR kCursors[] = {
        nullptr,         IDC_ARROW,    IDC_CROSS,  IDC_IBEAM,   IDC_SIZEALL,     IDC_SIZENESW,
        IDC_SIZENS,      IDC_SIZENWSE, IDC_SIZEWE, IDC_UPARROW, IDC_WAIT,        IDC_ARROW,
        IDC_NO,          IDC_SIZEWE,   IDC_SIZENS, IDC_ARROW,   IDC_APPSTARTING, IDC_NO,
        IDC_APPSTARTING, IDC_HELP,     IDC_HAND,   IDC_SIZEALL};
    // Cursor -2 gives index 1, the arrow, and -22 gives 21, the last entry. 0 gives -1 and
    // positive numbers less still, so they fall out of range.
    const int index = -cursor - 1; // -1 none, -2 arrow, ...
    if (index <= 0 || index >= static_cast<int>(sizeof kCursors / sizeof kCursors[0]))
        return nullptr;
    return LoadCursorW(nullptr, kCursors[index]);
}

} // namespace

TSonveloWindow::TSonveloWindow()
{
    WindowCreation creation;
    creation.className = kClassName;
    // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive. The redraw styles repaint the whole window
    // after a resize, as the frame runs along its edges.
    creation.classStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    creation.cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    creation.style = WS_POPUP | WS_CLIPCHILDREN;
    creation.width = 185;
    creation.height = 41;
    CreateBoundWindow(creation);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW face{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        face = metrics.lfMessageFont;
    else
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    font_.Reset(CreateFontIndirectW(&face));
}

TSonveloWindow::~TSonveloWindow()
{
    // Called here, while the members and the WindowMessage override still exist; by the time of
    // the base destructor both are gone.
    DestroyBoundWindow();
}

void TSonveloWindow::SetParent(HWND parent)
{
    HWND window = Handle();
    const bool visible = Visible();
    // The system's SetParent leaves WS_CHILD and WS_POPUP as they are, so they are swapped by
    // hand; SWP_FRAMECHANGED below makes the new style take effect.
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE) & ~(WS_POPUP | WS_CHILD);
    style |= parent ? WS_CHILD : WS_POPUP;
    SetWindowLongPtrW(window, GWL_STYLE, style);
    ::SetParent(window, parent);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SetVisible(visible);
}

void TSonveloWindow::SetBounds(const RECT& rect)
{
    MoveWindow(Handle(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

std::string TSonveloWindow::Caption() const
{
    const int length = GetWindowTextLengthW(Handle());
    std::vector<wchar_t> text(length + 1);
    GetWindowTextW(Handle(), text.data(), length + 1);
    return ToAnsi(text.data());
}

void TSonveloWindow::SetCaption(const std::string& caption)
{
    SetWindowTextW(Handle(), ToWide(caption).c_str());
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TSonveloWindow::SetColor(OLE_COLOR color)
{
    color_ = color;
    parentColor_ = false;
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TSonveloWindow::SetCtl3D(bool ctl3D)
{
    ctl3D_ = ctl3D;
    parentCtl3D_ = false;
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TSonveloWindow::SetParentColor(bool parentColor)
{
    parentColor_ = parentColor;
    TakeAmbient();
}

void TSonveloWindow::SetParentCtl3D(bool parentCtl3D)
{
    parentCtl3D_ = parentCtl3D;
    TakeAmbient();
}

void TSonveloWindow::SetAmbient(std::optional<OLE_COLOR> color, std::optional<bool> ctl3D)
{
    ambientColor_ = color;
    ambientCtl3D_ = ctl3D;
    TakeAmbient();
}

// A value the container does not give leaves the current one in place, and switching a parent flag
// off keeps the last value taken.
void TSonveloWindow::TakeAmbient()
{
    if (parentColor_ && ambientColor_)
        color_ = *ambientColor_;
    if (parentCtl3D_ && ambientCtl3D_)
        ctl3D_ = *ambientCtl3D_;
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TSonveloWindow::SetDoubleBuffered(bool doubleBuffered)
{
    doubleBuffered_ = doubleBuffered;
    LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_COMPOSITED);
    if (doubleBuffered)
        style |= WS_EX_COMPOSITED;
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, style);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TSonveloWindow::SetCursor(short cursor)
{
    cursor_ = cursor;
    // Without this a pointer resting on the window would keep its old shape until it moved.
    POINT at;
    if (GetCursorPos(&at) && WindowFromPoint(at) == Handle())
        SendMessageW(Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

bool TSonveloWindow::Enabled() const
{
    return IsWindowEnabled(Handle()) != FALSE;
}

void TSonveloWindow::SetEnabled(bool enabled)
{
    EnableWindow(Handle(), enabled);
}

bool TSonveloWindow::Visible() const
{
    // This is the window's own style bit; IsWindowVisible would also say no while a parent is
    // hidden.
    return (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TSonveloWindow::SetVisible(bool visible)
{
    ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

HFONT TSonveloWindow::Font() const
{
    return font_.Get();
}

void TSonveloWindow::SetFont(HFONT font)
{
    LOGFONTW face{};
    if (!font || !GetObjectW(font, sizeof face, &face))
        throw std::runtime_error("Invalid font");
    // Made before font_ is replaced, so a failure leaves the old font in use. The caller keeps its
    // own handle.
    HFONT copy = CreateFontIndirectW(&face);
    if (!copy)
        throw std::runtime_error("Cannot create the font");
    font_.Reset(copy);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TSonveloWindow::Draw(HDC dc, const RECT& bounds) const
{
    {
        const BrushHandle brush(CreateSolidBrush(ToColorRef(color_)));
        FillRect(dc, &bounds, brush.Get());
    }
    const SelectedObject font(dc, font_.Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = bounds;
    // The top line runs through the middle of the caption: with a text height of 16 it lies 8
    // below the top.
    frame.top += metrics.tmHeight / 2;
    if (ctl3D_)
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    else
        FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
    const std::wstring caption = ToWide(Caption());
    if (!caption.empty()) {
        RECT text = {bounds.left + 8, bounds.top, bounds.right - 8, bounds.top + metrics.tmHeight};
        // The caption is drawn after the frame and with an opaque background, so it blanks out the
        // line behind it.
        SetBkColor(dc, ToColorRef(color_));
        SetTextColor(dc, GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        SetBkMode(dc, OPAQUE);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void TSonveloWindow::Paint(HDC dc, const RECT& client) const
{
    if (!doubleBuffered_) {
        Draw(dc, client);
        return;
    }
    const MemoryDcHandle memory = CreateMemoryDc(dc);
    // Made from dc, because a fresh memory DC holds a monochrome bitmap and would give another
    // monochrome one.
    const BitmapHandle bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (!memory || !bitmap) {
        Draw(dc, client);
        return;
    }
    const SelectedObject selected(memory.Get(), bitmap.Get());
    Draw(memory.Get(), client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
}

LRESULT TSonveloWindow::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = Handle();
    switch (message) {
    case WM_ERASEBKGND:
        // Nothing is erased: Draw fills the whole client area, and erasing it first would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        Paint(dc, client);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        pressed_ = true;
        // With the capture the release arrives even when the pointer has left the window, where it
        // ends the press without a click.
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressed_;
        pressed_ = false;
        ReleaseCapture();
        RECT client;
        GetClientRect(window, &client);
        // Signed, since captured coordinates can lie left of the window or above it: 0xFFFF is -1,
        // not 65535.
        const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (wasPressed && PtInRect(&client, at) && OnClick)
            OnClick();
        return 0;
    }
    // The second press of a double click comes as this message and does not set pressed_, so its
    // release raises no second OnClick.
    case WM_LBUTTONDBLCLK:
        if (OnDblClick)
            OnDblClick();
        return 0;
    case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT) {
            HCURSOR cursor = CursorHandle(cursor_);
            // -1 sets a null cursor, which hides the pointer. Other numbers without a cursor go on
            // to the default handling, which sets the class cursor.
            if (cursor || cursor_ == -1) {
                ::SetCursor(cursor);
                return TRUE;
            }
        }
        break;
    }
    return DefaultWindowMessage(message, wParam, lParam);
}
