#pragma once

// A read-only multi-line text pane with a vertical scroll bar; lines are
// added at the end. With a bound on the characters kept, the oldest lines go
// once the text passes it, down to half the bound at once (whole lines).

#include "windowing/WinControl.h"

#include <string>
#include <vector>

class TMemo : public TWinControl {
public:
    TMemo(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width, int height);

    void LinesAdd(const std::string& line);
    std::vector<std::string> Lines() const;
    // 0 keeps every line.
    void SetKeptChars(std::size_t chars) { keptChars_ = chars; }

private:
    void DropOldestLines();

    bool empty_ = true;
    std::size_t keptChars_ = 0;
};
