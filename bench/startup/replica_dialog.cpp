// A second reference for the start-up benchmark: the morvane main window's
// controls, texts, font and geometry built with plain Qt Widgets and nothing
// else (no listing, no sound, no window layer). It shows what the toolkit
// itself takes to show and paint that much window, so that the benchmark can
// tell the cost of the window's content from the cost of the program around it.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The dialog font's base units at 9 points in VL PGothic: the average width
// of the 52 letters, and the font's height.
constexpr int kBaseX = 7;

struct Control {
    int x, y, cx, cy;
};

QRect Pixels(const Control& control, int base_y) {
    return QRect(control.x * kBaseX / 4, control.y * base_y / 8, control.cx * kBaseX / 4, control.cy * base_y / 8);
}

QPushButton* Button(QDialog& dialog, const char* text, const Control& control, int base_y) {
    auto* button = new QPushButton(QString::fromUtf8(text), &dialog);
    button->setGeometry(Pixels(control, base_y));
    return button;
}

QLabel* Label(QDialog& dialog, const QString& text, const Control& control, int base_y, bool sunken) {
    auto* label = new QLabel(text, &dialog);
    if (sunken) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(Pixels(control, base_y));
    return label;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QFont font(QStringLiteral("VL PGothic"));
    font.setPointSize(9);
    QApplication::setFont(font);
    const int base_y = QFontMetrics(font).height();

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Morvane 2.1"));
    dialog.setFixedSize(Pixels({0, 0, 250, 118}, base_y).size());

    auto* play = Button(dialog, "Play(&P)", {161, 40, 85, 15}, base_y);
    play->setDefault(true);
    auto* list = new QListWidget(&dialog);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->addItems({QStringLiteral("[..]"), QStringLiteral("[-c-]")});
    list->setCurrentIndex(QModelIndex());  // no focus frame on an entry, as in the main window
    list->setGeometry(Pixels({5, 40, 150, 70}, base_y));
    Button(dialog, "ALL(&A)", {161, 58, 40, 15}, base_y);
    Button(dialog, "CLEAR(&L)", {206, 58, 40, 15}, base_y);
    auto* exit = Button(dialog, "終了(&X)", {161, 76, 85, 15}, base_y);
    Button(dialog, "ﾍﾙﾌﾟ(&H)", {161, 95, 85, 15}, base_y);
    Label(dialog, QStringLiteral("Play File:"), {5, 5, 35, 8}, base_y, false);
    Label(dialog, QStringLiteral("Directory:"), {5, 20, 35, 8}, base_y, false);
    Label(dialog, QString(), {45, 5, 200, 10}, base_y, true);
    Label(dialog, QDir::currentPath(), {45, 20, 200, 10}, base_y, true);
    QObject::connect(exit, &QPushButton::clicked, &dialog, &QDialog::reject);
    list->setFocus();
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
