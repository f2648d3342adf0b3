#pragma once
// The families the font table draws its faces in, as this machine's font
// system has them. A family the set-up did not install is not an error to
// the font system: it draws the nearest it has, with other widths and
// other lines, and a layout test would then judge the wrong face. The
// layout and print tests ask this first and stop with its account.
#include <QFont>
#include <QFontInfo>
#include <QString>
#include <map>
#include <string>

#include "platform/core/FontTable.h"

namespace ltc::test {

// The family the font system draws for a family name; a family installed
// from two foundries is named with its foundry, which is left off.
inline std::string drawnFamily(std::string_view family) {
    const QFont f(QString::fromUtf8(family.data(), qsizetype(family.size())));
    return QFontInfo(f).family().section(QStringLiteral(" ["), 0, 0).toStdString();
}

// Each family of the table that is not installed, with the faces it draws
// and the family drawn in its place; empty when every family is there.
inline std::string missingTableFamilies() {
    std::map<std::string_view, std::string> facesOf;
    for (std::string_view face : fontTableFaces()) {
        std::string& faces = facesOf[fontSubstitute(face)->family];
        faces += (faces.empty() ? "" : ", ") + std::string(face);
    }
    std::string missing;
    for (const auto& [family, faces] : facesOf) {
        const std::string drawn = drawnFamily(family);
        if (drawn == family) continue;
        missing += "the font table draws " + faces + " in \"" + std::string(family) +
                   "\", which is not installed: the font system draws \"" + drawn +
                   "\" instead. Install the set-up's font packages (scripts/setup-common.sh).\n";
    }
    return missing;
}

}  // namespace ltc::test
