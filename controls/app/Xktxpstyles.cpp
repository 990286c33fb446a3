/*
 * Fills the table of visual-style entry points from UxTheme.dll, or from another library object
 * handed to the binding. The binding loads the library first and looks names up only if that
 * succeeded, so after a failed load the pointers stay null.
 */
#include "app/Xktxpstyles.h"

#include "support/WinHandles.h"

namespace {

class SystemStyleLibrary : public IXKTStyleLibrary {
public:
    bool Load() override
    {
        module_.Reset(LoadLibraryW(L"UxTheme.dll"));
        return static_cast<bool>(module_);
    }
    FARPROC Proc(const char* name) override { return GetProcAddress(module_.Get(), name); }

private:
    LibraryHandle module_;
};

template <class Function>
Function EntryPoint(FARPROC proc)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(proc));
}

} // namespace

std::unique_ptr<IXKTStyleLibrary> XKTSystemStyleLibrary()
{
    return std::make_unique<SystemStyleLibrary>();
}

TXKTStyleBinding::TXKTStyleBinding(std::unique_ptr<IXKTStyleLibrary> library) : library_(std::move(library))
{
    table_.available = library_ && library_->Load();
    if (!table_.available)
        return;
// The member name, turned into a string, is also the name looked up.
#define XKT_STYLE_BIND(name) table_.name = EntryPoint<decltype(table_.name)>(library_->Proc(#name));
    XKT_STYLE_ENTRIES(XKT_STYLE_BIND)
#undef XKT_STYLE_BIND
}
