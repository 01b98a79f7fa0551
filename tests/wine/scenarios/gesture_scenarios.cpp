// The main window's template with a fixed list in its list box, for the user's
// gestures (tests/wine/compare_gestures.py types and clicks them through the
// display). Built on whichever backend of the window system it is linked
// with: Qt on Linux, the system's own on Windows.
//
// Commands on standard input, one a line:
//   reset FOCUS   fills the list afresh (nothing selected, the caret on the
//                 first entry, the first entry on top), gives the control
//                 with identifier FOCUS the focus and answers with a look
//   quit          ends the program
// F1 (WM_HELP) answers with a look too: as input, it comes after the
// gestures typed before it. A look is one JSON line: the notices and
// commands since the last look in the order they came, the selection, the
// caret, the focus, and where the entries are on the screen.
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/win_app.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "res/resource.h"
#include "res/templates.h"
#include "tests/wine/scenarios/list_geometry.h"

namespace {

constexpr UINT kReset = WM_USER + 1;
constexpr UINT kQuit = WM_USER + 2;

// Sorted the same by every backend: files (a leading space), then "[..]",
// then the directories.
constexpr const char* kEntries[] = {" alpha.wav", " apple.wav", " bell.wav",  " cello.wav", " drum.wav", " echo.wav",
                                    " flute.wav", " gong.wav",  " harp.wav",  " horn.wav",  "[..]",      "[bass]",
                                    "[choir]",    "[harp]",     "[sub]",      "[zither]"};

std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

std::string ControlName(int id) {
    switch (id) {
    case IDC_PLAY: return "play";
    case IDC_FILE_LIST: return "list";
    case IDC_ALL: return "all";
    case IDC_CLEAR: return "clear";
    case IDCANCEL: return "exit";
    case IDOK: return "ok";
    case static_cast<int>(ID_HELP): return "help";
    case 0: return "none";
    default: return std::to_string(id);
    }
}

std::string Selected(HWND list) {
    std::string out;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (SendMessageA(list, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(i);
    }
    return out;
}

long Caret(HWND list) { return static_cast<long>(SendMessageA(list, LB_GETCARETINDEX, 0, 0)); }

// A list notice with what the list shows as it comes.
std::string ListNotice(HWND list, WORD code) {
    std::string state = "(";
    state += Selected(list);
    state += " caret ";
    state += std::to_string(Caret(list));
    state += ')';
    switch (code) {
    case LBN_SELCHANGE: return "selchange" + state;
    case LBN_DBLCLK: return "dblclk" + state;
    case 3: return "selcancel";
    case 4: return "setfocus";
    case 5: return "killfocus";
    default: return "list notice " + std::to_string(code);
    }
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void Look(HWND window, const char* why) {
    HWND list = GetDlgItem(window, IDC_FILE_LIST);
    std::string heard;
    for (const std::string& item : Heard()) {
        if (!heard.empty()) heard += ',';
        heard += Quoted(item);
    }
    Heard().clear();
    const HWND focus = GetFocus();
    std::printf("{\"look\":%s,\"heard\":[%s],\"selected\":[%s],\"caret\":%ld,\"focus\":%s,\"geometry\":%s}\n",
                Quoted(why).c_str(), heard.c_str(), Selected(list).c_str(), Caret(list),
                Quoted(ControlName(focus != nullptr ? GetDlgCtrlID(focus) : 0)).c_str(),
                ListGeometryJson(static_cast<void*>(list)).c_str());
    std::fflush(stdout);
}

void Reset(HWND window, int focus) {
    HWND list = GetDlgItem(window, IDC_FILE_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const char* entry : kEntries) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    SendMessageA(list, LB_SETCARETINDEX, 0, FALSE);
    SetFocus(GetDlgItem(window, focus));
    Heard().clear();
    Look(window, "reset");
}

LRESULT Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wparam);
        if (id == IDC_FILE_LIST) {
            Heard().push_back(ListNotice(GetDlgItem(window, IDC_FILE_LIST), HIWORD(wparam)));
        } else {
            // Esc comes without the button's handle, a click with it.
            Heard().push_back("command " + ControlName(id) + (lparam == 0 ? " (no control)" : ""));
        }
        return 0;
    }
    case WM_HELP: Look(window, "F1"); return TRUE;
    case kReset: Reset(window, static_cast<int>(wparam)); return 0;
    case kQuit: EndModalLoop(window, 0); return 0;
    default: return DefDlgProcA(window, message, wparam, lparam);
    }
}

}  // namespace

int main() {
    if (!InitWindowSystem("gesture_scenarios")) return 1;
    HWND window = CreateDialogFromTemplate(kMainDialogTemplate, nullptr, &Proc, 0);
    if (window == nullptr) return 1;
    ShowWindow(window, SW_SHOW);
    std::printf("{\"ready\":true}\n");
    std::fflush(stdout);
    std::thread commands([window] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("reset ", 0) == 0) PostMessageA(window, kReset, static_cast<WPARAM>(std::stoi(line.substr(6))), 0);
            if (line == "quit") break;
        }
        PostMessageA(window, kQuit, 0, 0);
    });
    RunModalLoop(window);
    commands.join();
    DestroyWindow(window);
    return 0;
}
