// The resources of the framework tests: a small dialog with two push
// buttons, a static and a Help button, and one string.
#include "platform/framework/resources.h"
#include "platform/framework/win_app.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

constexpr ControlTemplate kControls[] = {
    {100, ControlClass::Button, "Go(&G)", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 10, 50, 14},
    {IDCANCEL, ControlClass::Button, "Quit(&Q)", kChild | BS_PUSHBUTTON | WS_TABSTOP, 100, 30, 50, 14},
    {static_cast<int>(ID_HELP), ControlClass::Button, "Help(&H)", kChild | BS_PUSHBUTTON | WS_TABSTOP, 100, 50, 50, 14},
    {200, ControlClass::Static, "", kChild | SS_LEFT, 10, 10, 80, 8},
};

const DialogTemplate kTestDialog{
    .id = 300,
    .extended = true,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .ex_style = WS_EX_APPWINDOW,
    .x = 0,
    .y = 0,
    .cx = 160,
    .cy = 70,
    .caption = "Test dialog",
    .font_name = "ＭＳ Ｐゴシック",
    .font_points = 9,
    .controls = kControls,
};

const DialogTemplate* const kDialogs[] = {&kTestDialog};
const StringResource kStrings[] = {{400, "テスト"}};
const ResourceSet kResources{kDialogs, kStrings, {}};

// Installed before any test runs, as the program's application object would.
const bool kInstalled = (SetResources(&kResources), true);

}  // namespace
