#pragma once

// Plain text on the system clipboard.

#include <string>

// Puts the text (with its terminating zero) on the emptied clipboard as plain text; false when
// the clipboard cannot be opened or takes no data.
bool CopyTextToClipboard(const std::string& text);
// The clipboard's plain text; false when it holds none or cannot be opened.
bool ClipboardText(std::string& text);
bool ClipboardHasText();
