/*
 * Prints a week-at-a-glance menu on landscape Letter: one page per seven days found, with
 * Breakfast, Lunch and Supper bands across seven weekday columns and one diet column's items under
 * them. PrFancy moves the page edges by the boxes, swaps the caption and runs a DisplayRun. The
 * run reads each day of the range from displayMenusInput, draws a page heading, gathers the day's
 * items into blocks_ and prints them when a page fills or the range ends. The free functions lay
 * out a single cell or header: fitItem shrinks or cuts an item, and displayColumnRight bounds
 * every text to its column.
 */
#include "menu/print/DisplayMenus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/Navigation.h"
#include "menu/print/PrintRange.h"
#include "menu/print/Signature.h"
#include "platform/core/Clock.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/print/PrintFailure.h"
#include "platform/print/PrintSurface.h"

namespace ltc::menu {

namespace {

constexpr Rgb kBandColour = Rgb::fromVb(16448210);  // pale cyan
constexpr int kColumnStep = 2140;                   // twips a weekday column
constexpr int kFrameInset = 50;
constexpr int kBandInset = 70;
constexpr double kTitleSize = 18, kLabelSize = 8, kHeaderSize = 11, kItemSize = 10;
constexpr int kFramePen = 10, kRulePen = 2;
// An item wider than these, in twips, is shrunk or cut by fitItem; the Saturday column (7) is held
// to 2010 rather than 2100.
constexpr int kFitWidth = 2100, kFitWidthLastColumn = 2010;

// Where each diet column's name stands on the header line (not evenly spaced).
constexpr int kDietNameColumns[7] = {25, 54, 85, 114, 144, 174, 204};
constexpr int kDietNameWidth = 15;
constexpr int kItemWidth = 25;

enum Meal { Breakfast, Lunch, Supper };
// Each meal's records and its places on the page; base is always band plus 230, e.g. Lunch 3550 +
// 230 = 3780, so items start 60 twips below the 170-twip band.
struct MealRows {
    int first, last;  // day-file records
    int band;         // top of the band below the frame top
    int labelX;       // X of the label in the Sunday column
    int base;         // first item row below the frame top
    const char* label;
};
constexpr MealRows kMeals[3] = {
    {4, 44, 300, 920, 530, "Breakfast"},
    {48, 81, 3550, 1035, 3780, "Lunch"},
    {85, 121, 7150, 975, 7380, "Supper"},
};
constexpr int kBandHeight = 170;
constexpr int kLabelAboveBandEnd = 30;  // labels stand 30 twips above the band's top
// Twips between item rows: house mode spaces its rows wider (195) than the plain sheet (165).
constexpr int kRowStep = 165, kHouseRowStep = 195;

constexpr const char* kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
// A dated header starts further left to leave room for its date, e.g. Sunday at 400 instead of
// 920.
constexpr int kHeaderXDated[7] = {400, 2540, 4680, 6700, 8910, 11100, 13120};
constexpr int kHeaderXPlain[7] = {920, 3060, 5200, 7140, 9380, 11620, 13660};

// A box's leading number rounded half to even, kept within what a page frame
// can hold.
long boxNumber(std::string_view text) { return roundHalfEven(std::clamp(readNumber(text), -1e6, 1e6)); }

// The frame edge moved by a box's shift, the sum rounded half to even.
int shifted(int edge, std::string_view shift) {
    // E.g. edge 720 with shift "100.5" gives 820.5, which rounds half to even to 820.
    return int(roundHalfEven(std::clamp(edge + readNumber(shift), -1e6, 1e6)));
}

// An out-of-range value falls back to 1, not to the nearer bound: a week box reading 12 gives week
// 1.
int inRange(std::string_view text, int low, int high) {
    const long v = boxNumber(text);
    return v < low || v > high ? 1 : int(v);
}

// Turns a count of days into year, month and day: the count is moved to start on 1 March of year 0
// and split into 400-year eras of 146097 days, and months are counted from March so a leap day
// ends the year; January and February then belong to the next year (m <= 2). Traced: z = 0 gives
// era 4, doe 135080, yoe 369, doy 306 and mp 10, so 1 January 1970.
CivilDate civilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

// Record n starts at byte (n-1)*kMenuLineLength+1 of the day file; its last two bytes are left
// off.
std::string dayRecord(std::string_view bytes, int n) {
    return field(bytes, (n - 1) * kMenuLineLength + 1, kMenuLineLength - 2);
}

// Columns are 1-based; one past the end or below 1 reads as a blank, so short records read as
// blank columns.
char col(std::string_view record, int col1) {
    return col1 >= 1 && std::size_t(col1) <= record.size() ? record[std::size_t(col1 - 1)] : ' ';
}

// Records outside the three meals (1-3, 45-47, 82-84 and past 121) give -1.
int mealOf(int record) {
    for (int m = 0; m < 3; ++m)
        if (record >= kMeals[m].first && record <= kMeals[m].last) return m;
    return -1;
}

// An item as the day file holds it, and whether its diet column's heading
// asked the re-spread for portions there.
struct Cell {
    std::string text;
    bool portioned = false;
};
using Block = std::array<std::array<Cell, kBlockRows>, 7>;  // [column][row]

// The heading line whose portion flag governs each meal's items.
constexpr int kMealHeadings[3] = {2, 46, 83};

// Whether the re-spread writes the portion into a diet column's items under
// this heading: its portion flag is above 0.
bool asksForPortions(std::string_view heading, int diet) {
    // The flag is three columns at 41 plus 30 for each diet before it, e.g. diet 3 reads columns
    // 101-103; a flag of 0 or below asks for no portions.
    return roundHalfEven(std::clamp(readNumber(field(heading, 41 + 30 * (diet - 1), 3)), -1e6, 1e6)) > 0;
}

// One print of the display range: blocks_ holds each meal's items per weekday column until a
// page's seven days are in, content_ says whether the page holds any item, and week_ and page_
// advance together at each page break.
class DisplayRun {
public:
    DisplayRun(MenuState& st, MenuHost& host, PrintSurface& surface)
        : st_(st), host_(host), surface_(surface), in_(displayMenusInput(st)) {}

