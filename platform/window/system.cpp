#include "platform/window/system.h"

#include <atomic>
#include <optional>
#include <string>

#include <QApplication>

#include "platform/window/accessible_dialog.h"
#include "platform/window/application.h"
#include "platform/window/dialog_font.h"
#include "platform/window/dispatcher.h"
#include "platform/window/display_probe.h"
#include "platform/window/font_configuration.h"
#include "platform/window/input_filter.h"
#include "platform/window/paint_scope.h"
#include "platform/window/window.h"

namespace window_system {

namespace {

std::atomic<System*> running{nullptr};

// QApplication keeps references to its argument count and vector for as
// long as it lives, which is as long as the process.
struct Arguments {
    std::string name;
    int count = 1;
    char* vector[2] = {nullptr, nullptr};
};

QtMessageHandler qt_handler = nullptr;

// The program prints nothing in normal running: Qt's notes about the
// desktop it runs on (no runtime folder, a platform without raise()) are
// for developers. What Qt thinks critical still goes out.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qt_handler != nullptr) qt_handler(type, context, message);
}

}  // namespace

System* Current() { return running.load(std::memory_order_acquire); }

}  // namespace window_system

bool InitWindowSystem(const char* program_name) {
    using namespace window_system;
    if (Current() != nullptr) return true;
    // Read while the display is reached and Qt starts, where that takes
    // long enough: under X it is round trips to the server and the loading
    // of Qt's X platform and its libraries. Without a display (offscreen)
    // Qt starts in a fraction of the reading, less than a thread's start
    // costs, so the first lookup reads the configuration itself.
    std::optional<FontConfigurationReader> font_configuration;
    if (ConnectsToDisplay()) font_configuration.emplace();
    // Held until Qt's own connection is open (see DisplayProbe).
    std::optional<DisplayProbe> display(std::in_place);
    if (!display->reached()) return false;
    // Lives until the process ends: windows and posted messages may be in
    // flight to the very end, and nothing needs tearing down.
    static Arguments arguments;
    arguments.name = program_name != nullptr && *program_name != '\0' ? program_name : "program";
    arguments.vector[0] = arguments.name.data();
    qt_handler = qInstallMessageHandler(&QuietMessages);
    auto* system = new System;
    system->application = std::make_unique<Application>(arguments.count, arguments.vector);
    display.reset();
    // Windows end when the program says so, not when the last one closes.
    QApplication::setQuitOnLastWindowClosed(false);
    PostedMessage::EventType();  // registered here, before any thread posts
    system->dispatcher = new Dispatcher;
    system->application->installEventFilter(new InputFilter);
    InstallAccessibleDialogs();
    if (font_configuration) font_configuration->Wait();
    InstallFontSubstitutions();
    running.store(system, std::memory_order_release);
    return true;
}
