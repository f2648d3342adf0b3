#include "platform/core/FontTable.h"

#include "platform/core/StationPath.h"

namespace ltc {

namespace {

struct Row {
    std::string_view face;
    FontSubstitute substitute;
};

constexpr std::string_view kSans = "DejaVu Sans";
constexpr std::string_view kNarrowSans = "Nimbus Sans Narrow";

// Each row says what its family was measured against: the texts drawn in the
// face (captions, labels, check boxes, the longest content of the boxes, and
// for CB8 the display menus' headings and item texts) in the rooms the
// windows' tables and the prints give them, at the table's size. The family
// is the one in which the most of them fit; among equals the one whose
// widest text overflows least, or, where all fit, whose texts fill their
// rooms closest. Rows marked "prints" are faces the printouts draw in, whose
// widths on the page follow this table too.
constexpr Row kRows[] = {
    // prints: the item list (183 characters across a portrait page). Every
    // fixed-pitch family is 0.600 of its size a character; DejaVu Sans Mono
    // (0.601) draws the code page's rule characters, as Liberation Mono and
    // Nimbus Mono PS do and Noto Mono does not.
    {"MonoG", {kFixedPitchFamily, true}},
    // prints: the fluid restriction worksheet. As MonoG.
    {"Mono2", {kFixedPitchFamily, true}},
    // prints: the text spread sheet (164 characters across the landscape
    // frame). As MonoG.
    {"SVGC", {kFixedPitchFamily, true}},
    // prints: the graphical spread sheet's upper part and cells, the preview,
    // the signature line, the bedside sign. Metric-compatible, so the Parts'
    // widths hold as they were drawn.
    {"Times New Roman", {"Liberation Serif", false}},
    // 134 texts, carebook's buttons (most of 900 x 375 twips) and its
    // dialogs, mealplot's "Fac #" and its copy, upload and e-mail windows:
    // fit at the table's size in
    // Nimbus Sans Narrow 129, Liberation Sans 117, Nimbus Sans 116, DejaVu
    // Sans Condensed 109, DejaVu Sans 91. prints: a print that sets no face.
    {"MS Sans Serif", {kNarrowSans, false}},
    // 8 texts, mealplot's "&MI Lists", "&Srch", "&Copy", the margin boxes and
    // three check boxes: fit in Nimbus Sans Narrow 4, DejaVu Sans Condensed
    // 2, the others 1.
    {"CB2", {kNarrowSans, false}},
    // 205 texts, mealplot's main window (its printer list too), preview and
    // copy window, carebook's pick lists and RAP dialog, and the display
    // menus' weekday headings ("Wednesday  12-31-26" at 11 points in 1860
    // twips) and the demo lists' items (10 points in 2100 twips): fit in
    // Nimbus Sans Narrow 188, DejaVu Sans Condensed, Liberation Sans and
    // Nimbus Sans 168, DejaVu Sans 156. prints: the display menus, the
    // graphical spread sheet's lower part.
    {"CB8", {kNarrowSans, false}},
    // 1 text, the preview's "&Print" (11.25 points bold in 735 twips): fits
    // in every family, fullest in DejaVu Sans (0.96 of its room).
    {"CB10", {kSans, false}},
    // 3 texts, "&Print", "Start Date", "Top/Lft": all fit in Liberation Sans
    // (0.937 of their rooms on average), DejaVu Sans Condensed (0.934) and
    // Nimbus Sans Narrow (0.78); 2 in Nimbus Sans, 1 in DejaVu Sans.
    {"cb11", {"Liberation Sans", false}},
    // 5 texts, the display-menu boxes of the main window: 4 fit in every
    // family; the start date (8 digits bold in 744 twips) comes closest in
    // Nimbus Sans Narrow (1.05 of its room; Liberation Sans 1.28, DejaVu Sans
    // 1.61).
    {"Thin", {kNarrowSans, false}},
    // 4 texts, the demo's special message lines in 6375 twips: fit in every
    // family, fullest in DejaVu Sans (0.71 on average).
    {"Thin1", {kSans, false}},
    // 2 texts, the day and set boxes (3 and 1 digits): fit in every family,
    // fullest in DejaVu Sans (0.87 on average).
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
