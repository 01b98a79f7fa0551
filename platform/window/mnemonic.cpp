#include "platform/window/mnemonic.h"

#include <QKeyEvent>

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

}  // namespace window_system
