#pragma once

// Modal questions with Yes/No, and Yes/No/Cancel with an optional All.

#include <windows.h>

#include <string>

enum class TQuestionAnswer { Yes, No, Cancel, All };

bool AskYesNoBox(HWND owner, const std::string& title, const std::string& text);
// Closing the box answers Cancel.
TQuestionAnswer AskYesNoCancelBox(HWND owner, const std::string& title, const std::string& text,
                                  bool withAll);
