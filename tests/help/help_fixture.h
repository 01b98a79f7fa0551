// Shared by the viewer's tests: owners, help files written on the spot, and
// the help windows as the user sees them (visible top-level windows).
#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/help/help.h"

inline HWND FakeOwner(std::uintptr_t n) { return reinterpret_cast<HWND>(0x1000 * n); }

inline std::vector<QWidget*> VisibleHelpWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->findChild<QTextBrowser*>() != nullptr) windows.push_back(widget);
    }
    return windows;
}

inline QTextBrowser* BrowserOf(QWidget* window) { return window->findChild<QTextBrowser*>(); }

// Closes what a test opened, so that every test starts with no help window.
class HelpTest : public testing::Test {
protected:
    void TearDown() override {
        for (std::uintptr_t n = 1; n <= 3; ++n) WinHelpA(FakeOwner(n), nullptr, HELP_QUIT, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(VisibleHelpWindows().empty());
    }

    std::string WriteFile(const char* name, const QByteArray& bytes) {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }

    QTemporaryDir dir_;
};
