// The program's Qt application: every event goes through its input order
// first (input_order.h). Inside the window system only.
#pragma once

#include <QApplication>

#include "platform/window/input_order.h"

namespace window_system {

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override;

private:
    InputOrder order_;
};

}  // namespace window_system
