#pragma once

// A read-only multi-line text pane with a vertical scroll bar; lines are
// added at the end.

#include "WinControl.h"

#include <string>
#include <vector>

class TMemo : public TWinControl {
public:
    TMemo(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width, int height);

    void LinesAdd(const std::string& line);
    std::vector<std::string> Lines() const;

private:
    bool empty_ = true;
};
