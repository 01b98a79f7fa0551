// A topic may name pictures, style sheets and links outside the help file:
// none of it is loaded or opened; only links to topics of the file work.
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "tests/help/help_fixture.h"

namespace {

// Shows a hostile help topic and checks that nothing outside the help file is drawn or opened. The
// fixture makes the temporary folder the current directory and routes four URL schemes to a
// recorder, so an attempt to open a link through QDesktopServices is noted instead of starting a
// program. The test then judges pictures and style sheets by the colours on screen, and links by
// the recorder and the window title. The handlers find the slot by the string "Open", so renaming
// it means changing that string too.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

// Compares red, green and blue exactly and masks out alpha, so blended edge pixels do not count.
int CountPixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// The cursor is collapsed two characters into the match, so that the click lands inside the link
// and not on its edge. A failed ASSERT here leaves only this helper; the calling test goes on.
void ClickText(QTextBrowser* browser, const QString& text) {
    QTextCursor found = browser->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    found.setPosition(found.selectionStart() + 2);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(found).center());
}

class HelpSealingTest : public HelpTest {
protected:
    void SetUp() override {
        previous_dir_ = QDir::currentPath();
        // Makes relative names such as red.png point at files that really exist; otherwise a
        // viewer that loaded them would still pass.
        QDir::setCurrent(dir_.path());
        for (const char* scheme : {"http", "https", "file", "topic"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder_, "Open");
    }
    // The handlers are removed while recorder_ is still alive, and the current directory is
    // restored before the base class removes the temporary folder.
    void TearDown() override {
        for (const char* scheme : {"http", "https", "file", "topic"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        QDir::setCurrent(previous_dir_);
        HelpTest::TearDown();
    }

    UrlRecorder recorder_;
    QString previous_dir_;
};

TEST_F(HelpSealingTest, OutsideResourcesStayOutAndOnlyTopicLinksWork) {
    // Red on disk, beside the help file and in the current directory; green
    // only inside the file. Whatever red appears came from outside.
    QImage red(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString png = dir_.filePath("red.png");
    ASSERT_TRUE(red.save(png));
    const QString css = QString::fromStdString(WriteFile("red.css", "body, p, td { background-color: #ff0000; }"));
    const QString url = QUrl::fromLocalFile(png).toString();
    // %1 is the style sheet's path, %2 the picture's plain path and %3 its file URL, used both as
    // a picture and as a link. The single arg call fills all three at once, so a percent sign in a
    // path is not taken for a placeholder.
    const QString topic =
        QStringLiteral("HELP 1\n@topic 1 Sealed\n"
                       "<head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
                       "<link rel=\"stylesheet\" type=\"text/css\" href=\"red.css\"></head>\n"
                       "<p><img src=\"%2\" width=\"64\" height=\"64\"> <img src=\"%3\"> <img src=\"red.png\"></p>\n"
                       "<table style=\"background-image: url(red.png)\" width=\"200\" height=\"80\"><tr><td>cell</td></tr></table>\n"
                       "<p><span style=\"background-color: #00ff00\">inside the file</span></p>\n"
                       "<p><a href=\"https://example.invalid/\">outside link</a></p>\n"
                       "<p><a href=\"%3\">file link</a></p>\n"
                       "<p><a href=\"topic:0x2\">next topic</a></p>\n"
                       "@topic 2 Second\n<p>second</p>\n")
            .arg(css, png, url);
    const std::string path = WriteFile("sealed.HLP", topic.toUtf8());

    ASSERT_EQ(WinHelpA(FakeOwner(1), path.c_str(), HELP_CONTEXT, 1), TRUE);
    QWidget* window = VisibleHelpWindows().at(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTextBrowser* browser = BrowserOf(window);

    const QImage shown = browser->viewport()->grab().toImage();
    // Green proves that the page was really drawn; without it, a blank window would pass the check
    // for red.
    EXPECT_GT(CountPixels(shown, qRgb(0, 255, 0)), 0);
    EXPECT_EQ(CountPixels(shown, qRgb(255, 0, 0)), 0);

    ClickText(browser, QStringLiteral("outside link"));
    ClickText(browser, QStringLiteral("file link"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder_.opened.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sealed"));

    // Also shows that ClickText does hit links, so the silence after the first two clicks means
    // something.
    ClickText(browser, QStringLiteral("next topic"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Second"));
    EXPECT_EQ(browser->toPlainText().trimmed(), QStringLiteral("second"));
    EXPECT_TRUE(recorder_.opened.empty());
}

}  // namespace

#include "help_sealing_test.moc"
