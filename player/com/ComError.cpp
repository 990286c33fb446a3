/*
 * Builds a COM error object from a message and makes it the thread's current one, returning the
 * same failure code whether or not that worked.
 */
#include "com/ComError.h"

#include "text/AnsiText.h"
#include "runtime/ComPtr.h"
#include "SonveloXControl1_h.h"

#include <oleauto.h>

HRESULT ReportComError(const std::string& message)
{
    try {
        ComPtr<ICreateErrorInfo> create;
        if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
            create->SetGUID(IID_ISonvelo);
            create->SetSource(const_cast<LPOLESTR>(L"SonveloXControl1.Sonvelo"));
            // SetDescription takes a non-const string, hence a named, writable copy.
            std::wstring description = ToWide(message);
            create->SetDescription(description.data());
            ComPtr<IErrorInfo> info;
            if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(info.Put()))))
                SetErrorInfo(0, info.Get());
        }
    } catch (...) {
        // The failure code alone still reaches the caller.
    }
    return DISP_E_EXCEPTION;
}
