#pragma once

// Dialogs that the program entry creates at start-up and the main window
// reuses, held here as empty hidden forms until each gets its controls:
// TFormUpdater (update).

#include "Form.h"

class TFormUpdater : public TForm {
public:
    explicit TFormUpdater(TComponent* owner);
};
