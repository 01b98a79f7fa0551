// The program's resource set: templates, strings and icons.
#include "res/resources.h"

#include "res/icon.h"
#include "res/resource.h"
#include "res/templates.h"

namespace {

// Holds addresses only, so neither template has to be constructed before this table.
const DialogTemplate* const kDialogs[] = {&kMainDialogTemplate, &kAboutDialogTemplate};

// An empty text here leaves the About entry and its separator out of the system menu.
const StringResource kStrings[] = {
    {IDS_ABOUT_MENU, "ﾊﾞｰｼﾞｮﾝ情報(mv) (&A)..."},
};

const IconResource kIcons[] = {
    {IDI_APP, kAppIconXpm},
};

const ResourceSet kResources{kDialogs, kStrings, kIcons};

}  // namespace

const ResourceSet& MorvaneResources() { return kResources; }
