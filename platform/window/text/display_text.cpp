#include "platform/window/text/display_text.h"

#include <QString>

#include "platform/window/text/cp932.h"
#include "platform/window/text/utf8_validity.h"

QString DisplayText(std::string_view bytes) {
    if (text::IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const std::string decoded = text::DecodeCp932ToUtf8(bytes);
    return QString::fromUtf8(decoded.data(), static_cast<qsizetype>(decoded.size()));
}

QString OneLineText(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x9C || u == 0x2028 ||
            u == 0x2029) {
            c = QChar::ReplacementCharacter;
        }
    }
    return text;
}
