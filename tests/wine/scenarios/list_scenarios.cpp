// The same scenarios on whichever backend of the window system this is
// linked with (Qt on Linux, the system's own on Windows), each answered on
// one line "name: result" for tests/wine/compare_scenarios.py:
//   order         entries added in a fixed order, then the drives: the order
//                 the sorted list gives
//   setsel        notices after LB_SETSEL and LB_RESETCONTENT (none expected)
//   cursel        LB_GETCURSEL after a reset, and after LB_SETCARETINDEX
//   selitems      LB_GETSELITEMS, capacity 4, after selecting everything with
//                 index -1
//   long_text     LB_GETTEXT of an entry longer than the program's buffers
//   posted        the order posted and sent messages reach the procedure in
#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/dialog_template.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"
#include "platform/window/window.h"

namespace {

constexpr int kList = 1000;
constexpr UINT kPosted = WM_USER + 1;
constexpr UINT kSent = WM_USER + 2;
constexpr UINT kEnd = WM_USER + 3;

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

LRESULT Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: return FALSE;
    case WM_COMMAND:
        if (LOWORD(wparam) == kList) Heard().push_back("notice " + std::to_string(HIWORD(wparam)));
        return 0;
    case kPosted:
        Heard().push_back("posted " + std::to_string(wparam));
        if (wparam == 1) SendMessageA(window, kSent, 0, 0);
        return 0;
    case kSent: Heard().push_back("sent"); return 0;
    case kEnd: EndModalLoop(window, 0); return 0;
    default: return DefDlgProcA(window, message, wparam, lparam);
    }
}

std::string Entries(HWND list) {
    std::string out;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[MAX_PATH] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out += (i ? "|" : "") + std::string(text);
    }
    return out;
}

std::string TakeHeard() {
    std::string out;
    for (const std::string& item : Heard()) out += (out.empty() ? "" : ",") + item;
    Heard().clear();
    return out.empty() ? "none" : out;
}

}  // namespace

int main() {
    if (!InitWindowSystem("list_scenarios")) return 1;
    static const ControlTemplate controls[] = {
        {kList, ControlClass::ListBox, "",
         WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL |
             WS_VSCROLL | WS_BORDER | WS_TABSTOP,
         5, 5, 150, 70},
    };
    const DialogTemplate dialog{.id = 1, .extended = true, .style = WS_POPUP | WS_CAPTION | DS_SETFONT,
                                .cx = 160, .cy = 80, .caption = "list scenarios", .font_name = "ＭＳ Ｐゴシック",
                                .font_points = 9, .controls = controls};
    HWND window = CreateDialogFromTemplate(dialog, nullptr, &Proc, 0);
    if (window == nullptr) return 1;
    HWND list = GetDlgItem(window, kList);

    for (const char* entry : {"[Zed]", " b.wav", "[lib32]", "[..]", " A.wav", "[-x-]", "[ab]", "[lib]", "[a-b]",
                              " c.WAV", "[a b]", "[_u]", "[1]", "[Ä]"}) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    }
    SendMessageA(list, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*"));
    std::printf("order: %s\n", Entries(list).c_str());

    SendMessageA(list, LB_SETSEL, TRUE, 0);
    SendMessageA(list, LB_SETSEL, FALSE, 0);
    SendMessageA(list, LB_SETSEL, TRUE, -1);
    const LRESULT selected = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    std::vector<int> items(4, -1);
    const LRESULT written = SendMessageA(list, LB_GETSELITEMS, items.size(), reinterpret_cast<LPARAM>(items.data()));
    std::printf("selitems: %s selected, %ld written: %d %d %d %d\n", selected == count ? "all" : "not all",
                static_cast<long>(written), items[0], items[1], items[2], items[3]);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    std::printf("setsel: %s\n", TakeHeard().c_str());

    std::printf("cursel: after reset %ld", static_cast<long>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
    for (const char* entry : {" a.wav", " b.wav", " c.wav"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    std::printf(", after adding %ld", static_cast<long>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
    SendMessageA(list, LB_SETCARETINDEX, 2, FALSE);
    std::printf(", after LB_SETCARETINDEX 2 %ld\n", static_cast<long>(SendMessageA(list, LB_GETCURSEL, 0, 0)));

    const std::string long_entry = " " + std::string(300, 'x') + ".wav";
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(long_entry.c_str()));
    std::vector<char> buffer(1024, '\0');
    const LRESULT copied = SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    std::printf("long_text: %zu bytes, LB_GETTEXT copies %ld, LB_GETTEXTLEN %ld\n", long_entry.size(),
                static_cast<long>(copied), static_cast<long>(SendMessageA(list, LB_GETTEXTLEN, 0, 0)));

    PostMessageA(window, kPosted, 1, 0);
    PostMessageA(window, kPosted, 2, 0);
    SendMessageA(window, kSent, 0, 0);
    PostMessageA(window, kEnd, 0, 0);
    RunModalLoop(window);
    std::printf("posted: %s\n", TakeHeard().c_str());
    DestroyWindow(window);
    return 0;
}
