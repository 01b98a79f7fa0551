// Painting: the icon of a minimised window, icon statics and window icons,
// that every glyph of the window's Japanese texts renders, and the list's
// scroll bar on screens of any pixel ratio.
#include <QLabel>
#include <QScrollBar>
#include <QTextLayout>

#include "platform/window/list_box/banded_scroll_bar.h"
#include "platform/window/paint.h"
#include "tests/window/dialog_fixture.h"

namespace window_test {
namespace {

// 32 x 32, red inside a one-pixel blue border.
const char* const* RedIconXpm() {
    static std::vector<std::string> lines;
    static std::vector<const char*> xpm;
    if (xpm.empty()) {
        lines = {"32 32 2 1", "r c #FF0000", "b c #0000FF"};
        lines.push_back(std::string(32, 'b'));
        for (int row = 1; row < 31; ++row) lines.push_back("b" + std::string(30, 'r') + "b");
        lines.push_back(std::string(32, 'b'));
        for (const std::string& line : lines) xpm.push_back(line.c_str());
    }
    return xpm.data();
}

HICON TheIcon() {
    static HICON icon = CreateIconFromXpm(RedIconXpm());
    return icon;
}

constexpr ControlTemplate kIconControls[] = {
    {-1, ControlClass::Static, "128", kChild | SS_ICON, 10, 10, 20, 20},
};

// Paints the icon centred while minimised, as the program's main window does.
bool PaintIconWhenIconic(HWND window, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT || !IsIconic(window)) return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SendMessageA(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client;
    GetClientRect(window, &client);
    const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, TheIcon());
    EndPaint(window, &paint);
    return true;
}

class PaintTest : public DialogTest {
protected:
    void SetUp() override {
        ASSERT_NE(TheIcon(), nullptr);
        SetIconLoader([](int id) { return id == 128 ? TheIcon() : nullptr; });
        recorder_.on_message = &PaintIconWhenIconic;
        DialogTemplate dialog = TestTemplate();
        dialog.controls = kIconControls;
        Open(dialog);
    }

    // The dialog's own painting, its controls left out.
    QImage Painted() const {
        QWidget* window = WidgetOf(dialog_);
        QImage image(window->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        window->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }
};

TEST_F(PaintTest, WhileMinimisedTheWindowPaintsItsIconCentred) {
    ShowWindow(dialog_, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(dialog_));
    const QImage image = Painted();
    const QPoint centre(image.width() / 2, image.height() / 2);
    EXPECT_EQ(image.pixelColor(centre), QColor(Qt::red));
    // The icon's border, where the centring formula puts it.
    const int left = (image.width() - 32 + 1) / 2;
    EXPECT_EQ(image.pixelColor(left, centre.y()), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(left - 1, centre.y()), WidgetOf(dialog_)->palette().window().color());

    ShowWindow(dialog_, SW_RESTORE);
    EXPECT_FALSE(IsIconic(dialog_));
    EXPECT_NE(Painted().pixelColor(centre), QColor(Qt::red));
}

TEST_F(PaintTest, IconStaticsShowTheLoadedIconAtItsOwnSize) {
    auto* label = qobject_cast<QLabel*>(WidgetOf(GetDlgItem(dialog_, -1)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(label->size(), QSize(32, 32));
}

TEST_F(PaintTest, SetIconGivesTheWindowItsIconAndReturnsThePreviousOne) {
    EXPECT_EQ(SendMessageA(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(TheIcon())), 0);
    EXPECT_EQ(SendMessageA(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(TheIcon())),
              reinterpret_cast<LRESULT>(TheIcon()));
    EXPECT_FALSE(WidgetOf(dialog_)->windowIcon().isNull());
}

TEST_F(DialogTest, EveryGlyphOfTheWindowsJapaneseTextsRenders) {
    const char* const texts[] = {"終了(&X)", "ﾍﾙﾌﾟ(&H)", "ﾍﾙﾌﾟの起動に失敗しました。",
                                 "オープンエラー - このプログラムには, 波形出力装置が必要です.",
                                 "ﾊﾞｰｼﾞｮﾝ情報(mv) (&A)...", "ﾊﾞｰｼﾞｮﾝ情報 Morvane", "移動(&M)", "閉じる(&C)"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        QTextLayout layout(QString::fromUtf8(text), WidgetOf(dialog_)->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (quint32 index : run.glyphIndexes()) {
                EXPECT_NE(index, 0u) << "missing glyph in " << run.rawFont().familyName().toStdString();
                ++glyphs;
            }
        }
        EXPECT_GT(glyphs, 0);
    }
}

// The list's scroll bar paints in bands. In a window, whatever the screen's
// pixel ratio (window_tests.scaled runs this at 150 %), and rendered away
// from a picture's corner, it paints what Qt's own scroll bar paints.
TEST(BandedScrollBar, PaintsAsQtsScrollBar) {
    QWidget window;
    window.resize(120, 200);
    list_box::BandedScrollBar banded(Qt::Vertical, &window);
    QScrollBar plain(Qt::Vertical, &window);
    int x = 20;
    for (QScrollBar* bar : {static_cast<QScrollBar*>(&banded), &plain}) {
        bar->setRange(0, 10);
        bar->setPageStep(5);
        bar->setGeometry(x, 24, 16, 152);
        x += 40;
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    auto part = [&shown](const QWidget& bar) {
        const qreal ratio = shown.devicePixelRatio();
        return shown.copy(QRect(bar.pos() * ratio, bar.size() * ratio));
    };
    EXPECT_TRUE(part(banded) == part(plain)) << "in the window at " << shown.devicePixelRatio();

    auto rendered = [](QScrollBar& bar) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        bar.render(&image, QPoint(100, 20));
        return image;
    };
    EXPECT_TRUE(rendered(banded) == rendered(plain)) << "rendered on its own";
}

}  // namespace
}  // namespace window_test
