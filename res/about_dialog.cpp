// The About box's template.
#include "res/templates.h"

#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "res/resource.h"
#include "res/version.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The first entry's text "128" is the number of IDI_APP in res/resource.h, so the two change
// together. The -1 entries are never looked up by number; only OK carries an id.
constexpr ControlTemplate kAboutControls[] = {
    {-1, ControlClass::Static, "128", kChild | SS_ICON, 10, 10, 20, 20},
    {-1, ControlClass::Static, "Morvane Version 2.1", kChild | SS_LEFT | SS_NOPREFIX | WS_GROUP, 40, 10, 119, 8},
    {-1, ControlClass::Static, kCopyrightLine, kChild | SS_LEFT | WS_GROUP, 40, 25, 155, 8},
    {IDOK, ControlClass::Button, "OK", kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 178, 7, 32, 14},
};

}  // namespace

// The tests find the open box by this caption, so a new caption must be changed there too. OK ends
// at 178 + 32 = 210, which leaves 7 units to the right edge at 217.
const DialogTemplate kAboutDialogTemplate{
    .id = IDD_ABOUT,
    .extended = false,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .ex_style = 0,
    .x = 0,
    .y = 0,
    .cx = 217,
    .cy = 45,
    .caption = "ﾊﾞｰｼﾞｮﾝ情報 Morvane",
    .font_name = "ＭＳ Ｐゴシック",
    .font_points = 9,
    .controls = kAboutControls,
};
