#include "tests/support/ui_probe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "platform/window/registry.h"

namespace probe {

QWidget* WidgetOf(HWND window) {
    window_system::Registry* registry = window_system::Windows();
    if (registry == nullptr) return nullptr;
    window_system::Window* record = registry->Find(window);
    return record != nullptr ? record->widget.data() : nullptr;
}

std::string VisibleText(HWND window) {
    QWidget* widget = WidgetOf(window);
    if (widget == nullptr) return {};
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (widget->isWindow()) return widget->windowTitle().toStdString();
    return {};
}

void PumpFor(std::chrono::milliseconds duration) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeout.count()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

MessageBoxWatcher::MessageBoxWatcher(std::chrono::milliseconds linger) : timer_(new QTimer), linger_(linger) {
    QObject::connect(timer_, &QTimer::timeout, [this] { Poll(); });
    timer_->start(5);
}

MessageBoxWatcher::~MessageBoxWatcher() { delete timer_; }

void MessageBoxWatcher::Poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box == nullptr || !box->isVisible()) continue;
        if (current_ != box) {
            current_ = box;
            shown_at_ = std::chrono::steady_clock::now();
            SeenBox seen;
            seen.text = box->text().toStdString();
            seen.caption = box->windowTitle().toStdString();
            seen.icon = box->icon();
            seen.button_count = static_cast<int>(box->buttons().size());
            if (!box->buttons().isEmpty()) seen.button_text = box->buttons().first()->text().toStdString();
            if (QWidget* owner = box->parentWidget()) {
                // Asked of the window system: a disabled window keeps its look.
                window_system::Registry* registry = window_system::Windows();
                window_system::Window* record = registry != nullptr ? registry->FindByWidget(owner) : nullptr;
                seen.owner_enabled = record != nullptr ? IsWindowEnabled(record->handle) != FALSE : owner->isEnabled();
                seen.owner_title = owner->window()->windowTitle().toStdString();
            }
            seen_.push_back(seen);
            if (while_open) while_open();
        }
        if (std::chrono::steady_clock::now() - shown_at_ >= linger_ && !box->buttons().isEmpty()) {
            box->buttons().first()->click();
            current_ = nullptr;
        }
        return;
    }
}

}  // namespace probe
