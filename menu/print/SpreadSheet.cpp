/*
 * Draws one day file as the graphical spread sheet page, for preview and for print. loadPv reads
 * the preview boxes, works out the week and weekday, loads the day's text and passes it to
 * DrawForm. DrawForm places the signature first, then the title, frame, column lines and labels;
 * drawMealRows then lays each meal's starred lines into the diet columns through drawRow.
 * printPreviewRun repeats loadPv for every day and set of its range, calling endDocOrReport after
 * each drawn page. PgLeft, PgTop, PgRight and PgBottom carry the page geometry from DrawForm to
 * the row drawing.
 */
#include "menu/print/SpreadSheet.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "menu/core/DayStore.h"
#include "menu/core/ItemList.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/Navigation.h"
#include "menu/print/Signature.h"
#include "menu/print/TextSheet.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/print/PrintFailure.h"
#include "platform/print/PrintSurface.h"

namespace ltc::menu {

namespace {

constexpr int kColumns = 7;
constexpr int kCellWidth = 25;
constexpr int kDietNameWidth = 21;
// Rows are 200 twips apart, so one meal covers at most 2600 twips below its kMeals Y.
constexpr int kRowsPerMeal = 13;
constexpr int kRowStep = 200;
constexpr int kHeadingY = 650;
constexpr int kHeadingShift = 200;
constexpr int kBriteColumnShift = 280;  // the version-1 layout's cells, per column
constexpr double kFitStandard = 2100;
constexpr double kFitBrite = 2400;
// Left edges of the seven cells, twips from PgLeft, before any shift.
constexpr int kCellX[kColumns] = {140, 2270, 4430, 6540, 8680, 10930, 13070};
constexpr int kJetColumn7X = 12980;
// The X positions of the " _____" blanks on fill-in rows; only the layout with six columns draws
// them.
constexpr int kFillInX[2] = {1860, 6750};
constexpr const char* kFillIn = " _____";
constexpr const char* kBeverage = "Beverage";
constexpr int kMessageLines = 10;

struct Meal {
    int firstLine, lastLine, y;
};
constexpr Meal kMeals[] = {{4, 43, 970}, {47, 81, 3600}, {84, 121, 6550}};

const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Rounds and clamps to the 16-bit range before the cast, so any text yields a number for the
// callers' range checks.
int boxValue(std::string_view text) {
    return int(std::clamp(roundHalfEven(readNumber(text)), -32768L, 32767L));
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Line n (1-based) of a day file's text, its 224 characters.
std::string dayLine(std::string_view bytes, int n) {
    return field(bytes, (n - 1) * kMenuLineLength + 1, kMenuLineLength - 2);
}

// The version-1 layout applies to set 1 only: six wider columns with fill-ins, against seven
// columns otherwise.
bool briteLayout(const MenuState& st) { return st.PrVer == 1 && st.SetText == "1"; }

// The cells of the line being drawn, carried from one starred line to the next.
struct RowCells {
    std::array<std::string, kColumns> text;
    // An item number of 0 or less looks up no serving size.
    std::array<long, kColumns> itemNo{};
};

// The column lines of the layout in force, from PgLeft: the lines drawn at
// 40 + step (c - 1); the last column ends at the frame's right edge.
double columnLine(const MenuState& st, int c0) {
    // Example: in the standard layout c0 = 2 gives 40 + 2150 * 2 = 4340, and c0 = 7 gives the
    // frame edge, graphicalPgRight - 650.
    const bool brite = briteLayout(st);
    const int columns = brite ? kColumns - 1 : kColumns;
    if (c0 >= columns) return graphicalPgRight(st) - 650.0;
    return 40.0 + (brite ? 2430 : 2150) * c0;
}

void drawRow(const MenuState& st, PrintSurface& s, const RowCells& cells, double y, int shift,
             const std::string& fillIn) {
    const bool brite = briteLayout(st);
    const int columns = brite ? kColumns - 1 : kColumns;
    const double fit = brite ? kFitBrite : kFitStandard;
    const bool fillIns = brite && !fillIn.empty();
    for (int c = 0; c < columns; ++c) {
        const std::string& text = cells.text[std::size_t(c)];
        // Example: in the version-1 layout column 3 (c = 2) starts at 4430 + 2 * 280 = 4990.
        int x = kCellX[c] + (brite ? kBriteColumnShift * c : 0);
        s.setFontSize(10);
        // With PrnKind 1, column 7 moves to 12980 at 8 points, matching graphicalPgRight's 600
        // twips less for that printer; with six columns c never reaches 6.
        if (c == kColumns - 1 && st.PrnKind == 1) {
            x = kJetColumn7X;
            s.setFontSize(8);
        } else if (s.textWidth(text) > fit) {
            s.setFontSize(8);
        }
        // A cell ends at the next column line, or where a fill-in blank of
        // its row begins.
        double right = columnLine(st, c + 1);
        if (fillIns)
            for (int f : kFillInX)
                if (f > x + shift) right = std::min(right, double(f));
        s.textIn(st.PgLeft + x + shift, st.PgTop + y, text, st.PgLeft + right - kRoomAir);
    }
    if (fillIns)
        for (int x : kFillInX) {
            // A blank's room ends at the first column line past its X: in the version-1 layout
            // 1860 ends at 2470, and 6750 at 7330.
            int c = 1;
            while (columnLine(st, c) <= x) ++c;
            s.textIn(st.PgLeft + x, st.PgTop + y, fillIn, st.PgLeft + columnLine(st, c) - kRoomAir);
        }
    // Leaves 10 points in force, whatever the last cell chose.
    s.setFontSize(10);
}

bool fillInCategory(std::string_view line) {
    static constexpr std::string_view kCodes[] = {"BEV", "ENT", "STA", "CER", "VEG", "APP", "EGG", "BME"};
    // Characters 6-8 are compared upper-cased, so "bev" counts.
    const std::string code = upper(field(line, 6, 3));
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// The serving sizes of the row's items from its category's regular list.
void addServingSizes(const MenuState& st, std::string_view line, RowCells& cells) {
    const std::string name = trimRight(field(line, 6, 8));
    // Only a plain name names a list: a category holding a path or a drive
    // opens nothing outside the menu folder.
    if (name.empty() || !plainCategory(name)) return;
    // An empty path, a list that does not open, or an item number of 0 or less leaves a cell as it
    // was.
    const std::string path = itemListPath(st.Setup.slot(6), name, false);
    if (path.empty()) return;
    const std::optional<ItemList> list = ItemList::open(path);
    if (!list) return;
    for (int c = 0; c < kColumns; ++c) {
        const long n = cells.itemNo[std::size_t(c)];
        // An item past the end of its list reads a blank record.
        if (n > 0) cells.text[std::size_t(c)] = list->item(n).servingSize() + " " + cells.text[std::size_t(c)];
    }
}

}  // namespace

// 1440 * 23 / 2 = 16560 (11.5 inches), less 750 gives 15810, or 15210 when PrnKind is 1.
int graphicalPgRight(const MenuState& st) { return 1440 * 23 / 2 - 750 - (st.PrnKind == 1 ? 600 : 0); }

// Example: day 10 with start 1 gives offset 10, week 2 and index 2, Tuesday. Day 1 with start 3
// gives offset -1, week 1 (division truncates) and index 5, Friday. Days seven or more before the
// start give week 0 or less.
PvWeekDay weekAndDay(int day, int startDay) {
    const int start = startDay == 0 ? day : startDay;
    const int offset = day - start + 1;
    PvWeekDay out;
    out.week = (offset - 1) / 7 + 1;
    out.dayName = kDayNames[((offset - 1) % 7 + 7) % 7];
    return out;
}

void drawMealRows(const MenuState& st, PrintSurface& s, std::string_view bytes) {
    s.setFontName(kUpperFace);
    RowCells cells;
    const std::string heading = dayLine(bytes, 2);
    for (int c = 0; c < kColumns; ++c) cells.text[std::size_t(c)] = field(heading, 21 + 30 * c, kDietNameWidth);
    s.setFontBold(true);
    drawRow(st, s, cells, kHeadingY, kHeadingShift, "");
    s.setFontBold(false);
    s.setFontSize(10);

    const std::string blankCell(kCellWidth, ' ');
    // Serving sizes are added only on set 1 with NonCalc 1.
    const bool sizes = st.SetText == "1" && st.NonCalc == 1;
    PortionPrefixes portion;  // carried from one rule line to the next, across meals
    for (const Meal& meal : kMeals) {
        int row = 1;
        for (int n = meal.firstLine; n <= meal.lastLine; ++n) {
            const std::string line = dayLine(bytes, n);
            // A rule line updates the prefixes before the star test, so a starred rule line is
            // still drawn.
            const bool rule = line[1] == kSingleRule;
            if (rule) portion = prefixesOf(line);
            if (line[3] != '*') continue;
            const double y = meal.y + kRowStep * (row - 1);
            const bool beverage = field(line, 6, 8) == kBeverage;
            PortionPrefixes prefix;
            // A column takes the rule's prefix only when the text it held from the last drawn row
            // has four or more characters once trimmed; Beverage rows take none.
            if (!beverage)
                for (int c = 0; c < kColumns; ++c)
                    if (trimRight(cells.text[std::size_t(c)]).size() >= 4) prefix[std::size_t(c)] = portion[std::size_t(c)];
            const std::string fillIn = briteLayout(st) && fillInCategory(line) ? kFillIn : "";
            bool blank = true;
            for (int c = 0; c < kColumns; ++c) {
                std::string& text = cells.text[std::size_t(c)];
                // Cell c holds the 25 characters from 19 + 30c, and its item number the 3 from 15
                // + 30c; for column 2 that is 49-73 and 45-47.
                text = prefix[std::size_t(c)] + field(line, 19 + 30 * c, kCellWidth);
                cells.itemNo[std::size_t(c)] = roundHalfEven(readNumber(field(line, 15 + 30 * c, 3)));
                // Any prefix lengthens the text, so a row is blank only when every cell is exactly
                // 25 blanks with no prefix.
                if (text != blankCell) blank = false;
            }
            // A skipped row does not advance row, so the next drawn row takes its Y.
            if (blank) continue;
            if (sizes) addServingSizes(st, line, cells);
            drawRow(st, s, cells, y, 0, fillIn);
            // The meal ends after its 13th drawn row, even with starred lines left.
            const bool last = ++row > kRowsPerMeal;
            // The count shows on the first row under its rule line; the rows
            // after it keep their alignment.
            if (!rule && !beverage)
                for (auto& p : portion)
                    if (!p.empty()) p = "     ";
            if (last) break;
        }
    }
}

void DrawForm(MenuState& st, PrintSurface& s, std::string_view bytes, const DateTime& now) {
    // Station string 1 is refreshed from Text22 before GetSig prints it.
    st.Setup.StationStr[1] = st.Boxes.Form1.Text22;
    s.clear();
    // Only printing (PvMode 0) sets landscape and starts the page with an empty print; a preview
    // draws on the cleared surface.
    if (st.PvMode == 0) {
        s.setOrientation(Orientation::Landscape);
        s.print("");
        s.setTransparentText();
    }
    // GetSig runs before PgLeft is set below, so it uses PgLeft as the caller left it; loadPv sets
    // it from the same box just before.
    st.SigPv = 1;
    const std::optional<SignaturePlace> sig = GetSig(st, s, now);

    st.PgLeft = boxValue(st.Boxes.Form8.Text1) + 350;
    st.PgTop = boxValue(st.Boxes.Form8.Text2);
    st.PgRight = graphicalPgRight(st);
    // 1440 * 17 / 2 = 12240 (8.5 inches), less 400 gives 11840.
    st.PgBottom = 1440 * 17 / 2 - 400;
    const int L = st.PgLeft, T = st.PgTop, R = st.PgRight, B = st.PgBottom;
    const double frameRight = L + R - 650;

    // The title, the week line and "Dietitian:" share the top of the page
    // with the signature: each ends where the next one on its line begins.
    s.setFontName(kUpperFace);
    s.setFontSize(24);
    s.setFontBold(true);
    s.setFontItalic(true);
    const std::string title = trimRight(st.Boxes.Form8.Text3);
    const double titleBottom = s.textHeight(title);
    double titleRight = frameRight;
    // The title at Y 0 yields to the signature picture when the picture starts above the title's
    // bottom, and to "Dietitian:" at L + 10400 when the week line lies within the title's height.
    if (sig && sig->pictureY < titleBottom) titleRight = sig->pictureX;
    if (T + 320 < titleBottom) titleRight = std::min(titleRight, L + 10400.0);
    // Centred on R, then 300 left: R 15810 and a 5000-wide title give X = L + 5405 - 300.
    s.textIn(L + roundHalfEven((R - s.textWidth(title)) / 2) - 300, 0, title, titleRight - kRoomAir);
    s.setFontItalic(false);

    s.setFontSize(10);
    s.setFontBold(true);
    // A negative week shows "-2", a positive one " 3".
    const std::string week = (st.PvWeek < 0 ? "-" : " ") + std::to_string(st.PvWeek < 0 ? -st.PvWeek : st.PvWeek);
    s.textIn(L + 500, T + 320, "WEEK:  " + week + "  " + st.PvDayName, L + 10400 - kRoomAir);
    s.setFontBold(false);
    double dietitianRight = frameRight;
    if (sig) {
        const double top = T + 320, bottom = top + s.textHeight("Dietitian:");
        // The label yields to the picture when their vertical spans overlap, otherwise to the
        // signature text when that line overlaps.
        if (sig->pictureY < bottom && top < sig->pictureY + sig->pictureHeight)
            dietitianRight = sig->pictureX;
        else if (sig->textY < bottom && top < sig->textY + s.textHeight("Dietitian:"))
            dietitianRight = sig->textX;
    }
    s.textIn(L + 10400, T + 320, "Dietitian:", dietitianRight - kRoomAir);

    // With PgLeft under 200 the letters would need a negative X, so they go at X 0 in 7-point
    // plain type instead of 12-point bold.
    const bool narrow = L - 200 < 0;
    s.setFontSize(narrow ? 7 : 12);
    s.setFontBold(!narrow);
    // One letter of the first 32 every 260 twips from T + 1000; a blank leaves its slot empty.
    const std::string_view letters = std::string_view(kMealLetters).substr(0, 32);
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (letters[i] != ' ')
            s.textAt(narrow ? 0 : L - 200, T + 1000 + 260 * double(i), letters.substr(i, 1));

    s.setDrawWidth(2);
    s.box(L + 40, T + 580, L + R - 650, T + B - 2220);
    s.setDrawWidth(1);
    const bool brite = briteLayout(st);
    // These match columnLine's lines: 6 in the version-1 layout, 7 otherwise.
    for (int c = 0; c < (brite ? 6 : 7); ++c) {
        const double x = L + 40 + (brite ? 2430 : 2150) * c;
        s.line(x, T + 580, x, B - 2230);
    }
    s.fillBox(L + 50, T + 600, L + R - 680, T + 950, kHeadingBand);
    for (int y : {950, 3500, 6500}) s.line(L + 40, T + y, L + R - 650, T + y);

    drawMealRows(st, s, bytes);

    s.setFontName(kLowerFace);
    s.setFontSize(10);
    for (int x : {7200, 12000}) {
        // Lunch alternates end where the supper ones begin, and supper ones at the frame edge.
        const double right = (x == 7200 ? L + 12000 : frameRight) - kRoomAir;
        s.setFontBold(true);
        s.setFontUnderline(true);
        s.textIn(L + x, B - 2200, x == 7200 ? "LUNCH ALTERNATES" : "SUPPER ALTERNATES", right);
        s.setFontUnderline(false);
        s.textIn(L + x, B - 1900, "Meat:", right);
        s.textIn(L + x, B - 1600, "Vegetable:", right);
        s.textIn(L + x, B - 1300, "Other:", right);
    }

    // The message stops at its first line shorter than three characters.
    s.setFontSize(8);
    s.setFontBold(false);
    std::string m = st.Boxes.Form1.Text5;
    const std::size_t n = m.size();
    // At most ten lines, 150 twips apart from B - 2200; text after the last CR LF is not printed,
    // since each line needs its break.
    for (int i = 1; i <= kMessageLines; ++i) {
        const std::size_t p = m.find("\r\n");
        if (p == std::string::npos || p < 3) break;
        const std::string line = m.substr(0, p);
        m = (m + "  ").substr(p + 2, n);
        // The message fills the lower left, beside the alternates.
        s.textIn(L, B - 2200 + 150 * (i - 1), line, L + 7200 - kRoomAir);
    }
}

PvOutcome loadPv(MenuState& st, MenuHost& host, PrintSurface& surface) {
    readBoxes(st, host);
    const Form8Boxes& b = st.Boxes.Form8;
    st.PgLeft = boxValue(b.Text1) + 350;
    st.PgTop = boxValue(b.Text2);
    st.PvDay = boxValue(b.Text4);
    const PvWeekDay wd = weekAndDay(st.PvDay, boxValue(b.Text5));
    // PvWeek is stored before the range check, so an out-of-range day still changes it while
    // PvDayName and PvFile keep their values.
    st.PvWeek = wd.week;
    if (st.PvDay < 1 || st.PvDay > 999) return PvOutcome::OutOfRange;
    st.PvDayName = wd.dayName;
    st.PvFile = dayFilePath(st, st.MenuFac, std::to_string(st.PvDay), st.SetText, st.FFFlag);
    const std::optional<std::string> bytes = loadDayText(st.PvFile);
    if (!bytes) {
        host.dialogs().ok(shownText(st.PvFile) + kNotFoundMessageSuffix);
        return PvOutcome::Missing;
    }
    // The host is told only when GetSig found a different picture.
    const std::string shown = st.SigPicture;
    DrawForm(st, surface, *bytes, host.now());
    if (st.SigPicture != shown) host.showSignature(st.SigPicture);
    return PvOutcome::Drawn;
}

std::string printingCaption(int day, int set) {
    // Example: day 12, set 2 gives " Printing Day:12     Set:2 " followed by 42 dots.
    return " Printing Day:" + std::to_string(day) + "     Set:" + std::to_string(set) + " " +
           std::string(42, '.');
}

bool printPreviewRun(MenuState& st, MenuHost& host, PrintSurface& printer, const PreviewRunHooks& hooks) {
    const Form8Boxes& b = st.Boxes.Form8;
    // A first day outside 1-999 falls back to the previewed day, and a To Set outside 1-9 to the
    // current set's value.
    st.DayFrom = boxValue(b.Text7);
    if (st.DayFrom < 1 || st.DayFrom > 999) st.DayFrom = st.PvDay;
    st.DayTo = boxValue(b.Text8);
    if (st.DayTo < st.DayFrom || st.DayTo > 999) st.DayTo = st.DayFrom;
    st.SetTo = boxValue(b.Text9);
    if (st.SetTo < 1 || st.SetTo > 9) st.SetTo = boxValue(st.SetText);
    // The bounds are fixed here, because each pass rewrites the day and set boxes and SetText.
    const int from = st.DayFrom, to = st.DayTo, setTo = st.SetTo;
    for (int d = from; d <= to; ++d) {
        st.DayNo = d;
        st.DayText = std::to_string(d);
        st.Boxes.Form8.Text4 = st.DayText;
        st.Boxes.Form1.Text1 = st.DayText;
        for (int s = 1; s <= setTo; ++s) {
            st.SetText = std::to_string(s);
            st.Boxes.Form1.Text2 = st.SetText;
            if (hooks.caption) hooks.caption(printingCaption(d, s));
            // The day and set just written are stored as a printing page before loadPv, which
            // starts with readBoxes.
            st.PvMode = 0;
            storeBoxes(st, host);
            // Missing and out-of-range days end no document; a drawn page whose ending fails kills
            // the document and stops the run with false, before pageDone.
            if (loadPv(st, host, printer) == PvOutcome::Drawn &&
                !endDocOrReport(&printer, st.PrnName, host.dialogs())) {
                printer.killDoc();
                return false;
            }
            // pageDone runs for every pass that did not fail, drawn or not.
            if (hooks.pageDone) hooks.pageDone();
        }
    }
    return true;
}

}  // namespace ltc::menu
