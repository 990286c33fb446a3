#pragma once

// Rich text in the reporter's dialogs: loading it into a rich-edit control and colouring the
// control's background.

#include <windows.h>

#include <string>

namespace crashreport {

// Streams rich text (RTF) into the control, replacing its contents; false when the control
// took nothing.
bool LoadRichText(HWND richEdit, const std::string& rtf);
// A colour value, or, when negative, a system colour index in its low byte.
void SetRichEditBackground(HWND richEdit, int colour);

} // namespace crashreport
