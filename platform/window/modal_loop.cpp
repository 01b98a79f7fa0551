// Modal runs: a nested event loop per dialog, ended by the program.
#include <QEventLoop>

#include "platform/window/system.h"
#include "platform/window/window.h"

int RunModalLoop(HWND window) {
    window_system::Registry* windows = window_system::Windows();
    window_system::Window* dialog = windows != nullptr ? windows->FindDialog(window) : nullptr;
    if (dialog == nullptr || dialog->modal_loop != nullptr) return -1;
    // The program may have ended the run before it started (while initialising).
    if (dialog->modal_ended) {
        dialog->modal_ended = false;
        return dialog->modal_result;
    }
    QEventLoop loop;
    dialog->modal_loop = &loop;
    const int result = loop.exec();
    // Destroyed meanwhile: the record is gone and the loop ended with -1.
    if (window_system::Window* still = windows->FindDialog(window)) {
        still->modal_loop = nullptr;
        still->modal_ended = false;
    }
    return result;
}

void EndModalLoop(HWND window, int result) {
    window_system::Registry* windows = window_system::Windows();
    window_system::Window* dialog = windows != nullptr ? windows->FindDialog(window) : nullptr;
    if (dialog == nullptr) return;
    dialog->modal_result = result;
    dialog->modal_ended = true;
    if (dialog->modal_loop != nullptr) dialog->modal_loop->exit(result);
}
