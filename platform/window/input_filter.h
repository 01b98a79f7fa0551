// Input the whole application sees before any widget does. Each event from
// the display first has the messages posted before it delivered; then come
// the keys that mean the same in every dialog (F1 with any modifiers,
// Alt+Space), Alt+letter kept from Qt's shortcuts so that it comes in its
// turn as a key, and the input a disabled dialog must not take. Inside the
// window system only.
#pragma once

#include <QObject>

namespace window_system {

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace window_system
