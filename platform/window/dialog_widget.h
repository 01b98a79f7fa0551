// The widget of a dialog window: turns its own Qt events (keys it is left,
// the close box, painting, a right-click on its face) into messages for its
// procedure. Inside the window system only: this header names Qt types.
#pragma once

#include <QDialog>

#include "platform/base/types.h"

namespace window_system {

class DialogWidget : public QDialog {
public:
    DialogWidget(QWidget* owner, Qt::WindowFlags flags) : QDialog(owner, flags) {}
    void SetHandle(HWND handle) { handle_ = handle; }
    // Activates the window once it is on screen: a bare X server without a
    // window manager never activates anything by itself.
    void ActivateWhenExposed();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FocusWantsCharacters() const;
    bool PressMnemonic(const QString& key);

    HWND handle_ = nullptr;
    bool activate_when_exposed_ = false;
    bool watching_window_ = false;
};

}  // namespace window_system
