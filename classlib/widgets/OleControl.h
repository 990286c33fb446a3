#pragma once

// TOleControl: a window that holds one in-process ActiveX control. It gives
// the control a client site, an in-place site and ambient properties,
// activates it in place over its own client area, connects a sink for one
// event interface, and sets and reads properties by dispatch identifier.
// A control that cannot be created leaves a working, empty window behind:
// Available() is false and CreationError() says why.

#include "runtime/ComPtr.h"
#include "windowing/WinControl.h"

#include <ole2.h>
#include <ocidl.h>

#include <functional>
#include <map>
#include <string>

// A VARIANT that clears itself.
class OleVariant {
public:
    OleVariant() { VariantInit(&value_); }
    explicit OleVariant(long value);
    explicit OleVariant(bool value);
    // An ANSI text, carried as a COM string.
    explicit OleVariant(const std::string& text);
    OleVariant(const OleVariant& other);
    OleVariant& operator=(const OleVariant& other);
    ~OleVariant() { VariantClear(&value_); }

    const VARIANT& Get() const { return value_; }
    // For out parameters: cleared first.
    VARIANT* Put();
    VARTYPE Type() const { return value_.vt; }
    // The value converted; 0 or empty when it does not convert.
    long ToLong() const;
    std::string ToText() const;

private:
    VARIANT value_;
};

// "0x80040154 Class not registered": the code in hex and the system's text for it.
std::string OleErrorText(HRESULT result);
// The description in the thread's current COM error information; empty when there is none.
std::string OleErrorDescription();

class TOleControl : public TWinControl {
public:
    // Creates the control of class `clsid` in a child window of `parent` and
    // connects to its event interface `events` (none for GUID_NULL).
    TOleControl(TComponent* owner, TWinControl* parent, std::string name, const CLSID& clsid,
                const IID& events = GUID_NULL, int left = 0, int top = 0, int width = 185, int height = 41);
    ~TOleControl() override;

    bool Available() const { return static_cast<bool>(control_); }
    // Why the control is not available; empty when it is.
    const std::string& CreationError() const { return creationError_; }

    // The control's object, null when it is not available.
    IUnknown* ControlUnknown() const { return control_.Get(); }
    template <class Interface>
    ComPtr<Interface> ControlInterface(const IID& iid) const
    {
        ComPtr<Interface> result;
        if (control_)
            control_->QueryInterface(iid, reinterpret_cast<void**>(result.Put()));
        return result;
    }
    // The control's own window while it is active in place, else null.
    HWND ControlWindow() const;

    // Called when the control fires event `id` of the event interface, on
    // this thread; an exception goes to the application object.
    void SetEventHandler(DISPID id, std::function<void()> handler);

    // Property access through the control's IDispatch. A failure returns its
    // code and leaves the control's error description in LastError().
    HRESULT SetProperty(DISPID id, const OleVariant& value);
    HRESULT GetProperty(DISPID id, OleVariant& value);
    const std::string& LastError() const { return lastError_; }

protected:
    void Resized() override;

private:
    class Site;
    class EventSink;

    void Create(const CLSID& clsid, const IID& events);
    // Notes why creation failed at `step` and undoes what was done.
    void Fail(const std::string& step, HRESULT result);
    void Teardown();
    RECT ClientRect() const;
    HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS& parameters, VARIANT* result);

    ComPtr<IUnknown> control_;
    ComPtr<IOleObject> object_;
    ComPtr<IOleInPlaceObject> inPlace_;
    ComPtr<IDispatch> dispatch_;
    ComPtr<IConnectionPoint> eventPoint_;
    DWORD eventCookie_ = 0;
    Site* site_ = nullptr;      // one counted reference; the control holds others
    EventSink* sink_ = nullptr; // one counted reference
    std::map<DISPID, std::function<void()>> handlers_;
    std::string creationError_;
    std::string lastError_;
};
