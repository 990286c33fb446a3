/*
 * Shows modal questions and maps the pressed button to an answer. Plain questions use a message
 * box; one with an All button tries a task dialog first and falls back to a message box without
 * All.
 */
#include "runtime/QuestionBoxes.h"

#include "text/AnsiText.h"

#include <commctrl.h>

bool AskYesNoBox(HWND owner, const std::string& title, const std::string& text)
{
    // A box that could not be shown returns 0, which counts as No.
    return MessageBoxW(owner, ToWide(text).c_str(), ToWide(title).c_str(), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

TQuestionAnswer AskYesNoCancelBox(HWND owner, const std::string& title, const std::string& text, bool withAll)
{
    // Kept in locals because the task dialog's config stores bare pointers into them.
    const std::wstring wideTitle = ToWide(title);
    const std::wstring wideText = ToWide(text);
    int pressed = IDCANCEL;
    if (withAll) {
        // The message box has no All button: a task dialog with one of its own.
        constexpr int kAll = 100;
        // 100 differs from the standard button ids, such as IDYES (6) and IDNO (7), so All cannot
        // be mistaken for one of them.
        const TASKDIALOG_BUTTON all{kAll, L"All"};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof(config);
        config.hwndParent = owner;
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
        config.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | TDCBF_CANCEL_BUTTON;
        config.pszWindowTitle = wideTitle.c_str();
        config.pszContent = wideText.c_str();
        config.pszMainIcon = TD_INFORMATION_ICON;
        config.cButtons = 1;
        config.pButtons = &all;
        // Only version 6 of the common controls has it: looked up, never imported.
        using TaskDialogFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
        // Finds only a copy already loaded in the process; null leads to the message box below.
        HMODULE controls = GetModuleHandleW(L"comctl32.dll");
        const auto taskDialog = controls != nullptr ? reinterpret_cast<TaskDialogFn>(reinterpret_cast<void*>(
                                                          GetProcAddress(controls, "TaskDialogIndirect")))
                                                    : nullptr;
        if (taskDialog == nullptr || FAILED(taskDialog(&config, &pressed, nullptr, nullptr)))
            pressed =
                MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (pressed == kAll)
            return TQuestionAnswer::All;
    } else {
        pressed = MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    if (pressed == IDYES)
        return TQuestionAnswer::Yes;
    if (pressed == IDNO)
        return TQuestionAnswer::No;
    // Also reached with the 0 of a message box that failed.
    return TQuestionAnswer::Cancel;
}
