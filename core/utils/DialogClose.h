// A dialog's own close box against a close another program asks for.
//
// The close box (the title bar's button, the system menu's Close, Alt+F4) comes as
// WM_SYSCOMMAND SC_CLOSE and closes the dialog as its answer. A WM_CLOSE alone is a
// close of the program (taskkill without /f and the Task Manager's End task send
// it to every window of the program): the main window decides it, so that a first
// start ends at its chooser whichever of our windows the request reaches first.
#pragma once
#include "vcl/Forms.h"

// In a dialog's WM_SYSCOMMAND: the close box closes the dialog (true); any other
// command is left to the default handling (false).
bool CloseBoxClosed(TCustomForm& dialog, const TMessage& m);
// In a dialog's WM_CLOSE: the request goes to the program's main window (true), or,
// with none but the dialog, is the dialog's own (false).
bool ClosePassedToProgram(const TCustomForm& dialog);
