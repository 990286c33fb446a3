#include "control/ClassFactory.h"

#include "com/ServerModule.h"
#include "control/SonveloPropertyPage.h"
#include "control/Sonveloimpl1.h"

TClassFactory& TClassFactory::Control()
{
    static TClassFactory factory(TSonveloImpl::Create);
    return factory;
}

TClassFactory& TClassFactory::PropertyPage()
{
    static TClassFactory factory(TSonveloPropertyPage::Create);
    return factory;
}

STDMETHODIMP TClassFactory::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// References to the factory count as locks of the library.
STDMETHODIMP_(ULONG) TClassFactory::AddRef()
{
    LockServerModule();
    return 2;
}

STDMETHODIMP_(ULONG) TClassFactory::Release()
{
    UnlockServerModule();
    return 1;
}

STDMETHODIMP TClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return create_(iid, object);
}

STDMETHODIMP TClassFactory::LockServer(BOOL lock)
{
    if (lock)
        LockServerModule();
    else
        UnlockServerModule();
    return S_OK;
}
