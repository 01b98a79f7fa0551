// A list box as the main window makes it, inside a parent widget that
// records the keys the list leaves to it, with every notice counted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/window/list_box/list_box.h"
#include "platform/window/messages.h"
#include "platform/window/styles.h"

namespace list_box_test {

inline constexpr DWORD main_list_style = WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT |
                                         LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER |
                                         WS_TABSTOP;

class KeyRecorder : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

struct Notices {
    int selchange = 0;
    int dblclk = 0;
    std::vector<WORD> order;
};

class ListFixture {
public:
    explicit ListFixture(DWORD style = main_list_style, int width = 200, int height = 120);
    // The list goes first: losing the focus, it still notices.
    ~ListFixture() { parent.reset(); }

    LRESULT Send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
    void Add(const std::string& text) const;
    void AddAll(const std::vector<std::string>& texts) const;
    std::vector<std::string> Texts() const;
    std::vector<int> Selected() const;
    int Caret() const { return static_cast<int>(Send(LB_GETCURSEL)); }

    // Lets the coalesced update of the view run.
    static void ProcessEvents();
    // The centre of the entry's row, in viewport coordinates.
    QPoint RowCentre(int index) const;
    void Click(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void DoubleClick(int index) const;
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

    QWidget* viewport() const;

    std::unique_ptr<KeyRecorder> parent = std::make_unique<KeyRecorder>();
    QWidget* list = nullptr;
    Notices notices;
    // Called with every notice after it is counted, as the dialog's handler would be.
    std::function<void(WORD)> on_notice;
};

}  // namespace list_box_test
