#include "DialogShells.h"

namespace {

FormParams ShellParams(const wchar_t* className, const char* caption)
{
    FormParams params;
    params.className = className;
    params.caption = caption;
    params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    params.exStyle = WS_EX_DLGMODALFRAME;
    params.position = TPosition::poOwnerFormCenter;
    return params;
}

} // namespace

TFormUpdater::TFormUpdater(TComponent* owner) : TForm(owner, "FormUpdater", ShellParams(L"TFormUpdater", "Update")) {}
