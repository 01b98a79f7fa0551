// How long the help viewer takes to show the worst help files it accepts:
// each shape of viewer_bounds.h at its bound, repeated to the largest size a
// help file may have, parsed and shown in the help window until painted.
// Prints one line per file: its shape, its size, whether it was taken, and
// the time from the call to the painted window.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/help/help.h"
#include "platform/help/help_file.h"
#include "platform/help/viewer_bounds.h"

namespace {

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// A topic of the piece repeated to fill a help file of the largest size.
std::string FileOf(const std::string& piece, const std::string& once = "") {
    const std::string head = "HELP 1\n@topic 1 Bench\n" + once;
    const std::size_t room = max_help_file_bytes - head.size() - 1;
    return head + Repeat(piece, room / piece.size()) + "\n";
}

struct Shape {
    const char* name;
    std::string file;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::string deepest = Repeat("<div>", max_help_nesting) + "x" + Repeat("</div>", max_help_nesting) + "\n";
    const std::string tables = Repeat("<table><tr><td>", max_help_table_nesting) + "x" +
                               Repeat("</td></tr></table>", max_help_table_nesting) + "\n";
    const std::string cells = "<table><tr>" + Repeat("<td>x</td>", max_help_cells) + "</tr></table>\n";
    const Shape shapes[] = {
        {"words", FileOf("word ")},
        {"longest words", FileOf(std::string(max_help_word_bytes, 'a') + " ")},
        {"deepest nesting", FileOf(deepest)},
        {"deepest tables, to the cell bound",
         FileOf("<p>filler words here</p>\n", Repeat(tables, max_help_cells / max_help_table_nesting))},
        {"widest table, then words", FileOf("word ", cells)},
        {"Japanese without a blank", FileOf("再生中のファイルは一つずつ選択が外れます。")},
    };
    const std::string path = "/tmp/morvane-help-bench-" + std::to_string(::getpid()) + ".HLP";
    std::printf("%-36s %9s %6s %9s\n", "help file", "bytes", "taken", "shown ms");
    int handle = 1;
    for (const Shape& shape : shapes) {
        std::ofstream(path, std::ios::binary) << shape.file;
        QElapsedTimer timer;
        timer.start();
        const HWND owner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle++));
        const BOOL taken = WinHelpA(owner, path.c_str(), HELP_CONTEXT, 1);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) window->grab();
        }
        QApplication::processEvents();
        std::printf("%-36s %9zu %6s %9lld\n", shape.name, shape.file.size(), taken ? "yes" : "no",
                    static_cast<long long>(timer.elapsed()));
        WinHelpA(owner, path.c_str(), HELP_QUIT, 0);
        QApplication::processEvents();
    }
    ::unlink(path.c_str());
    return 0;
}
