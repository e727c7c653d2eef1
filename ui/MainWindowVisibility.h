#pragma once
// The main window hidden and shown from outside its own input: the
// scripting port's ACTIVATE and DEACTIVATE, through the session's window
// hooks.
namespace vorlix {

// Brings the main window back when it is iconified, in front of the others.
void ShowIconifiedMainWindow();
// Iconifies the main window while it is open.
void IconifyOpenMainWindow();

}  // namespace vorlix
