// The modal message box through which the audio classes report failures.
#pragma once

#include <string>

// Shows text in a modal message box and returns when it is closed. Safe on
// any thread.
void ShowMessage(const std::string& text);
