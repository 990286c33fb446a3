// TSonveloPropertyPage: the control's property page (caption, enabled, 3-D
// look), shown by the "Properties" verb in the system's property frame.
#pragma once

#include "runtime/ComPtr.h"
#include "SonveloXControl1_h.h"

#include <windows.h>
#include <ocidl.h>

#include <string>
#include <vector>

extern const CLSID CLSID_SonveloPropertyPage;

class TSonveloPropertyPage final : public IPropertyPage {
public:
    static HRESULT Create(REFIID iid, void** object);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPropertyPage
    STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
    STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    STDMETHODIMP Deactivate() override;
    STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
    STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
    STDMETHODIMP Show(UINT command) override;
    STDMETHODIMP Move(LPCRECT rect) override;
    STDMETHODIMP IsPageDirty() override;
    STDMETHODIMP Apply() override;
    STDMETHODIMP Help(LPCOLESTR helpFolder) override;
    STDMETHODIMP TranslateAccelerator(MSG* message) override;

private:
    TSonveloPropertyPage();
    ~TSonveloPropertyPage();

    __attribute__((force_align_arg_pointer)) static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message,
                                                                                WPARAM wParam, LPARAM lParam);
    // The first object's values into the page's controls.
    void ShowValues();
    // The page's controls into the values Apply puts.
    void TakeValues();
    void SetDirty(bool dirty);

    LONG references_ = 1;
    ComPtr<IPropertyPageSite> site_;
    std::vector<ComPtr<ISonvelo>> objects_;
    HWND dialog_ = nullptr;
    std::wstring caption_;
    bool enabled_ = true;
    bool ctl3D_ = true;
    bool dirty_ = false;
    bool showing_ = false; // the controls are being filled, not edited
};
