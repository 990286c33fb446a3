#include "SonveloWindow.h"

#include "AnsiText.h"
#include "ServerModule.h"

#include <stdexcept>
#include <vector>

namespace {

const wchar_t kClassName[] = L"SonveloGroupBox";

void RegisterWindowClass(WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ServerModuleHandle();
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("Cannot register the control's window class");
}

COLORREF ToColorRef(OLE_COLOR color)
{
    COLORREF result = 0;
    return SUCCEEDED(OleTranslateColor(color, nullptr, &result)) ? result : GetSysColor(COLOR_BTNFACE);
}

} // namespace

TSonveloWindow::TSonveloWindow()
{
    RegisterWindowClass(WindowProc);
    window_.reset(CreateWindowExW(0, kClassName, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 185, 41, nullptr, nullptr,
                                  ServerModuleHandle(), this));
    if (!window_)
        throw std::runtime_error("Cannot create the control's window");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW face{};
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        face = metrics.lfMessageFont;
    else
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    font_.reset(CreateFontIndirectW(&face));
}

TSonveloWindow::~TSonveloWindow()
{
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

void TSonveloWindow::SetParent(HWND parent)
{
    HWND window = Handle();
    const bool visible = Visible();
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
    parentColor = false;
    InvalidateRect(Handle(), nullptr, TRUE);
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
    return (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TSonveloWindow::SetVisible(bool visible)
{
    ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
}

HFONT TSonveloWindow::Font() const
{
    return font_.get();
}

void TSonveloWindow::SetFont(HFONT font)
{
    LOGFONTW face{};
    if (!font || !GetObjectW(font, sizeof face, &face))
        throw std::runtime_error("Invalid font");
    HFONT copy = CreateFontIndirectW(&face);
    if (!copy)
        throw std::runtime_error("Cannot create the font");
    font_.reset(copy);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TSonveloWindow::Draw(HDC dc, const RECT& bounds) const
{
    HBRUSH brush = CreateSolidBrush(ToColorRef(color_));
    FillRect(dc, &bounds, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = SelectObject(dc, font_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT frame = bounds;
    frame.top += metrics.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring caption = ToWide(Caption());
    if (!caption.empty()) {
        RECT text = {bounds.left + 8, bounds.top, bounds.right - 8, bounds.top + metrics.tmHeight};
        SetBkColor(dc, ToColorRef(color_));
        SetTextColor(dc, GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        SetBkMode(dc, OPAQUE);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK TSonveloWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<TSonveloWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->OnMessage(window, message, wParam, lParam);
    } catch (...) {
        // A throw must not cross the window procedure.
        return 0;
    }
}

LRESULT TSonveloWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        Draw(dc, client);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        pressed_ = true;
        SetCapture(window);
        return 0;
    case WM_LBUTTONUP: {
        const bool wasPressed = pressed_;
        pressed_ = false;
        ReleaseCapture();
        RECT client;
        GetClientRect(window, &client);
        const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (wasPressed && PtInRect(&client, at) && OnClick)
            OnClick();
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (OnDblClick)
            OnDblClick();
        return 0;
    case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
