#pragma once

// TAboutBox: the program's name, maker, legal notice and version, from its
// own version resource.

#include "Form.h"

#include <cstdint>

class TButton;
class TLabel;

class TAboutBox : public TForm {
public:
    // `aboutDialogOpen` is the main window's flag, set while the box is shown.
    TAboutBox(TComponent* owner, std::uint8_t& aboutDialogOpen);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::uint8_t& aboutDialogOpen_;
    TLabel& ProductName;
    TLabel& Company;
    TLabel& Copyright;
    TLabel& Version;
    TButton& OKButton;
};
