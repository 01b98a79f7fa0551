#include "platform/window/dialog_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include "platform/window/text/display_text.h"

namespace window_system {

namespace {

// The templates' font and its Latin spellings, and what stands in for them,
// best first: fonts-vlgothic, then the IPA and Noto families.
const char* const kJapaneseGothicNames[] = {"ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic", "MS UI Gothic"};
const char* const kStandIns[] = {"VL PGothic", "IPAPGothic", "IPA P Gothic", "Noto Sans CJK JP", "VL Gothic", "IPAGothic"};

// Whether a font of this family is installed, by any of its names, in any
// language: fontconfig matches a family against every name a font has, and
// answers without resolving anything.
bool IsInstalled(const char* family) {
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = pattern != nullptr && objects != nullptr ? FcFontList(nullptr, pattern, objects) : nullptr;
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    if (objects != nullptr) FcObjectSetDestroy(objects);
    if (pattern != nullptr) FcPatternDestroy(pattern);
    return found;
}

// The best stand-in installed. Qt's list of families is read once: asking
// the font database for each candidate in turn has it resolve every missing
// name, which costs a millisecond at start-up. But Qt lists a family under
// its name in the desktop's language ("VL Pゴシック" in a Japanese session),
// so where none of the names below is in its list they are asked of
// fontconfig, which knows every name. Qt takes the Latin name in every
// language.
QString BestInstalledStandIn() {
    const QStringList listed = QFontDatabase::families();
    for (const char* family : kStandIns) {
        const QString name = QString::fromUtf8(family);
        if (listed.contains(name, Qt::CaseInsensitive)) return name;
    }
    for (const char* family : kStandIns) {
        if (IsInstalled(family)) return QString::fromUtf8(family);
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
