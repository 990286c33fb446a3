#pragma once

// Owners for Windows handles: one template, one traits struct per kind of
// handle. Copy is deleted, move allowed.

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <bcrypt.h>
#include <commctrl.h>
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

#include <utility>

template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
    void Reset(Handle handle = Traits::Invalid())
    {
        if (handle_ != Traits::Invalid())
            Traits::Close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = Traits::Invalid();
};

// Kernel objects whose "no handle" is null (events, threads, processes).
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { CloseHandle(h); }
};
using KernelHandle = UniqueHandle<KernelHandleTraits>;

// Files, whose "no handle" is INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { CloseHandle(h); }
};
using FileHandle = UniqueHandle<FileHandleTraits>;

// File searches (FindFirstFile), whose "no handle" is INVALID_HANDLE_VALUE.
struct FindTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { FindClose(h); }
};
using FindHandle = UniqueHandle<FindTraits>;

// The process and first thread CreateProcess started: both handles close with the owner.
class ProcessInformation {
public:
    ProcessInformation() = default;
    explicit ProcessInformation(const PROCESS_INFORMATION& started)
        : process_(started.hProcess), thread_(started.hThread), id_(started.dwProcessId)
    {
    }

    HANDLE Process() const { return process_.Get(); }
    HANDLE Thread() const { return thread_.Get(); }
    DWORD Id() const { return id_; }
    explicit operator bool() const { return static_cast<bool>(process_); }

private:
    KernelHandle process_;
    KernelHandle thread_;
    DWORD id_ = 0;
};

// Libraries loaded by name.
struct LibraryTraits {
    using Handle = HMODULE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { FreeLibrary(h); }
};
using LibraryHandle = UniqueHandle<LibraryTraits>;

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { RegCloseKey(h); }
};
using RegKeyHandle = UniqueHandle<RegKeyTraits>;

struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DestroyMenu(h); }
};
using MenuHandle = UniqueHandle<MenuTraits>;

template <class T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
using FontHandle = UniqueHandle<GdiObjectTraits<HFONT>>;
using BrushHandle = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using PenHandle = UniqueHandle<GdiObjectTraits<HPEN>>;
using BitmapHandle = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using PaletteHandle = UniqueHandle<GdiObjectTraits<HPALETTE>>;
using RegionHandle = UniqueHandle<GdiObjectTraits<HRGN>>;

// Memory the system allocated with LocalAlloc for the caller.
template <class T>
struct LocalMemoryTraits {
    using Handle = T*;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { LocalFree(h); }
};
template <class T>
using LocalMemory = UniqueHandle<LocalMemoryTraits<T>>;

// The address list of a name lookup (getaddrinfo).
struct AddressListTraits {
    using Handle = addrinfo*;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { freeaddrinfo(h); }
};
using AddressList = UniqueHandle<AddressListTraits>;

// Audio compression streams and multimedia files.
struct AcmStreamTraits {
    using Handle = HACMSTREAM;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { acmStreamClose(h, 0); }
};
using AcmStreamHandle = UniqueHandle<AcmStreamTraits>;

struct MmioTraits {
    using Handle = HMMIO;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { mmioClose(h, 0); }
};
using MmioHandle = UniqueHandle<MmioTraits>;

// Wave output devices, stopped before they are closed.
struct WaveOutTraits {
    using Handle = HWAVEOUT;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h)
    {
        waveOutReset(h);
        waveOutClose(h);
    }
};
using WaveOutHandle = UniqueHandle<WaveOutTraits>;

// Cryptography providers, keys and hashes (CNG).
struct BCryptAlgorithmTraits {
    using Handle = BCRYPT_ALG_HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { BCryptCloseAlgorithmProvider(h, 0); }
};
using BCryptAlgorithmHandle = UniqueHandle<BCryptAlgorithmTraits>;

struct BCryptKeyTraits {
    using Handle = BCRYPT_KEY_HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { BCryptDestroyKey(h); }
};
using BCryptKeyHandle = UniqueHandle<BCryptKeyTraits>;

struct BCryptHashTraits {
    using Handle = BCRYPT_HASH_HANDLE;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { BCryptDestroyHash(h); }
};
using BCryptHashHandle = UniqueHandle<BCryptHashTraits>;

// Memory device contexts (CreateCompatibleDC).
struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { DeleteDC(h); }
};
using MemoryDcHandle = UniqueHandle<MemoryDcTraits>;

// A memory device context compatible with `other` (the screen when null).
inline MemoryDcHandle CreateMemoryDc(HDC other = nullptr)
{
    return MemoryDcHandle(CreateCompatibleDC(other));
}

// A window's device context (GetDC), released against that window; the
// screen's when the window is null.
class WindowDc {
public:
    // No context.
    WindowDc() = default;
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    // The context of the whole window, frame included (GetWindowDC).
    static WindowDc WholeWindow(HWND window) { return WindowDc(window, GetWindowDC(window)); }
    ~WindowDc() { Reset(); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    WindowDc(WindowDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr))
    {
    }
    WindowDc& operator=(WindowDc&& other) noexcept
    {
        if (this != &other) {
            Reset();
            window_ = std::exchange(other.window_, nullptr);
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

    void Reset()
    {
        if (dc_)
            ReleaseDC(window_, std::exchange(dc_, nullptr));
        window_ = nullptr;
    }

private:
    WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// The device context of one WM_PAINT: BeginPaint on construction, EndPaint
// at the end of its life.
class PaintDc {
public:
    explicit PaintDc(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDc() { Reset(); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    PaintDc(PaintDc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), paint_(other.paint_),
          dc_(std::exchange(other.dc_, nullptr))
    {
    }
    PaintDc& operator=(PaintDc&& other) noexcept
    {
        if (this != &other) {
            Reset();
            window_ = std::exchange(other.window_, nullptr);
            paint_ = other.paint_;
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }

    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }
    // The area to paint, in client coordinates.
    const RECT& UpdateRect() const { return paint_.rcPaint; }
    bool Erase() const { return paint_.fErase != FALSE; }

private:
    void Reset()
    {
        if (window_ && dc_)
            EndPaint(window_, &paint_);
        window_ = nullptr;
        dc_ = nullptr;
    }

    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// An object selected into a device context for one scope; the previous one
// goes back at its end.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h);
};
using ImageListHandle = UniqueHandle<ImageListTraits>;
