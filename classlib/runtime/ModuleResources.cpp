#include "runtime/ModuleResources.h"

#include "text/AnsiText.h"

std::optional<std::string> TModuleResources::FindString(int id) const
{
    // With a zero length LoadStringW hands back a pointer into the resource,
    // which is not terminated; its length is the answer.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(module_, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text)
        return std::nullopt;
    return ToAnsi(std::wstring_view(text, static_cast<std::size_t>(length)));
}

std::optional<std::vector<std::uint8_t>> TModuleResources::FindBitmap(int id) const
{
    // A bitmap resource is the BMP file without its file header.
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    if (!found)
        return std::nullopt;
    const DWORD size = SizeofResource(module_, found);
    HGLOBAL loaded = LoadResource(module_, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes || size == 0)
        return std::nullopt;
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    return std::vector<std::uint8_t>(first, first + size);
}
