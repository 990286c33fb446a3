// Runs a body inside a form's modal loop, once the form is shown.
#pragma once

#include "windowing/Form.h"

#include <windows.h>

#include <functional>
#include <utility>

namespace inside_modal {

inline std::function<void()> pending;

inline void CALLBACK Run(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (auto body = std::exchange(pending, nullptr))
        body();
}

} // namespace inside_modal

// Shows `form` modally, runs `body` from its loop and returns its result.
inline int ShowModalAndRun(TForm& form, std::function<void()> body)
{
    inside_modal::pending = std::move(body);
    SetTimer(nullptr, 0, 50, &inside_modal::Run);
    return form.ShowModal();
}
