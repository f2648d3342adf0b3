#pragma once
// The week-at-a-glance display menus of "&Print" with "&Display" checked: one
// landscape page for every seven menu days of the current set, seven weekday
// columns by breakfast, lunch and supper, each cell one day's items of one
// diet column, for posting on the units. Every page is a print document of
// its own.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ltc {
class PrintSurface;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;
class MenuHost;

// The face of the main window's "&x" button, which the headings borrow.
inline constexpr const char* kCommand3Face = "CB8";
inline constexpr const char* kDisplayCaption =
    " Printing Display Menus .................................................";
inline constexpr int kLandscapeWidth = 15840;  // twips across a landscape letter page
inline constexpr int kBlockRows = 25;           // item rows of one meal of one day

struct CivilDate {
    int year = 2000, month = 1, day = 1;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};
// The date days later (or earlier), across months and years.
CivilDate addDays(const CivilDate& date, long days);
std::string civilMmDdYy(const CivilDate& date);  // "01-03-27"

// The start date of the weekday headers: the text as ChkDate leaves it when
// it passes, with month, day and two-digit year (00-29 the 2000s, 30-99 the
// 1900s); none when the check fails or the year is not 0-99.
std::optional<CivilDate> displayStartDate(std::string text);

// What one run prints, as the boxes give it.
struct DisplayMenusInput {
    int week = 1;    // Text12, 1-9
    int diet = 1;    // Text13, 1-7
    std::optional<CivilDate> start;  // Text14
    int DayFrom = 1, DayTo = 1;      // Text3, Text4
    bool house = false;              // Check1
};
DisplayMenusInput displayMenusInput(const MenuState& st);

// The re-spread writes an item of a diet column whose heading asks for
// portions as the item list's 4-character portion field, one blank and the
// name: "4oz " + " " + "Orange Juice".
inline constexpr int kPortionWidth = 4;

// Whether an item text begins with a portion as the re-spread writes it: a
// portion of 1-3 characters (the text up to its first double blank, not
// beginning with a blank), blanks from there through character 5 (the rest
// of the portion field and the blank after it), and from character 6 on a
// name that is not all blanks. "4oz  Orange Juice" and "1c   Rice" do;
// "1/2c Peas" (a full portion field, no double blank after it), "Milk  2%"
// (four characters before the double blank) and "     Toast" (no portion)
// do not.
bool portionAtStart(std::string_view cell);

// An item text as the page shows it: cut before its first double blank, which
// drops the 25-character field's trailing blanks (a text that begins with a
// double blank stays whole); in a column whose heading asks for portions, a
// text that begins with a portion loses only its trailing blanks, so its
// name stays with it.
std::string displayItemText(std::string_view cell, bool portionedColumn);

// An item cell as it is printed: its display text (above), then fitted into
// its column (2100 twips, 2010 in column 7) at 10, 9 or 8 points, then cut to
// 23 and 21 characters; the last step prints whatever its width. Leaves the
// surface at the size found.
struct FittedItem {
    std::string text;
    double size = 10;
    friend bool operator==(const FittedItem&, const FittedItem&) = default;
};
FittedItem fitItem(PrintSurface& surface, std::string_view cell, int column, bool portionedColumn = false);

// The weekday header of column c (1-7) and its X: the name alone, or the name,
// two blanks and the date.
std::string weekdayHeader(int column, const std::optional<CivilDate>& date);
int weekdayHeaderX(int column, bool dated);

// Where the room of weekday column c (1-7) ends, twips: at the next column
// line, Saturday's at the frame's right edge, the air kept clear of them
// taken off. Its headings, labels and items stay left of it.
double displayColumnRight(const MenuState& st, int column);
// Draws a weekday header of column c at its X, in its column's room, in the
// surface's font.
void drawWeekdayHeader(PrintSurface& surface, const MenuState& st, int column, std::string_view header,
                       bool dated);

// The run: shifts the page frame by Text17 (sideways) and Text18 (down), shows
// " Printing Display Menus ..." while the pages go out (the window repaints
// once per page), prints the days of the range whose day file exists for the
// menu facility or facility 1, then puts the caption back and loads the main
// window's day again. A page the printer refuses shows "Printing failed on
// <printer>." once and ends the run; a last page that received no item is
// thrown away.
void PrFancy(MenuState& st, MenuHost& host, PrintSurface& surface);

}  // namespace ltc::menu
