#pragma once

// TXKTWndProcComponent: a non-visual component that watches the messages of
// its owner form's window (and, with HandleApp, of the application's main
// window) through the class library's window hook. Descendants override
// WndProc; the base passes every message on.

#include "runtime/WindowHook.h"
#include "common/Xktcustomcomponent.h"

#include <windows.h>

#include <memory>
#include <string>

struct TXKTMessage {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

class TXKTWndProcComponent : public TXKTCustomComponent {
    CLASSLIB_CLASS(TXKTWndProcComponent, TXKTCustomComponent)
public:
    explicit TXKTWndProcComponent(TComponent* owner, std::string name = {});
    ~TXKTWndProcComponent() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool DesignEnabled() const { return designEnabled_; }
    void SetDesignEnabled(bool value);
    bool HandleApp() const { return handleApp_; }
    // Only while loading or designing.
    void SetHandleApp(bool value);

    TComponent* GetOwnerForm() const { return Owner(); }
    // The owner's window, or null (no owner, or one without a window).
    HWND GetOwnerHandle() const;
    // Hooks the owner's window; false when there is none, when already
    // hooked, or in the designer without DesignEnabled.
    bool NewWndProc();
    bool RestoreWndProc();
    void SilentRemove();
    bool ValidOwner() const;
    bool Hooked() const { return hook_ != nullptr; }

protected:
    // Messages of the application's main window (with HandleApp): true when handled.
    virtual bool AppWndProc(TXKTMessage& message);
    virtual void Init();
    virtual void RestoreState();
    // The owner window's messages; the base passes them to the window's
    // previous procedure (into message.result).
    virtual void WndProc(TXKTMessage& message);
    virtual void DesignEnabledChanged();
    virtual void EnabledChanged() {}
    void Loaded() override;

    // 0 ordinary owner, 1 an MDI child form (MDI parent owners are not kept:
    // no program of the set makes MDI forms).
    int OwnerKind() const { return ownerKind_; }

private:
    bool enabled_ = true;
    bool designEnabled_ = false;
    bool handleApp_ = false;
    bool silentRemoval_ = false;
    bool windowDestroyed_ = false;
    int ownerKind_ = 0;
    std::unique_ptr<TWindowHook> hook_;
    std::unique_ptr<TWindowHook> appHook_;
    // A hook released from inside its own handler lives on, passing
    // everything through, until the component goes or hooks again.
    std::unique_ptr<TWindowHook> retired_;
    int inHandler_ = 0;
};
