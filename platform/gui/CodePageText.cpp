#include "platform/gui/CodePageText.h"

#include <QList>

#include "platform/core/CodePage.h"

namespace ltc {

QString bytesToQString(std::string_view bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    for (unsigned char b : bytes) {
        // Line ends stay line ends in captions and messages.
        if (b == '\r' || b == '\n' || b == '\t') out.append(QChar(char16_t(b)));
        else out.append(QChar(char16_t(cp437ToUnicode(b))));
    }
    return out;
}

std::string qstringToBytes(const QString& text) {
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (char32_t ch : text.toUcs4()) {
        if (ch == '\r' || ch == '\n' || ch == '\t') {
            out.push_back(char(ch));
            continue;
        }
        const int b = unicodeToCp437(ch);
        out.push_back(b < 0 ? '?' : char(b));
    }
    return out;
}

QString codePageGlyphs(std::string_view bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    // Code page 437 lies wholly in the basic plane: one QChar a byte.
    for (unsigned char b : bytes) out.append(QChar(char16_t(cp437ToUnicode(b))));
    return out;
}

}  // namespace ltc
