#include "tests/support/notice_window.h"

#include "platform/media/mci.h"
#include "platform/window/dialog_template.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"

namespace probe {

namespace {

LRESULT RecordNotices(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == MM_MCINOTIFY) {
        Notices().push_back({window, wparam});
        return 0;
    }
    if (message == WM_INITDIALOG) return TRUE;
    return DefDlgProcA(window, message, wparam, lparam);
}

}  // namespace

std::vector<Notice>& Notices() {
    static std::vector<Notice> notices;
    return notices;
}

std::vector<WPARAM> NoticeCodes() {
    std::vector<WPARAM> codes;
    for (const Notice& notice : Notices()) codes.push_back(notice.code);
    return codes;
}

HWND MakeNoticeWindow() {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION;
    dialog.cx = 100;
    dialog.cy = 40;
    dialog.caption = "notices";
    return CreateDialogFromTemplate(dialog, nullptr, &RecordNotices, 0);
}

}  // namespace probe
