#pragma once

// Up-down arrows that step a number within a range and show it in a
// buddy edit field.

#include "windowing/WinControl.h"

class TEdit;

class TUpDown : public TWinControl {
public:
    // Sits at the right edge of `buddy`, which shows the position.
    TUpDown(TComponent* owner, TWinControl* parent, std::string name, TEdit& buddy, int min, int max);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const;
    // Kept within the range; the buddy shows the new position.
    void SetPosition(int position);

private:
    TEdit& buddy_; // not owned: a control of the same form
    int min_;
    int max_;
};
