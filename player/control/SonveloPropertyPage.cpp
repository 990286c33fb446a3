/*
 * Edits the caption, enabled state and 3-D look of a list of ISonvelo objects through a dialog in
 * a property frame. SetObjects stores the list, Activate creates the dialog and fills it from the
 * first object, and Apply writes the page's values to the whole list. An edit reaches DialogProc,
 * which marks the page dirty and tells the site. TakeValues reads the controls in Apply, or in
 * Deactivate just before the dialog is destroyed, so a dirty page can still be applied without a
 * dialog. A null dialog_ means that the page is not active.
 */
#include "control/SonveloPropertyPage.h"

#include "com/ServerModule.h"
#include "control/SonveloResources.h"

#include <cstring>
#include <cwchar>
#include <new>

// {B915776E-2481-4948-97A5-E24A12DF39F1}
const CLSID CLSID_SonveloPropertyPage = {
    0xB915776E, 0x2481, 0x4948, {0x97, 0xA5, 0xE2, 0x4A, 0x12, 0xDF, 0x39, 0xF1}};

namespace {

const wchar_t kTitle[] = L"General";

// The dialog template's size in pixels, from the dialog base units.
SIZE PageSize()
{
    // The low word holds the horizontal base unit, equal to 4 dialog units, and the high word the
    // vertical one, equal to 8. With base units of 8 by 16 pixels the page is 200 * 8 / 4 = 400
    // wide and 62 * 16 / 8 = 124 high.
    const LONG units = GetDialogBaseUnits();
    return {MulDiv(200, LOWORD(units), 4), MulDiv(62, HIWORD(units), 8)};
}

// The copy comes from the COM task allocator because the caller of GetPageInfo frees it with
// CoTaskMemFree; null when memory runs out.
LPOLESTR TaskMemText(const wchar_t* text)
{
    const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (copy)
        std::memcpy(copy, text, bytes);
    return copy;
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

} // namespace

HRESULT TSonveloPropertyPage::Create(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    auto* page = new (std::nothrow) TSonveloPropertyPage();
    if (!page)
        return E_OUTOFMEMORY;
    // The page starts with one reference. QueryInterface adds the caller's and Release drops the
    // first, so a refused iid brings the count to zero and frees the page here.
    const HRESULT result = page->QueryInterface(iid, object);
    page->Release();
    return result;
}

TSonveloPropertyPage::TSonveloPropertyPage()
{
    LockServerModule();
}

TSonveloPropertyPage::~TSonveloPropertyPage()
{
    if (dialog_)
        DestroyWindow(dialog_);
    UnlockServerModule();
}

STDMETHODIMP TSonveloPropertyPage::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPropertyPage) {
        *object = static_cast<IPropertyPage*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) TSonveloPropertyPage::AddRef()
{
    return InterlockedIncrement(&references_);
}

STDMETHODIMP_(ULONG) TSonveloPropertyPage::Release()
{
    // The count goes through a local because references_ no longer exists after the delete.
    const ULONG count = InterlockedDecrement(&references_);
    if (count == 0)
        delete this;
    return count;
}

STDMETHODIMP TSonveloPropertyPage::SetPageSite(IPropertyPageSite* site)
{
    // A second site is refused until the first has been cleared with null.
    if (site && site_)
        return E_UNEXPECTED;
    site_ = site;
    return S_OK;
}

STDMETHODIMP TSonveloPropertyPage::Activate(HWND parent, LPCRECT rect, BOOL)
{
    if (!rect)
        return E_POINTER;
    if (dialog_)
        return E_UNEXPECTED;
    // WM_INITDIALOG runs inside this call, before dialog_ is set, so the page pointer travels as
    // lParam.
    dialog_ = CreateDialogParamW(ServerModuleHandle(), MAKEINTRESOURCEW(IDD_SONVELO_PAGE), parent, DialogProc,
                                 reinterpret_cast<LPARAM>(this));
    if (!dialog_)
        return HRESULT_FROM_WIN32(GetLastError());
    Move(rect);
    ShowValues();
    return S_OK;
}

STDMETHODIMP TSonveloPropertyPage::Deactivate()
{
    if (!dialog_)
        return E_UNEXPECTED;
    // Read while the controls still exist; a later Apply uses these values.
    TakeValues();
    DestroyWindow(dialog_);
    dialog_ = nullptr;
    return S_OK;
}

STDMETHODIMP TSonveloPropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_POINTER;
    info->cb = sizeof *info;
    info->pszTitle = TaskMemText(kTitle);
    info->size = PageSize();
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return info->pszTitle ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP TSonveloPropertyPage::SetObjects(ULONG count, IUnknown** objects)
{
    if (count && !objects)
        return E_POINTER;
    // The new list is built aside and moved in only when every object gave ISonvelo, so a failure
    // keeps the old one. A count of zero empties it.
    std::vector<ComPtr<ISonvelo>> controls;
    for (ULONG i = 0; i < count; ++i) {
        ComPtr<ISonvelo> control;
        if (!objects[i] ||
            FAILED(objects[i]->QueryInterface(IID_ISonvelo, reinterpret_cast<void**>(control.Put()))))
            return E_NOINTERFACE;
        controls.push_back(control);
    }
    objects_ = std::move(controls);
    if (dialog_)
        ShowValues();
    return S_OK;
}

