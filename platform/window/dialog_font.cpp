#include "platform/window/dialog_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include "platform/window/text/display_text.h"

namespace window_system {

namespace {

// The templates' font and its Latin spellings, and what stands in for them,
// best first: fonts-vlgothic, then the IPA and Noto families.
const char* const kJapaneseGothicNames[] = {"ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic", "MS UI Gothic"};
const char* const kStandIns[] = {"VL PGothic", "IPAPGothic", "IPA P Gothic", "Noto Sans CJK JP", "VL Gothic", "IPAGothic"};

// The best stand-in the font database holds, from one reading of its
// families: asking for each candidate in turn has the database resolve every
// missing name, which costs a millisecond at start-up.
QString BestInstalledStandIn() {
    const QStringList installed = QFontDatabase::families();
    for (const char* family : kStandIns) {
        const QString name = QString::fromUtf8(family);
        if (installed.contains(name, Qt::CaseInsensitive)) return name;
    }
    return {};
}

}  // namespace

// One face, not a list: a list would be matched and shaped family by family
// on the first paint, where the best stand-in has every glyph the texts need.
void InstallFontSubstitutions() {
    const QString stand_in = BestInstalledStandIn();
    if (stand_in.isEmpty()) return;
    for (const char* name : kJapaneseGothicNames) QFont::insertSubstitution(QString::fromUtf8(name), stand_in);
}

QFont DialogFont(const char* name, int points) {
    QFont font;
    const QString family = DisplayText(name != nullptr ? name : "");
    if (!family.isEmpty()) {
        // Naming the stand-in itself, not only through the substitution,
        // keeps the metrics and the glyphs from one and the same face.
        const QStringList substitutes = QFont::substitutes(family);
        font.setFamilies(substitutes.isEmpty() ? QStringList{family} : substitutes);
    }
    font.setPointSize(points > 0 ? points : 9);
    return font;
}

BaseUnits DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return BaseUnits{(letters / 26 + 1) / 2, metrics.height()};
}

}  // namespace window_system
