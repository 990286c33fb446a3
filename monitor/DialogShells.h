#pragma once

// Dialogs that the program entry creates at start-up and the main window
// reuses, held here as empty hidden forms until each gets its controls:
// TFormSettings (settings), TFormView (view), TFormAdd (add device),
// TFormDevice (edit device), TFormUpdater (update).

#include "Form.h"

class TFormSettings : public TForm {
public:
    explicit TFormSettings(TComponent* owner);

    // The values the main window takes from the dialog: the defaults of
    // "MonSettings.ini" until the dialog reads the file.
    int ChunkSizeValue() const { return 768; }
    int BufferCountValue() const { return 8; }
};

class TFormView : public TForm {
public:
    explicit TFormView(TComponent* owner);
};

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
