#pragma once

// Dialogs that the program entry creates at start-up and the main window
// reuses, held here as empty hidden forms until each gets its controls:
// TFormAdd (add device),
// TFormDevice (edit device), TFormUpdater (update).

#include "Form.h"

class TFormAdd : public TForm {
public:
    explicit TFormAdd(TComponent* owner);
};

class TFormDevice : public TForm {
public:
    explicit TFormDevice(TComponent* owner);
};

class TFormUpdater : public TForm {
public:
    explicit TFormUpdater(TComponent* owner);
};
