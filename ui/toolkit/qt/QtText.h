#pragma once
// Text conversions between the program (UTF-8) and Qt.
#include <QString>

#include <string>
#include <string_view>

namespace vorlix::toolkit::qt {

inline QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

inline std::string FromQt(const QString& text) { return text.toStdString(); }

// "L_ocal drawer" marks its shortcut with "_"; Qt marks it with "&", so a
// literal "&" is doubled.
inline QString MnemonicLabel(std::string_view label) {
    QString out;
    for (const QChar c : ToQt(label)) {
        if (c == u'&') {
            out += u"&&";
        } else if (c == u'_') {
            out += u'&';
        } else {
            out += c;
        }
    }
    return out;
}

// The label as a screen reader says it: without the shortcut mark.
inline QString AccessibleText(std::string_view label) { return ToQt(label).remove(u'_'); }

// A label shown as given (menu texts, buttons): "&" stays a character.
inline QString PlainLabel(std::string_view label) { return ToQt(label).replace(QStringLiteral("&"), QStringLiteral("&&")); }

}  // namespace vorlix::toolkit::qt
