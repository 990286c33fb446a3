// TClassFactory: creates the control for COM. One factory object lives for
// the whole process; locks on it keep the library loaded.
#pragma once

#include <unknwn.h>

class TClassFactory final : public IClassFactory {
public:
    static TClassFactory& Instance();

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    TClassFactory() = default;
};
