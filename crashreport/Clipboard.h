#pragma once

// The reporter's copy of a text to the clipboard.

#include <string>

// Puts the text (with its terminating zero) on the emptied clipboard as plain text; false when
// the clipboard cannot be opened or takes no data.
bool CopyTextToClipboard(const std::string& text);
