/*
 * Moves plain text between std::string and the clipboard's CF_TEXT format. Copying fills a global
 * block before the clipboard is opened, then hands the block over; reading copies the text out
 * while the clipboard is still open. Two scope guards free the block and close the clipboard on
 * early returns.
 */
#include "runtime/Clipboard.h"

#include <windows.h>

#include <cstring>

namespace {

// A movable global block until the clipboard takes it over.
class TGlobalBlock {
public:
    explicit TGlobalBlock(std::size_t size) : handle_(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size)) {}
    ~TGlobalBlock()
    {
        if (handle_)
            GlobalFree(handle_);
    }
    TGlobalBlock(const TGlobalBlock&) = delete;
    TGlobalBlock& operator=(const TGlobalBlock&) = delete;
    HGLOBAL Get() const { return handle_; }
    // Gives up the handle without freeing it: the destructor then finds null and does nothing.
    HGLOBAL Release()
    {
        HGLOBAL h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    HGLOBAL handle_;
};

class TOpenClipboard {
public:
    TOpenClipboard() : open_(OpenClipboard(nullptr) != FALSE) {}
    ~TOpenClipboard()
    {
        if (open_)
            CloseClipboard();
    }
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

} // namespace

bool CopyTextToClipboard(const std::string& text)
{
    // The extra byte holds the terminating zero: "abc" takes 4 bytes, an empty text 1.
    TGlobalBlock block(text.size() + 1);
    if (!block.Get())
        return false;
    void* data = GlobalLock(block.Get());
    if (!data)
        return false;
    std::memcpy(data, text.c_str(), text.size() + 1);
    GlobalUnlock(block.Get());
    TOpenClipboard clipboard;
    if (!clipboard.IsOpen() || !EmptyClipboard())
        return false;
    // On failure the block is still ours, and its destructor frees it after the clipboard closes.
    if (!SetClipboardData(CF_TEXT, block.Get()))
        return false;
    block.Release(); // the clipboard owns it now
    return true;
}

bool ClipboardText(std::string& text)
{
    TOpenClipboard clipboard;
    if (!clipboard.IsOpen())
        return false;
    // The handle belongs to the clipboard, so it is unlocked below but not freed.
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data)
        return false;
    const auto* chars = static_cast<const char*>(GlobalLock(data));
    if (!chars)
        return false;
    // The block may lack its zero: read no further than its size.
    const std::size_t size = GlobalSize(data);
    text.assign(chars, strnlen(chars, size));
    GlobalUnlock(data);
    return true;
}

bool ClipboardHasText()
{
    return IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}
