// The main window's template.
#include "res/templates.h"

#include "platform/framework/win_app.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "res/resource.h"

namespace {

// Each control below needs both styles: a child without WS_VISIBLE would be created hidden.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The Play File and Directory fields show a name as it is, "&" included,
// on one line that keeps the name's end when it is too long.
constexpr DWORD kValue = kChild | SS_LEFT | SS_SUNKEN | SS_NOPREFIX | SS_PATHELLIPSIS | WS_GROUP;

// The order here is the Tab order: Play comes first, then the list, ALL, CLEAR, the exit button
// and Help. TogglePlay and PlayNext put kPlayCaption back on the Play button, so its text here
// must stay equal to that constant. LBS_EXTENDEDSEL lets several entries be selected at once,
// which OnPlay reads as its queue. ALL ends at 161 + 40 = 201 and CLEAR runs from 206 to 246, in
// line with the right edge of the wider buttons.
constexpr ControlTemplate kMainControls[] = {
    {IDC_PLAY, ControlClass::Button, "Play(&P)", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 161, 40, 85, 15},
    {IDC_FILE_LIST, ControlClass::ListBox, "",
     kChild | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL | WS_VSCROLL |
         WS_BORDER | WS_TABSTOP,
     5, 40, 150, 70},
    {IDC_ALL, ControlClass::Button, "ALL(&A)", kChild | BS_PUSHBUTTON | WS_TABSTOP, 161, 58, 40, 15},
    {IDC_CLEAR, ControlClass::Button, "CLEAR(&L)", kChild | BS_PUSHBUTTON | WS_TABSTOP, 206, 58, 40, 15},
    {IDCANCEL, ControlClass::Button, "終了(&X)", kChild | BS_PUSHBUTTON | WS_TABSTOP, 161, 76, 85, 15},
    {static_cast<int>(ID_HELP), ControlClass::Button, "ﾍﾙﾌﾟ(&H)", kChild | BS_PUSHBUTTON | WS_TABSTOP, 161, 95, 85, 15},
    {-1, ControlClass::Static, "Play File:", kChild | SS_LEFT | WS_GROUP, 5, 5, 35, 8},
    {-1, ControlClass::Static, "Directory:", kChild | SS_LEFT | WS_GROUP, 5, 20, 35, 8},
    {IDC_PLAY_FILE, ControlClass::Static, "", kValue, 45, 5, 200, 10},
    {IDC_DIRECTORY, ControlClass::Static, "", kValue, 45, 20, 200, 10},
};

}  // namespace

// WS_EX_APPWINDOW gives this popup window a taskbar button of its own.
const DialogTemplate kMainDialogTemplate{
    .id = IDD_MAIN,
    .extended = true,
    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .ex_style = WS_EX_APPWINDOW,
    .x = 0,
    .y = 0,
    .cx = 250,
    .cy = 118,
    .caption = "Morvane 2.1",
    .font_name = "ＭＳ Ｐゴシック",
    .font_points = 9,
    .controls = kMainControls,
};
