/*
 * Uses no owner window; the null caption gives the default error title.
 */
#include "audio/ShowMessage.h"

#include <windows.h>

void ShowMessage(const std::string& text)
{
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK | MB_SETFOREGROUND);
}
