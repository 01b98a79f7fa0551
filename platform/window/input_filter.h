// Input the whole application sees before any widget does. Each event from
// the display first has the messages posted before it delivered; then come
// the keys that mean the same in every dialog (F1 with any modifiers,
// Alt+Space), Alt+letter kept from Qt's shortcuts so that it comes in its
// turn as a key, and the input a disabled dialog must not take. Inside the
// window system only.
#pragma once

#include <QObject>

class QWidget;

namespace window_system {

// Whether the user's input may reach the control now: not in a window no
// longer shown, nor in a dialog that a box it owns has disabled. The rule
// the filter applies to the display's input, for input that comes another
// way (an assistive tool's actions).
bool TakesUserInput(const QWidget& control);

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace window_system
