#pragma once

// TAboutBox: the program's name, maker, legal notice and version, from its
// own version resource.

#include "windowing/Form.h"

#include <functional>

class TButton;
class TLabel;

class TAboutBox : public TForm {
public:
    // `shown` hears when the box is shown (true) and closed (false).
    TAboutBox(TComponent* owner, std::function<void(bool shown)> shown);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::function<void(bool shown)> shown_;
    TLabel& ProductName;
    TLabel& Company;
    TLabel& Copyright;
    TLabel& Version;
    TButton& OKButton;
};
