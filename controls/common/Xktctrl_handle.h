#pragma once

// The component procedure of the control set that makes a control's window.

class TWinControl;

// Makes `control` create its window now where it has none, with its windowed
// children's (and first its parent's where that has none either); nothing
// without a control.
void XKTCreateHandle(TWinControl* control);
