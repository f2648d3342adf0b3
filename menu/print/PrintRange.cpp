/*
 * Reads the main window's range boxes into a TextSheetRange, each box as a rounded whole number,
 * then applies the fallbacks the header names.
 */
#include "menu/print/PrintRange.h"

#include <algorithm>
#include <string_view>

#include "menu/core/MenuState.h"
#include "platform/core/Fields.h"

namespace ltc::menu {

namespace {

// Clamping before the int cast keeps a huge typed value from overflowing; a clamped value still
// lies outside 1-999 and falls back.
int wholeValue(std::string_view text) { return int(std::clamp(roundHalfEven(readNumber(text)), -100000L, 100000L)); }

}  // namespace

TextSheetRange textSheetRange(const MenuState& st) {
    const Form1Boxes& b = st.Boxes.Form1;
    TextSheetRange r;
    r.DayFrom = wholeValue(b.Text3);
    if (r.DayFrom < 1 || r.DayFrom > 999) r.DayFrom = 1;
    r.DayTo = wholeValue(b.Text4);
    if (r.DayTo < r.DayFrom || r.DayTo > 999) r.DayTo = r.DayFrom;
    r.SetTo = wholeValue(b.Text6);
    if (r.SetTo < 1 || r.SetTo > 4) r.SetTo = 2;
    r.house = b.Check1 == 1;
    r.sizes = b.Check2 == 1;
    return r;
}

}  // namespace ltc::menu