    // False when a page did not reach the printer.
    bool run() {
        st_.DayFrom = in_.DayFrom;
        st_.DayTo = in_.DayTo;
        week_ = in_.week;
        surface_.setPaperSize(PaperSize::Letter);
        surface_.setOrientation(Orientation::Landscape);
        pageStart();
        // A day whose file cannot be read under either facility is skipped and takes no column, so
        // the next day read fills the column it would have had.
        for (int d = in_.DayFrom; d <= in_.DayTo; ++d) {
            const auto bytes = dayFile(d);
            if (!bytes) continue;
            // Read for every day but drawn only by heading, so a page shows the name read just
            // before its heading: the first page's from its first day, a later page's from the
            // previous page's seventh day.
            dietName_ = field(dayRecord(*bytes, 2), kDietNameColumns[in_.diet - 1], kDietNameWidth);
            if (!headed_) {
                heading();
                headed_ = true;
            }
            surface_.setFontSize(kItemSize);
            surface_.setFontBold(false);
            collect(*bytes);
            // A seventh day with more days to come closes the page: its blocks print, the page
            // goes to the printer and the next heading is drawn at once, with week_ and page_ one
            // higher; on the range's last day the loop ends instead, and the final page prints
            // after it.
            if (++daysOnPage_ == 7 && d != in_.DayTo) {
                ++week_;
                printBlocks();
                content_ = false;
                if (!endDocOrReport(&surface_, st_.PrnName, host_.dialogs())) return false;
                ++page_;
                surface_.setOrientation(Orientation::Landscape);
                pageStart();
                heading();
                daysOnPage_ = 0;
                column_ = 0;
            } else {
                column_ = (column_ + 1) % 7;
            }
        }
        if (content_) {
            printBlocks();
            return endDocOrReport(&surface_, st_.PrnName, host_.dialogs());
        }
        // A heading without a single item (or only the page start) is no
        // menu to post: nothing of it reaches the printer.
        surface_.killDoc();
        return true;
    }

private:
    // A day file that cannot be read in shape is told once and counts as
    // missing.
    std::optional<std::string> readDay() {
        RecordRead day = readDayRecords(st_.PvFile);
        if (day.status == RecordRead::Status::Damaged && told_.insert(day.message).second)
            host_.dialogs().ok(day.message);
        if (!day) return std::nullopt;
        return std::move(day.bytes);
    }

