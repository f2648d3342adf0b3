#pragma once
// The print range of the main window's "&Print", as both of its printouts
// take it: the kitchen spread sheets print every day and set of it, the
// display menus every day of it.

namespace ltc::menu {

struct MenuState;

// What one run prints, as the boxes give it.
struct TextSheetRange {
    int DayFrom = 1, DayTo = 1;
    int SetTo = 2;
    bool house = false;  // "&House": starred lines only
    bool sizes = false;  // "PutScoop Si&zes"
};
// Text3, Text4, Text6, Check1 and Check2 read with their fallbacks: a first
// day outside 1-999 is 1; a last day below it or above 999 is the first; a To
// Set outside 1-4 is 2.
TextSheetRange textSheetRange(const MenuState& st);

}  // namespace ltc::menu
