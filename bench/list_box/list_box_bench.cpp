// Prints how long the list box takes for what the main window asks of it
// at scale: adding n entries one by one and reading one back (which settles
// them and shows them), and selecting and deselecting every entry with one
// LB_SETSEL each, as ALL and CLEAR do, each until the view has painted.
//
//   list_box_bench [n]      (default 100000; runs offscreen)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

#include "platform/window/list_box/list_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"

namespace {

constexpr DWORD list_style = WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL |
                             LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lets the coalesced view update run and the list paint.
void ShowNow(QWidget* list) {
    QApplication::processEvents();
    static_cast<QAbstractItemView*>(list)->viewport()->repaint();
}

std::vector<std::string> Names(std::size_t n, const char* stem) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < n; ++i) names.push_back(std::string(" ") + stem + std::to_string(i) + ".wav");
    std::shuffle(names.begin(), names.end(), std::mt19937(1));
    return names;
}

struct Run {
    const char* locale;
    const char* stem;
    const char* what;
};

void Measure(const Run& run, std::size_t n) {
    setenv("LC_ALL", run.locale, 1);
    QWidget parent;
    parent.resize(320, 200);
    int notices = 0;
    QWidget* list = list_box::Create(&parent, list_style, [&notices](WORD) { ++notices; });
    list->setGeometry(10, 10, 300, 180);
    parent.show();
    QApplication::processEvents();
    const std::vector<std::string> names = Names(n, run.stem);

    auto start = Clock::now();
    for (const auto& name : names) list_box::HandleMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    const double add_ms = MsSince(start);
    char text[MAX_PATH];
    list_box::HandleMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    ShowNow(list);
    const double fill_ms = MsSince(start);

    start = Clock::now();
    for (std::size_t i = 0; i < n; ++i) list_box::HandleMessage(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    ShowNow(list);
    const double all_ms = MsSince(start);
    start = Clock::now();
    for (std::size_t i = 0; i < n; ++i) list_box::HandleMessage(list, LB_SETSEL, FALSE, static_cast<LPARAM>(i));
    ShowNow(list);
    const double clear_ms = MsSince(start);
    start = Clock::now();
    for (std::size_t i = 0; i < n; i += 2) list_box::HandleMessage(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    ShowNow(list);
    const double alternate_ms = MsSince(start);

    std::printf("%-12s %-22s n=%-7zu add %8.1f ms  add+read+paint %8.1f ms  ALL %7.1f ms  CLEAR %7.1f ms"
                "  every 2nd %7.1f ms  (notices %d)\n",
                run.locale, run.what, n, add_ms, fill_ms, all_ms, clear_ms, alternate_ms, notices);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const Run runs[] = {
        {"C", "Chime", "ASCII names"},
        {"ja_JP.UTF-8", "Chime", "ASCII (fast path)"},
        {"ja_JP.UTF-8", "\xE9\x9F\xB3", "Japanese (collator)"},
        {"da_DK.UTF-8", "Chime", "ASCII (fast path)"},
        {"da_DK.UTF-8", "Raaga", "ASCII with aa (collator)"},
    };
    for (std::size_t size : {n / 10, n}) {
        for (const Run& run : runs) Measure(run, size);
    }
    return 0;
}
