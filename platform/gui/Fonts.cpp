#include "platform/gui/Fonts.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace ltc {

namespace {
struct Substitute {
    const char* face;
    const char* family;
};
const Substitute kSubstitutes[] = {
    {"monog", "DejaVu Sans Mono"},
    {"mono2", "DejaVu Sans Mono"},
    {"svgc", "DejaVu Sans Mono"},
    {"times new roman", "Liberation Serif"},
    {"ms sans serif", "DejaVu Sans"},
    {"cb2", "DejaVu Sans"},
    {"cb8", "DejaVu Sans"},
    {"cb10", "DejaVu Sans"},
    {"cb11", "DejaVu Sans"},
    {"thin", "DejaVu Sans"},
    {"thin1", "DejaVu Sans"},
    {"temp installer font", "DejaVu Sans"},
};
}  // namespace

QString fontFamilyFor(std::string_view face) {
    std::string key(face);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    while (!key.empty() && key.front() == ' ') key.erase(key.begin());
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& s : kSubstitutes)
        if (key == s.face) return QString::fromLatin1(s.family);
    if (key.empty()) return QStringLiteral("DejaVu Sans");
    return QString::fromLatin1(face.data(), int(face.size())).trimmed();
}

QFont fontFor(std::string_view face, double points, bool bold) {
    QFont font(fontFamilyFor(face));
    if (points > 0) font.setPointSizeF(points);
    font.setBold(bold);
    if (font.family() == fixedPitchFamily()) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    return font;
}

QString fixedPitchFamily() { return QStringLiteral("DejaVu Sans Mono"); }

}  // namespace ltc
