#include "platform/window/control_text.h"

#include <algorithm>
#include <cstring>

#include <QLabel>
#include <QPushButton>

#include "platform/window/styles.h"
#include "platform/window/text/display_text.h"

namespace window_system {

namespace {

// A static without a control to hand its mnemonic to still hides its
// marks: "&&" shows one "&", a single "&" shows nothing.
QString WithoutMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        else if (text[i] == u'&') continue;
        shown += text[i];
    }
    return shown;
}

// As much of the end as fits on the static's one line.
void ShowElided(QLabel& label, const QString& text) {
    const QString shown =
        label.fontMetrics().elidedText(OneLineText(text), Qt::ElideLeft, label.contentsRect().width());
    label.setText(shown);
    label.setToolTip(text);
    label.setAccessibleName(text);
}

void ShowStatic(QLabel& label, DWORD style, const QString& text) {
    if ((style & 0x1F) == SS_ICON) return;  // the picture stays, whatever the text
    const QString marked = (style & SS_NOPREFIX) != 0 || label.buddy() != nullptr ? text : WithoutMarks(text);
    if ((style & SS_PATHELLIPSIS) != 0) ShowElided(label, marked);
    else label.setText(marked);
}

}  // namespace

void ShowText(Window& window) {
    if (window.widget == nullptr) return;
    const QString text = DisplayText(window.text);
    switch (window.kind) {
    case Kind::Dialog: window.widget->setWindowTitle(text); break;
    case Kind::Button: static_cast<QPushButton*>(window.widget.data())->setText(text); break;
    case Kind::Static: ShowStatic(*static_cast<QLabel*>(window.widget.data()), window.style, text); break;
    case Kind::ListBox: break;
    }
}

void SetText(Window& window, const char* text) {
    window.text = text != nullptr ? text : "";
    ShowText(window);
}

int CopyText(const Window& window, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return 0;
    const int length = static_cast<int>(std::min<std::size_t>(window.text.size(), static_cast<std::size_t>(capacity - 1)));
    std::memcpy(buffer, window.text.data(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

}  // namespace window_system
