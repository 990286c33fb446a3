#pragma once

// TXKTCustomComponent: the root of the control set's non-visual
// components: change notification with an update lock, and the
// component's own visual-style switch CtlXP.

#include "persistence/Component.h"
#include "common/Xktobject.h"

#include <string>

class TXKTCustomComponent : public TComponent {
    CLASSLIB_CLASS(TXKTCustomComponent, TComponent)
public:
    explicit TXKTCustomComponent(TComponent* owner = nullptr, std::string name = {});

    // The informational text descendants publish.
    const std::string& About() const { return about_; }
    void SetAbout(std::string about) { about_ = std::move(about); }

    TXKTNotifyEvent OnChange;
    // A flag, not a counter.
    void BeginUpdate() { updating_ = true; }
    void EndUpdate(bool doChange);
    bool Updating() const { return updating_; }
    virtual void GetChange(TObject* sender);

    bool CtlXP() const { return ctlXP_; }
    // Runs DoThemeChange when the switch changes.
    void SetCtlXP(bool value);
    // The application uses visual styles, the system has them and CtlXP is
    // on (Windows builds only).
    bool UseXP() const;

protected:
    virtual void Change();
    // The visual style or the switch changed; nothing here.
    virtual void DoThemeChange() {}

private:
    std::string about_;
    bool updating_ = false;
    bool ctlXP_ = true;
};