    // Leaves st_.PvFile on the path last tried, which readDay reads; the set is always st_.SetNo.
    std::optional<std::string> dayFile(int day) {
        const std::string d = std::to_string(day), s = std::to_string(st_.SetNo);
        st_.PvFile = dayFilePath(st_, st_.MenuFac, d, s, st_.FFFlag);
        if (auto bytes = readDay()) return bytes;
        // A facility without a day of its own posts the house menu.
        st_.PvFile = dayFilePath(st_, "1", d, s, st_.FFFlag);
        return readDay();
    }

    void pageStart() {
        surface_.print("");
        surface_.setTransparentText();
        host_.repaintWhilePrinting();
    }

    void heading() {
        // Draws one page's frame: the title, the outer box, the filled bands with a rule under
        // each, the meal labels in every column, the column lines, the signature, the weekday
        // headers and the diet name at the foot.
        const double L = st_.PgLeft, T = st_.PgTop, R = st_.PgRight, B = st_.PgBottom;
        const DateTime now = host_.now();
        surface_.setFontName(kCommand3Face);
        surface_.setFontSize(kTitleSize);
        surface_.setFontBold(true);
        const std::string title = st_.Setup.FacName + " Menu for Week " + std::to_string(week_);
        const long width = roundHalfEven(surface_.textWidth(title));
        // The signature's picture comes beside the title, at its end.
        const std::optional<SignaturePlace> sig = signaturePlace(st_, now);
        // Without a signature picture the title may run to the page's right edge.
        const double titleRight = sig ? sig->pictureX - kRoomAir : surface_.scaleWidth();
        // The title is centred on kLandscapeWidth and moved 150 twips left, e.g. a 6000-twip title
        // on a width of 15000 starts at 4500 - 150 = 4350.
        surface_.textIn(double((kLandscapeWidth - width) / 2 - 150), 20, title, titleRight);

        surface_.setDrawWidth(kFramePen);
        surface_.box(L, T, R - kFrameInset, B - kFrameInset);
        surface_.setDrawWidth(kRulePen);
        // The strip from the frame top down to the Breakfast band (300 twips) is filled in the
        // band colour as well.
        surface_.fillBox(L + 20, T, R - kBandInset, T + kMeals[Breakfast].band, kBandColour);
        for (const MealRows& m : kMeals) {
            const double top = T + m.band, bottom = top + kBandHeight;
            surface_.fillBox(L + 20, top, R - kBandInset, bottom, kBandColour);
            surface_.line(L + 20, bottom, R - kFrameInset, bottom);
            // The label font is set once, on the first meal; all three meals' labels use it.
            if (&m == &kMeals[Breakfast]) {
                surface_.setFontSize(kLabelSize);
                surface_.setFontBold(true);
            }
            for (int c = 0; c < 7; ++c)
                surface_.textIn(m.labelX + kColumnStep * c, top - kLabelAboveBandEnd, m.label,
                                displayColumnRight(st_, c + 1));
        }
        for (int c = 0; c < 7; ++c)
            surface_.line(L + kColumnStep * c, T, L + kColumnStep * c, B - kFrameInset);
        for (const MealRows& m : kMeals) surface_.line(L + 20, T + m.band, R - kFrameInset, T + m.band);

        // GetSig may choose another picture while printing; the window is shown the new one only
        // when it changed.
        const std::string shown = st_.SigPicture;
        GetSig(st_, surface_, now);
        if (st_.SigPicture != shown) host_.showSignature(st_.SigPicture);

        surface_.setFontSize(kHeaderSize);
        for (int c = 1; c <= 7; ++c) {
            std::optional<CivilDate> date;
            // Column c of the page with page_ p is dated start + 7p + c - 1, e.g. the Wednesday
            // column of the second page is start + 10 days.
            if (in_.start) date = addDays(*in_.start, 7L * page_ + c - 1);
            drawWeekdayHeader(surface_, st_, c, weekdayHeader(c, date), bool(date));
        }
        surface_.textAt(L, B, dietName_);
    }