STDMETHODIMP TSonveloPropertyPage::Show(UINT command)
{
    if (!dialog_)
        return E_UNEXPECTED;
    ShowWindow(dialog_, command);
    return S_OK;
}

STDMETHODIMP TSonveloPropertyPage::Move(LPCRECT rect)
{
    if (!rect)
        return E_POINTER;
    if (!dialog_)
        return E_UNEXPECTED;
    MoveWindow(dialog_, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
    return S_OK;
}

STDMETHODIMP TSonveloPropertyPage::IsPageDirty()
{
    return dirty_ ? S_OK : S_FALSE;
}

// Puts the page's values into every object; the first refusal or failure
// ends it and leaves the page dirty.
STDMETHODIMP TSonveloPropertyPage::Apply()
{
    if (!dirty_)
        return S_OK;
    if (dialog_)
        TakeValues();
    const VARIANT_BOOL enabled = enabled_ ? VARIANT_TRUE : VARIANT_FALSE;
    const VARIANT_BOOL ctl3D = ctl3D_ ? VARIANT_TRUE : VARIANT_FALSE;
    BSTR text = SysAllocStringLen(caption_.data(), static_cast<UINT>(caption_.size()));
    if (!text)
        return E_OUTOFMEMORY;
    HRESULT result = S_OK;
    for (const ComPtr<ISonvelo>& control : objects_) {
        // S_FALSE from a put counts as a refusal, hence the tests for S_OK rather than SUCCEEDED.
        // Objects before the refusing one keep their new values.
        result = control->put_Caption(text);
        if (result == S_OK)
            result = control->put_Enabled(enabled);
        if (result == S_OK)
            result = control->put_Ctl3D(ctl3D);
        if (result != S_OK)
            break;
    }
    SysFreeString(text);
    if (result == S_OK)
        SetDirty(false);
    // S_FALSE is a success code, so passing it on would make a refusal look like success to the
    // caller.
    return result == S_FALSE ? E_FAIL : result;
}

STDMETHODIMP TSonveloPropertyPage::Help(LPCOLESTR)
{
    return E_NOTIMPL; // the page has no help
}

STDMETHODIMP TSonveloPropertyPage::TranslateAccelerator(MSG* message)
{
    if (!message)
        return E_POINTER;
    // S_FALSE hands the message back to the frame for its own handling.
    return dialog_ && IsDialogMessageW(dialog_, message) ? S_OK : S_FALSE;
}

void TSonveloPropertyPage::ShowValues()
{
    if (objects_.empty())
        return;
    ISonvelo& control = *objects_.front().Get();
    BSTR caption = nullptr;
    VARIANT_BOOL enabled = VARIANT_TRUE, ctl3D = VARIANT_TRUE;
    control.get_Caption(&caption);
    control.get_Enabled(&enabled);
    control.get_Ctl3D(&ctl3D);
    // Setting the edit text sends EN_CHANGE at once. With showing_ set DialogProc ignores it, so
    // filling the page does not count as an edit.
    showing_ = true;
    SetDlgItemTextW(dialog_, IDC_PAGE_CAPTION, caption ? caption : L"");
    CheckDlgButton(dialog_, IDC_PAGE_ENABLED, enabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, IDC_PAGE_CTL3D, ctl3D ? BST_CHECKED : BST_UNCHECKED);
    showing_ = false;
    SysFreeString(caption);
    SetDirty(false);
}

void TSonveloPropertyPage::TakeValues()
{
    const int length = GetWindowTextLengthW(GetDlgItem(dialog_, IDC_PAGE_CAPTION));
    // One character extra for the terminator that GetDlgItemTextW writes; the resize drops it
    // again. A caption of 3 characters takes 4 here and ends as 3.
    caption_.assign(static_cast<std::size_t>(length) + 1, L'\0');
    GetDlgItemTextW(dialog_, IDC_PAGE_CAPTION, caption_.data(), length + 1);
    caption_.resize(static_cast<std::size_t>(length));
    enabled_ = Checked(dialog_, IDC_PAGE_ENABLED);
    ctl3D_ = Checked(dialog_, IDC_PAGE_CTL3D);
}

void TSonveloPropertyPage::SetDirty(bool dirty)
{
    dirty_ = dirty;
    if (site_)
        site_->OnStatusChange(dirty ? PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE : PROPPAGESTATUS_CLEAN);
}

INT_PTR CALLBACK TSonveloPropertyPage::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    // The pointer is still null for messages that arrive before WM_INITDIALOG, such as WM_SETFONT.
    auto* page = reinterpret_cast<TSonveloPropertyPage*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!page || message != WM_COMMAND || page->showing_)
        return FALSE;
    const int code = HIWORD(wParam);
    const int id = LOWORD(wParam);
    if ((id == IDC_PAGE_CAPTION && code == EN_CHANGE) ||
        ((id == IDC_PAGE_ENABLED || id == IDC_PAGE_CTL3D) && code == BN_CLICKED)) {
        page->SetDirty(true);
        return TRUE;
    }
    return FALSE;
}
