#pragma once
// The graphical spread sheet of one menu day and set on one landscape page:
// title, week and weekday, the signature block, the meal letters, the grid of
// diet columns with its heading band, the house items of breakfast, lunch and
// dinner, the alternates area and the special message. The same drawing goes
// to the preview picture and to the printer; the caller hands it the surface.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Colour.h"

namespace ltc {
class PrintSurface;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;
class MenuHost;

// The page of the preview picture (twips) and its ink.
inline constexpr double kPreviewPageWidth = 16340;
inline constexpr double kPreviewPageHeight = 11520;
inline constexpr Rgb kPreviewInk{0, 0, 64};
inline constexpr Rgb kHeadingBand{210, 250, 250};

inline constexpr const char* kUpperFace = "Times New Roman";  // the main window's "&DAY"
inline constexpr const char* kLowerFace = "CB8";              // the main window's "Em&ail"
inline constexpr const char* kNotFoundMessageSuffix = " NOT FOUND.";
inline constexpr const char* kMealLetters = "BREAKFAST   LUNCH      DINNER    ";

// Week number and weekday name of a day counted from a start day (0: the day
// itself). The week truncates toward zero; the weekday takes a true modulo,
// so the day before the start is a Saturday.
struct PvWeekDay {
    int week;
    std::string dayName;
};
PvWeekDay weekAndDay(int day, int startDay);

// PgRight of the graphical spread sheet: the width of the page measured from
// PgLeft, 600 twips less on a printer of kind 1.
int graphicalPgRight(const MenuState& st);

// The heading row and the meal rows of a day file's text (130 lines) on the
// surface, at the page frame of st. Each cell stays inside its column (and
// left of a fill-in blank on its row), drawn smaller where it would not.
void drawMealRows(const MenuState& st, PrintSurface& surface, std::string_view dayBytes);

// The whole page of the day file's text. On the printer (PvMode 0) the page
// opens in landscape; the caller ends the job. Sets SigPv to 1 and the frame
// values; station string 1 takes Text22.
void DrawForm(MenuState& st, PrintSurface& surface, std::string_view dayBytes, const DateTime& now);

// What loadPv did.
enum class PvOutcome { Drawn, OutOfRange, Missing };

// getset, the page origin, day, week, weekday and day file from the preview's
// boxes, then the drawing on the surface, or " NOT FOUND." for a missing day
// file (nothing drawn: the picture keeps what it showed).
PvOutcome loadPv(MenuState& st, MenuHost& host, PrintSurface& surface);

// The print run of "&Print", once the boxes are stored and PvMode is 0: one
// landscape job per day and set, day by day, the printer surface of the run
// given. caption shows the progress text; pageDone runs after every page (the
// viewport is laid out again, the window repaints). A job that fails is
// reported once and stops the run (false).
struct PreviewRunHooks {
    std::function<void(const std::string&)> caption;
    std::function<void()> pageDone;
};
bool printPreviewRun(MenuState& st, MenuHost& host, PrintSurface& printer, const PreviewRunHooks& hooks);

// The run's progress caption.
std::string printingCaption(int day, int set);

}  // namespace ltc::menu
