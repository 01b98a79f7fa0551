// Reads commands, one per line, and answers each with one JSON line:
//   find TIMEOUT_MS TITLE      a visible top-level window of that title
//   describe HWND              its title, styles, rectangles and controls
//   list HWND                  a list box's entries, selection and caret
//   windows HWND               the visible top-level windows of its process
//   keys HWND KEY...           makes it the foreground window and types each
//                              KEY: [shift+][ctrl+][alt+]NAME (down, up, home,
//                              end, enter, esc, space, tab, f1, a letter)
//   click HWND X Y COUNT MODS  clicks COUNT times at client point X, Y with
//                              MODS held ("shift", "ctrl+shift", "-" for none)
//   itemrect HWND INDEX        a list entry's rectangle in its client area
//   text HWND                  a window's text
//   screen HWND X Y            client point X, Y in screen coordinates
// Handles are decimal. Input goes through SendInput, as a user's would.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "json_out.h"
#include "platform/base/win32/wide_text.h"

namespace {

HWND Handle(const std::string& text) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(text))); }

long long Number(HWND window) { return static_cast<long long>(reinterpret_cast<std::uintptr_t>(window)); }

std::string Text(HWND window) {
    // WM_GETTEXT reaches another process's window as the system marshals it.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()));
    wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return win32::Bytes(wide);
}

std::string ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return win32::Bytes(name);
}

std::string RectJson(const RECT& r) {
    return JsonArray({std::to_string(r.left), std::to_string(r.top), std::to_string(r.right), std::to_string(r.bottom)});
}

std::string Find(std::istream& args) {
    int timeout = 0;
    args >> timeout;
    std::string title;
    std::getline(args >> std::ws, title);
    const std::wstring wide = win32::Wide(title);
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(timeout);
    for (;;) {
        HWND found = FindWindowW(nullptr, wide.c_str());
        if (found != nullptr && IsWindowVisible(found)) return JsonObject().AddBool("ok", true).Add("hwnd", Number(found)).Text();
        if (static_cast<LONG>(GetTickCount() - deadline) >= 0) return JsonObject().AddBool("ok", false).Text();
        Sleep(10);
    }
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

std::string Describe(HWND window) {
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    std::vector<std::string> controls;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        controls.push_back(JsonObject()
                               .Add("hwnd", Number(child))
                               .Add("class", ClassOf(child))
                               .Add("id", GetDlgCtrlID(child))
                               .Add("text", Text(child))
                               .Add("style", static_cast<long long>(GetWindowLongW(child, GWL_STYLE) & 0xFFFFFFFFu))
                               .Add("exstyle", static_cast<long long>(GetWindowLongW(child, GWL_EXSTYLE) & 0xFFFFFFFFu))
                               .AddBool("visible", IsWindowVisible(child) != 0)
                               .AddRaw("rect", RectJson(r))
                               .Text());
    }
    HWND focus = FocusOf(window);
    return JsonObject()
        .AddBool("ok", IsWindow(window) != 0)
        .Add("title", Text(window))
        .Add("class", ClassOf(window))
        .Add("style", static_cast<long long>(GetWindowLongW(window, GWL_STYLE) & 0xFFFFFFFFu))
        .Add("exstyle", static_cast<long long>(GetWindowLongW(window, GWL_EXSTYLE) & 0xFFFFFFFFu))
        .AddBool("enabled", IsWindowEnabled(window) != 0)
        .AddBool("visible", IsWindowVisible(window) != 0)
        .AddRaw("frame", RectJson(frame))
        .AddRaw("client", RectJson(client))
        .Add("focus", focus != nullptr ? GetDlgCtrlID(focus) : 0)
        .Add("owner", Number(GetWindow(window, GW_OWNER)))
        .AddRaw("controls", JsonArray(controls))
        .Text();
}

std::string List(HWND list) {
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    std::vector<std::string> entries, selected;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, i, 0);
        std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        const LRESULT copied = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()));
        wide.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
        entries.push_back(JsonString(win32::Bytes(wide)));
        if (SendMessageW(list, LB_GETSEL, i, 0) > 0) selected.push_back(std::to_string(i));
    }
    return JsonObject()
        .AddBool("ok", count >= 0)
        .AddRaw("entries", JsonArray(entries))
        .AddRaw("selected", JsonArray(selected))
        .Add("caret", SendMessageW(list, LB_GETCARETINDEX, 0, 0))
        .Add("top", SendMessageW(list, LB_GETTOPINDEX, 0, 0))
        .Text();
}

struct Gathered {
    DWORD process = 0;
    std::vector<std::string> windows;
};

BOOL CALLBACK Gather(HWND window, LPARAM param) {
    auto* gathered = reinterpret_cast<Gathered*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != gathered->process || !IsWindowVisible(window)) return TRUE;
    std::vector<std::string> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) texts.push_back(JsonString(Text(child)));
    }
    gathered->windows.push_back(JsonObject()
                                    .Add("hwnd", Number(window))
                                    .Add("title", Text(window))
                                    .Add("class", ClassOf(window))
                                    .AddBool("enabled", IsWindowEnabled(window) != 0)
                                    .Add("owner", Number(GetWindow(window, GW_OWNER)))
                                    .AddRaw("texts", JsonArray(texts))
                                    .Text());
    return TRUE;
}

