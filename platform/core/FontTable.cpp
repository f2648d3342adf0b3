#include "platform/core/FontTable.h"

#include "platform/core/StationPath.h"

namespace ltc {

namespace {

struct Row {
    std::string_view face;
    FontSubstitute substitute;
};

constexpr std::string_view kSans = "DejaVu Sans";

constexpr Row kRows[] = {
    {"MonoG", {kFixedPitchFamily, true}},
    {"Mono2", {kFixedPitchFamily, true}},
    {"SVGC", {kFixedPitchFamily, true}},
    {"Times New Roman", {"Liberation Serif", false}},
    {"MS Sans Serif", {kSans, false}},
    {"CB2", {kSans, false}},
    {"CB8", {kSans, false}},
    {"CB10", {kSans, false}},
    {"cb11", {kSans, false}},
    {"Thin", {kSans, false}},
    {"Thin1", {kSans, false}},
    {"Temp Installer Font", {kSans, false}},
};

}  // namespace

std::optional<FontSubstitute> fontSubstitute(std::string_view face) {
    // Font names typed into forms and settings may carry blanks around them.
    const std::size_t start = face.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    face = face.substr(start, face.find_last_not_of(' ') - start + 1);
    for (const auto& row : kRows)
        if (sameNameIgnoringCase(face, row.face)) return row.substitute;
    return std::nullopt;
}

}  // namespace ltc