    void collect(const std::string& bytes) {
        bool portioned[3];
        // Each meal's portion flag comes from its own heading line (2, 46 or 83) under the chosen
        // diet.
        for (int m = 0; m < 3; ++m) portioned[m] = asksForPortions(dayRecord(bytes, kMealHeadings[m]), in_.diet);
        int rows[3] = {0, 0, 0};
        for (int n = kMeals[Breakfast].first; n <= kMeals[Supper].last; ++n) {
            const std::string r = dayRecord(bytes, n);
            if (col(r, 2) == kSingleRule) continue;
            // House mode keeps only lines marked with '*' in column 4.
            if (in_.house && col(r, 4) != '*') continue;
            const std::string item = field(r, 19 + 30 * (in_.diet - 1), kItemWidth);
            const int meal = mealOf(n);
            if (meal < 0 || item == std::string(kItemWidth, ' ')) continue;
            // The 26th and later items of a meal overwrite the last row.
            blocks_[meal][std::size_t(column_)][std::size_t(rows[meal])] = {item, portioned[meal]};
            if (rows[meal] < kBlockRows - 1) ++rows[meal];
            content_ = true;
        }
    }

    void printBlocks() {
        // A cell prints at PgLeft + 2140 per column + 50 across and at its meal's base plus one
        // step per row down, e.g. Lunch row 3 at PgTop + 3780 + 3*165 = PgTop + 4275.
        const int step = in_.house ? kHouseRowStep : kRowStep;
        for (int m = 0; m < 3; ++m) {
            for (int r = 0; r < kBlockRows; ++r) {
                for (int c = 0; c < 7; ++c) {
                    Cell& cell = blocks_[m][std::size_t(c)][std::size_t(r)];
                    if (cell.text.empty()) continue;
                    const FittedItem fit = fitItem(surface_, cell.text, c + 1, cell.portioned);
                    surface_.textIn(st_.PgLeft + kColumnStep * c + 50, st_.PgTop + kMeals[m].base + r * step,
                                    fit.text, displayColumnRight(st_, c + 1));
                    surface_.setFontSize(kItemSize);
                    // fitItem may leave a smaller font, so the item size is set again above; the
                    // cell is emptied so the next page's blocks start blank.
                    cell = {};
                }
            }
        }
    }

    MenuState& st_;
    MenuHost& host_;
    PrintSurface& surface_;
    const DisplayMenusInput in_;
    std::array<Block, 3> blocks_{};
    std::string dietName_ = std::string(kDietNameWidth, ' ');
    int week_ = 1;
    int page_ = 0;       // pages begun before the current one
    int column_ = 0;     // 0 = the Sunday column
    int daysOnPage_ = 0;
    bool headed_ = false;
    bool content_ = false;
    std::set<std::string> told_;  // damaged day files told in this run
};

}  // namespace

CivilDate addDays(const CivilDate& date, long days) {
    // Goes through a count of days, so month and year ends carry over.
    return civilFromDays(daysFromCivil(date.year, date.month, date.day) + days);
}

std::string civilMmDdYy(const CivilDate& date) {
    char buf[16];
    // Two digits each, the year taken mod 100 and made non-negative, e.g. 7 March 2024 gives
    // 03-07-24.
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", date.month % 100, date.day % 100,
                  ((date.year % 100) + 100) % 100);
    return buf;
}

std::optional<CivilDate> displayStartDate(std::string text) {
    // The text must pass ChkDate and hold a whole year 0-99 in columns 7-8; month comes from
    // columns 1-2 and day from 4-5, e.g. "03-07-24" gives month 3, day 7 and fullYear(24).
    if (ChkDate(text) != 1) return std::nullopt;
    const double year = readNumber(field(text, 7, 2));
    if (year < 0 || year > 99 || year != std::floor(year)) return std::nullopt;
    const int yy = int(year);
    return CivilDate{fullYear(yy), int(readNumber(field(text, 1, 2))),
                     int(readNumber(field(text, 4, 2)))};
}

DisplayMenusInput displayMenusInput(const MenuState& st) {
    const Form1Boxes& b = st.Boxes.Form1;
    DisplayMenusInput in;
    in.week = inRange(b.Text12, 1, 9);
    in.diet = inRange(b.Text13, 1, 7);
    // A start box that does not read as a date leaves every weekday header undated.
    in.start = displayStartDate(b.Text14);
    const TextSheetRange range = textSheetRange(st);
    in.DayFrom = range.DayFrom;
    in.DayTo = range.DayTo;
    in.house = range.house;
    return in;
}

