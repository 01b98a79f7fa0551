// The program's dialog templates.
#pragma once

#include "platform/window/dialog_template.h"

extern const DialogTemplate kMainDialogTemplate;
extern const DialogTemplate kAboutDialogTemplate;
