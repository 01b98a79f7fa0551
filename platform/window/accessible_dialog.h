// What assistive tools read of a dialog: Qt's own account of the widgets,
// except that a dialog disabled while a box it owns is open reads as
// disabled, though it keeps its look, that a value field reads its value
// and names the static that captions it, that a list box that lets several
// entries be selected says so, and that a button's actions do nothing while
// the user's input may not reach it (accessible_button.h). Inside the window
// system only.
#pragma once

#include "platform/window/registry.h"

namespace window_system {

// Makes Qt ask here for the accessible object of every dialog window.
void InstallAccessibleDialogs();
// Tells assistive tools that the dialog's enabled state has changed.
void AnnounceEnabledChange(const Window& dialog);

}  // namespace window_system
