/*
 * Gives the XPM text an external name that the resource table can use.
 */
#include "res/icon.h"

#include "res/app_icon.xpm"

const char* const* const kAppIconXpm = app_icon_xpm;
