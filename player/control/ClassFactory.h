// TClassFactory: creates the objects of the library for COM, the control and
// its property page. One factory object per class lives for the whole
// process; locks on it keep the library loaded.
#pragma once

#include <unknwn.h>

class TClassFactory final : public IClassFactory {
public:
    using Creator = HRESULT (*)(REFIID iid, void** object);

    static TClassFactory& Control();
    static TClassFactory& PropertyPage();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    explicit TClassFactory(Creator create) : create_(create) {}

    Creator create_;
};