bool portionAtStart(std::string_view cell) {
    // True when the cell opens with a portion: it does not start blank, its first double blank
    // lies inside the portion field, the field is blank from there on, and some name follows the
    // field. The last test tells a portion from a short plain name, whose double blank is followed
    // only by blanks.
    if (cell.size() <= std::size_t(kPortionWidth + 1) || cell[0] == ' ') return false;
    const std::size_t end = cell.find("  ");
    if (end == std::string_view::npos || end >= std::size_t(kPortionWidth)) return false;
    const std::string_view gap = cell.substr(end, std::size_t(kPortionWidth + 1) - end);
    const std::string_view name = cell.substr(kPortionWidth + 1);
    return gap.find_first_not_of(' ') == std::string_view::npos &&
           name.find_first_not_of(' ') != std::string_view::npos;
}

std::string displayItemText(std::string_view cell, bool portionedColumn) {
    // The blanks the portion field keeps after a short portion are no end
    // of the text: only the field's trailing blanks go.
    if (portionedColumn && portionAtStart(cell)) return trimRight(cell);
    return cutBeforeDoubleBlank(cell, 2);
}

FittedItem fitItem(PrintSurface& surface, std::string_view cell, int column, bool portionedColumn) {
    // Tried at size 10, then 9, then 8 against the column's limit; when 8 is still too wide the
    // text is cut to 23 and then 21 characters. The result can still be wider than the limit, and
    // the surface is left at the chosen size.
    FittedItem fit{displayItemText(cell, portionedColumn), kItemSize};
    const double limit = column == 7 ? kFitWidthLastColumn : kFitWidth;
    surface.setFontSize(fit.size);
    for (double size : {9.0, 8.0}) {
        if (surface.textWidth(fit.text) <= limit) return fit;
        fit.size = size;
        surface.setFontSize(size);
    }
    for (std::size_t keep : {std::size_t(23), std::size_t(21)}) {
        if (surface.textWidth(fit.text) <= limit) return fit;
        fit.text = fit.text.substr(0, std::min(keep, fit.text.size()));
    }
    return fit;
}

std::string weekdayHeader(int column, const std::optional<CivilDate>& date) {
    std::string h = kWeekdays[column - 1];
    // E.g. column 2 with a date gives "Monday  03-08-24", and without one just "Monday".
    if (date) h += "  " + civilMmDdYy(*date);
    return h;
}

int weekdayHeaderX(int column, bool dated) {
    return dated ? kHeaderXDated[column - 1] : kHeaderXPlain[column - 1];
}

double displayColumnRight(const MenuState& st, int column) {
    // Text in a column stops kRoomAir short of the next column line at PgLeft + 2140 * column;
    // Saturday's stops short of the frame's right side instead.
    const double edge = column < 7 ? st.PgLeft + kColumnStep * column : st.PgRight - kFrameInset;
    return edge - kRoomAir;
}

void drawWeekdayHeader(PrintSurface& surface, const MenuState& st, int column, std::string_view header,
                       bool dated) {
    surface.textIn(weekdayHeaderX(column, dated), st.PgTop + 30, header, displayColumnRight(st, column));
}

void PrFancy(MenuState& st, MenuHost& host, PrintSurface& surface) {
    // The box shifts are added to PgLeft and PgTop in the state itself before the run.
    st.PgLeft = shifted(st.PgLeft, st.Boxes.Form1.Text17);
    st.PgTop = shifted(st.PgTop, st.Boxes.Form1.Text18);
    st.SavCap = st.Caption;
    st.Caption = kDisplayCaption;
    host.captionChanged();
    {
        // The run lives in this block, so it is gone before the caption comes back.
        DisplayRun run(st, host, surface);
        // Nothing of a stopped run reaches the printer afterwards.
        if (!run.run()) surface.killDoc();
    }
    st.Caption = st.SavCap;
    host.captionChanged();
    // The run left PvFile, DayFrom and DayTo on the printed range; loadDay runs only after the
    // caption is restored.
    loadDay(st, host);
}

}  // namespace ltc::menu
