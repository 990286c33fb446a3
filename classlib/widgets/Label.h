#pragma once

// Static texts and frames.

#include "windowing/WinControl.h"

enum class TAlignment { taLeftJustify, taCenter, taRightJustify };

class TLabel : public TWinControl {
public:
    TLabel(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
           int top, int width, int height, TAlignment alignment = TAlignment::taLeftJustify);
};

// A sunken frame drawn around other controls.
class TBevel : public TWinControl {
public:
    TBevel(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
           int height);
};
