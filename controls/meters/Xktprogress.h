#pragma once

// TXKTProgress: the progress bar with its properties published.

#include "meters/Xktcustomprogress.h"

#include <string>

class TXKTProgress : public TXKTCustomProgress {
    CLASSLIB_CLASS_PUBLISHED(TXKTProgress, TXKTCustomProgress)
public:
    TXKTProgress(TComponent* owner, TWinControl* parent, std::string name)
        : TXKTCustomProgress(owner, parent, std::move(name))
    {
    }
};
