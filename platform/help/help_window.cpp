#include "platform/help/help_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/help/sealed_text.h"

namespace {

constexpr int initial_width_px = 520;
constexpr int initial_height_px = 440;

// Read out as a window of its own, a frame, not as a bare part of one.
QAccessibleInterface* AccessibleHelpWindow(const QString&, QObject* object) {
    auto* window = dynamic_cast<HelpWindow*>(object);
    return window != nullptr ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace

HelpWindow::HelpWindow(HWND owner) : owner_(owner), browser_(new SealedBrowser(this)) {
    [[maybe_unused]] static const bool factory_installed = [] {
        QAccessible::installFactory(&AccessibleHelpWindow);
        return true;
    }();
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(initial_width_px, initial_height_px);
    QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
}

bool HelpWindow::ShowTopic(HelpFile file, DWORD_PTR context) {
    const HelpTopic* topic = file.Find(context);
    if (topic == nullptr) return false;
    Display(*topic);
    file_ = std::move(file);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    return true;
}

void HelpWindow::Display(const HelpTopic& topic) {
    setWindowTitle(QString::fromUtf8(topic.title));
    browser_->setHtml(QString::fromUtf8(topic.html));
}

void HelpWindow::FollowLink(const QUrl& link) {
    if (link.scheme() == QLatin1String("topic")) {
        bool ok = false;
        const qulonglong context = link.path().toULongLong(&ok, 16);
        if (const HelpTopic* topic = ok ? file_.Find(context) : nullptr) Display(*topic);
    } else if (link.scheme().isEmpty() && link.path().isEmpty() && link.hasFragment()) {
        browser_->scrollToAnchor(link.fragment());
    }
}
