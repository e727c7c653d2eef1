/*
 * Maps the Help key to the dialogue's help node and Esc to a posted close event, and leaves every
 * other key to the caller.
 */
#include "ui/DialogKeys.h"

#include "ui/ShowHelp.h"
#include "ui/toolkit/Window.h"

namespace vorlix {

bool HandleDialogKeys(toolkit::WindowId window, const char* helpNode, const toolkit::RawInput& input) {
    if (input.key == toolkit::RawKey::Help) {
        ShowHelpNode(helpNode);
        return true;
    }
    if (input.key == toolkit::RawKey::Escape) {
        toolkit::PostCloseEvent(window);
        return true;
    }
    return false;
}

}  // namespace vorlix
