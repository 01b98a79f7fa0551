// Mnemonics: the letter a "&" marks in a control's caption, and the letter a
// key press would choose one by. Inside the window system only.
#pragma once

#include <QString>

class QKeyEvent;

namespace window_system {

struct Window;

// The letter a "&" marks in a caption, lower case; empty when none.
QString MnemonicOf(const QString& text);

// The letter or digit of a key press, lower case, as a caption's mnemonic is
// matched against it; empty for any other key.
QString MnemonicLetter(const QKeyEvent& key);

// The visible, enabled control of dialog whose mnemonic is letter (lower
// case): a button, or a static whose mnemonic hands the focus on; null when
// none has it.
Window* MnemonicControl(const Window& dialog, const QString& letter);

}  // namespace window_system
