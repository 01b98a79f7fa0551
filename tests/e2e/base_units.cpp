// Prints the dialog base units of the main window's font as the desktop's
// dialog manager defines them (the average width of the 52 Latin letters,
// rounded, and the font's height), measured on the test's X server, and the
// family the font resolved to: "<x> <y> <family>".
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const char* family = argc > 1 ? argv[1] : "VL PGothic";
    const int points = argc > 2 ? std::atoi(argv[2]) : 9;
    QFont font(QString::fromUtf8(family));
    font.setPointSize(points);
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    std::printf("%d %d %s\n", (letters / 26 + 1) / 2, metrics.height(), QFontInfo(font).family().toUtf8().constData());
    return 0;
}
