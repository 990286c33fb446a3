#pragma once

// Panels hold other controls; splitters let the operator resize the control
// docked before them.

#include "windowing/WinControl.h"

#include <functional>

class TPanel : public TWinControl {
public:
    TPanel(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width, int height);

    // After the panel changed its size.
    std::function<void()> OnResize;

protected:
    void Resized() override
    {
        if (OnResize)
            OnResize();
    }
};

class TSplitter : public TWinControl {
public:
    // A splitter docked to the left resizes the left-docked control before it;
    // one docked to the top, the top-docked control before it.
    TSplitter(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int size = 3);

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TControl* Neighbour() const;

    bool dragging_ = false;
    POINT start_{};
    int startSize_ = 0;
};
