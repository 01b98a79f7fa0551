#include "list_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace list_box_test {

ListFixture::ListFixture(DWORD style, int width, int height) {
    parent->resize(width + 20, height + 20);
    list = list_box::Create(parent.get(), style, [this](WORD code) {
        notices.order.push_back(code);
        if (code == LBN_SELCHANGE) ++notices.selchange;
        if (code == LBN_DBLCLK) ++notices.dblclk;
        if (on_notice) on_notice(code);
    });
    list->setGeometry(10, 10, width, height);
    parent->show();
    list->setFocus();
    ProcessEvents();
    // The tests count what their gestures send, the focus it was given aside.
    notices = {};
}

LRESULT ListFixture::Send(UINT message, WPARAM wparam, LPARAM lparam) const {
    return list_box::HandleMessage(list, message, wparam, lparam);
}

void ListFixture::Add(const std::string& text) const { Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())); }

void ListFixture::AddAll(const std::vector<std::string>& texts) const {
    for (const auto& text : texts) Add(text);
    ProcessEvents();
}

std::vector<std::string> ListFixture::Texts() const {
    std::vector<std::string> texts;
    const auto count = Send(LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        char buffer[MAX_PATH];
        const auto length = Send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        texts.emplace_back(buffer, static_cast<std::size_t>(length));
    }
    return texts;
}

std::vector<int> ListFixture::Selected() const {
    std::vector<int> indices(static_cast<std::size_t>(Send(LB_GETCOUNT)) + 1);
    const auto count = Send(LB_GETSELITEMS, indices.size(), reinterpret_cast<LPARAM>(indices.data()));
    indices.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
    return indices;
}

void ListFixture::ProcessEvents() { QApplication::processEvents(); }

QWidget* ListFixture::viewport() const { return static_cast<QAbstractItemView*>(list)->viewport(); }

QPoint ListFixture::RowCentre(int index) const {
    auto* view = static_cast<QAbstractItemView*>(list);
    return view->visualRect(view->model()->index(index, 0)).center();
}

void ListFixture::Click(int index, Qt::KeyboardModifiers modifiers) const {
    QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, RowCentre(index));
}

// Press, release, double-click, release: the sequence Qt 6.4 delivers to a
// widget for a double-click.
void ListFixture::DoubleClick(int index) const {
    const QPoint at = RowCentre(index);
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent double_click(QEvent::MouseButtonDblClick, QPointF(at), viewport()->mapToGlobal(QPointF(at)),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &double_click);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void ListFixture::Key(int key, Qt::KeyboardModifiers modifiers) const {
    QTest::keyClick(list, static_cast<Qt::Key>(key), modifiers);
}

}  // namespace list_box_test