std::string Windows(HWND window) {
    Gathered gathered;
    GetWindowThreadProcessId(window, &gathered.process);
    if (gathered.process != 0) EnumWindows(&Gather, reinterpret_cast<LPARAM>(&gathered));
    return JsonObject().AddBool("ok", gathered.process != 0).AddRaw("windows", JsonArray(gathered.windows)).Text();
}

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

WORD KeyCode(const std::string& name) {
    static const std::pair<const char*, WORD> kNames[] = {
        {"down", VK_DOWN}, {"up", VK_UP},       {"home", VK_HOME},     {"end", VK_END},   {"enter", VK_RETURN},
        {"esc", VK_ESCAPE}, {"space", VK_SPACE}, {"tab", VK_TAB},       {"f1", VK_F1},     {"next", VK_NEXT},
        {"prior", VK_PRIOR}};
    for (const auto& [text, code] : kNames) {
        if (name == text) return code;
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return static_cast<WORD>(std::toupper(name[0]));
    return 0;
}

// Modifiers in a key ("shift+ctrl+down"): pressed in order, released backwards.
std::vector<WORD> Modifiers(std::string& key) {
    std::vector<WORD> held;
    for (;;) {
        const auto plus = key.find('+');
        if (plus == std::string::npos) return held;
        const std::string name = key.substr(0, plus);
        key.erase(0, plus + 1);
        if (name == "shift") held.push_back(VK_SHIFT);
        if (name == "ctrl") held.push_back(VK_CONTROL);
        if (name == "alt") held.push_back(VK_MENU);
    }
}

void Foreground(HWND window) {
    if (GetForegroundWindow() == window) return;
    SetForegroundWindow(window);
    for (int i = 0; i < 100 && GetForegroundWindow() != window; ++i) Sleep(10);
}

bool SendAll(std::vector<INPUT>& inputs) {
    return inputs.empty() || SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

std::string Keys(HWND window, std::istream& args) {
    Foreground(window);
    bool ok = true;
    std::string typed;
    while (args >> typed) {
        std::vector<WORD> held = Modifiers(typed);
        const WORD key = KeyCode(typed);
        if (key == 0) return JsonObject().AddBool("ok", false).Add("error", "unknown key " + typed).Text();
        std::vector<INPUT> inputs;
        for (WORD modifier : held) inputs.push_back(Key(modifier, false));
        inputs.push_back(Key(key, false));
        inputs.push_back(Key(key, true));
        for (auto it = held.rbegin(); it != held.rend(); ++it) inputs.push_back(Key(*it, true));
        ok = SendAll(inputs) && ok;
        // Each key is a gesture of its own, as when typed.
        Sleep(30);
    }
    return JsonObject().AddBool("ok", ok).Text();
}

std::string Click(HWND window, std::istream& args) {
    POINT at{};
    int count = 1;
    std::string mods;
    args >> at.x >> at.y >> count;
    args >> mods;
    mods += "+";
    std::vector<WORD> held = Modifiers(mods);
    ClientToScreen(window, &at);
    HWND top = GetAncestor(window, GA_ROOT);
    Foreground(top);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    auto mouse = [&](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((at.x * 65536 + width / 2) / width);
        input.mi.dy = static_cast<LONG>((at.y * 65536 + height / 2) / height);
        input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
        return input;
    };
    std::vector<INPUT> inputs;
    for (WORD modifier : held) inputs.push_back(Key(modifier, false));
    inputs.push_back(mouse(MOUSEEVENTF_MOVE));
    bool ok = SendAll(inputs);
    Sleep(30);
    for (int i = 0; i < count; ++i) {
        std::vector<INPUT> press{mouse(MOUSEEVENTF_LEFTDOWN), mouse(MOUSEEVENTF_LEFTUP)};
        ok = SendAll(press) && ok;
        Sleep(count > 1 ? 20 : 30);
    }
    std::vector<INPUT> release;
    for (auto it = held.rbegin(); it != held.rend(); ++it) release.push_back(Key(*it, true));
    ok = SendAll(release) && ok;
    return JsonObject().AddBool("ok", ok).Text();
}

std::string ItemRect(HWND list, int index) {
    RECT r{};
    const LRESULT result = SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return JsonObject().AddBool("ok", result != LB_ERR).AddRaw("rect", RectJson(r)).Text();
}

std::string Run(const std::string& line) {
    std::istringstream args(line);
    std::string command, handle;
    args >> command;
    if (command == "find") return Find(args);
    args >> handle;
    if (handle.empty()) return JsonObject().AddBool("ok", false).Add("error", "no handle").Text();
    HWND window = Handle(handle);
    if (command == "describe") return Describe(window);
    if (command == "list") return List(window);
    if (command == "windows") return Windows(window);
    if (command == "keys") return Keys(window, args);
    if (command == "click") return Click(window, args);
    if (command == "text") return JsonObject().AddBool("ok", IsWindow(window) != 0).Add("text", Text(window)).Text();
    if (command == "screen") {
        POINT at{};
        args >> at.x >> at.y;
        const bool ok = ClientToScreen(window, &at) != 0;
        return JsonObject().AddBool("ok", ok).Add("x", at.x).Add("y", at.y).Text();
    }
    if (command == "itemrect") {
        int index = 0;
        args >> index;
        return ItemRect(window, index);
    }
    return JsonObject().AddBool("ok", false).Add("error", "unknown command " + command).Text();
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string reply;
        try {
            reply = Run(line);
        } catch (...) {
            reply = JsonObject().AddBool("ok", false).Add("error", "bad command").Text();
        }
        std::fputs((reply + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
