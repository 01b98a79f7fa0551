#include "platform/window/mnemonic.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/window/registry.h"
#include "platform/window/styles.h"
#include "platform/window/system.h"
#include "platform/window/window.h"

namespace window_system {

QString MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text.mid(i + 1, 1).toLower();
    }
    return {};
}

QString MnemonicLetter(const QKeyEvent& key) {
    // By the key where it is a Latin letter or a digit: with Alt held the
    // text may be empty or another character.
    const int code = key.key();
    if ((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9)) {
        return QString(QChar(code)).toLower();
    }
    const QString text = key.text();
    if (text.size() == 1 && text[0].isLetterOrNumber()) return text.toLower();
    return {};
}

Window* MnemonicControl(const Window& dialog, const QString& letter) {
    Registry* windows = Windows();
    if (windows == nullptr || letter.isEmpty()) return nullptr;
    for (HWND handle : dialog.controls) {
        Window* control = windows->Find(handle);
        if (control == nullptr || control->widget == nullptr || !control->widget->isVisible() ||
            !control->widget->isEnabled()) {
            continue;
        }
        if (control->kind == Kind::Button &&
            MnemonicOf(static_cast<QPushButton*>(control->widget.data())->text()) == letter) {
            return control;
        }
        if (control->kind == Kind::Static && (control->style & SS_NOPREFIX) == 0) {
            auto* label = static_cast<QLabel*>(control->widget.data());
            if (label->buddy() != nullptr && MnemonicOf(label->text()) == letter) return control;
        }
    }
    return nullptr;
}

}  // namespace window_system
