#pragma once
// The e-mail pages of Form7: HTML pages of a range of menu days and sets
// (EmailMenuPage), of the daily nutritional analyses the analysis program
// zanthe leaves for them (AnalDayPage) and of their summary (AnalSumPage),
// each written whole into the menu data folder and opened in the web browser,
// one after the other, the next only once the browser has ended.
//
// Every text taken from a file or a box goes into a page with "&", "<" and
// ">" written as entities: a menu text (vendor uploads among them) is shown
// as text by the browser and the mail reader, never taken as markup. The
// page's own markup (the frame, the cells, the "<br />" of blank and rule
// fields) is written as it stands.
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "platform/core/RecordFile.h"

namespace ltc::menu {

// ---- names ----
inline constexpr const char* kForm7Caption = "Email Menu or Nutritional Analysis";
inline constexpr const char* kCouldNotBeWritten = " could not be written.";
inline constexpr const char* kCouldNotBeStarted = " could not be started.";
inline constexpr const char* kNutSummaryNotFound =
    " Nut Summary File NOT FOUND.\r\nYou Must Run The Nutr. Analysis for Each Day First.";
inline constexpr const char* kAltNamePrompt = "Alternate Facility/Menu Name";
inline constexpr const char* kAltNameTitle = "Input Alternate Facility Name";

// The range a click works on, taken from Form7's boxes (as getset read them
// back): days 1-999, sets 1-4, the analysis diet column 1-28 (in effect the
// digit the one-character box begins with).
struct EmailRange {
    int DayFrom = 1, DayTo = 1;
    int SetFrom = 1, SetTo = 1;
    int AnalCol = 1;
};
// Bad numbers fall back without a message: a first day outside 1-999 is 1,
// a last day below the first or above 999 is the first; a first set outside
// 1-4 is 1, a last set below the first or above 4 is the first; a column
// outside 1-28 is 1.
EmailRange emailRange(const Form7Boxes& boxes);

// <slot 6>\smenu<MenuFac>\e<DayFrom>T<set>.htm
std::string emailMenuPagePath(const MenuState& st, int dayFrom, std::string_view setText);
// <slot 6>\smenu<MenuFac>\zanthe\u<DayFrom>C<col>C<set>.htm
std::string analDayPagePath(const MenuState& st, int dayFrom, int analCol, std::string_view setText);
// <slot 6>\smenu<MenuFac>\zanthe\sm<DayFrom>C<col>C<set>.htm
std::string analSumPagePath(const MenuState& st, int dayFrom, int analCol, std::string_view setText);
// <slot 6>\smenu<MenuFac>\zanthe\N<day>C<col>S<set>.<MenuFac>
std::string analDayFilePath(const MenuState& st, int day, int analCol, int set);
// <slot 6>\smenu<MenuFac>\zanthe\SC<col>S<set>.<MenuFac>
std::string analSumFilePath(const MenuState& st, int analCol, int set);

// ---- the forms every page shares ----
// The doctype of XHTML 1.0 Transitional, <HTML>, <HEAD> and the comment for
// mail readers that show no HTML; the first table follows at once.
std::string emailPageFrame();
// "</BODY>" and "</HTML>".
void appendPageEnd(std::string& page);
// A header cell of a field: width 20 for each of its characters.
void appendHeaderCell(std::string& out, std::string_view field);
// The data cell around a cell text: highlighted cells are light cyan.
void openDataCell(std::string& out, bool highlighted);
void closeDataCell(std::string& out);
// The cell text of an analysis field: "<br />" for a field of blanks or a
// rule field (its second character the single rule, 196), which also
// highlights its cell and the rest of the row; else the field's text.
void appendAnalysisCell(std::string& out, std::string_view field, bool& rowHighlighted);

// Checked before the cells the assembly may stop at; true ends the page.
using StopCheck = std::function<bool(bool firstOfTable)>;

// One table per day and set. Each appends the whole table to page and gives
// true, or false as soon as stop answers true (the table is then left part
// way). title is already escaped.
//
// A menu day: the header row from line 2, then the row groups of the
// breakfast, lunch, supper and snack blocks, each cell stacking the field of
// every line of its group; the one-line groups (the lunch, supper and snack
// headings) highlighted. Columns the text lacks read as blanks. No data
// cell wraps, so every field stays on the line of its row; a field drawn of
// box characters fills its cell's width, one line high, and widens no column.
bool appendMenuTable(std::string& page, std::string_view dayText, std::string_view title,
                     const StopCheck& stop);
// A daily analysis: line 1 the header row, lines 2-100 a row each unless its
// columns 2-21 are blank or the file ends before it.
bool appendDailyTable(std::string& page, std::string_view fileText, std::string_view title,
                      const StopCheck& stop);
// A set's summary: record 1 the header row (its label "N.Analysis-Day"),
// then a row for each day of the range whose record the file holds.
bool appendSummaryTable(std::string& page, std::string_view fileText, std::string_view title, int dayFrom,
                        int dayTo, const StopCheck& stop);

// ---- the window ----
// What the click and the close ask of Form7 itself; the main window's part
// (the settings, the day, the dialogs) goes through the program's host.
class EmailWindow {
public:
    virtual ~EmailWindow() = default;
    virtual std::string caption() = 0;
    virtual void setCaption(const std::string& caption) = 0;
    // Handles the window events that are waiting (a press of the red button
    // among them), from inside the assembly.
    virtual void handleEvents() = 0;
    virtual void hide() = 0;
};

// The click of "&Create Email" and the close of Form7. The click keeps its
// own range, counters and page text: the main window's day, set and grid text
// stay as they are while and after pages are built.
class EmailPages {
public:
    EmailPages(MenuState& state, MenuHost& host, EmailWindow& window);

    // "&Create Email": stores and reads back the boxes, takes the range, and
    // builds, writes and opens the checked pages in order: menu days, daily
    // analyses, summary. Does nothing while an assembly runs. A stop request
    // ends the whole click: nothing more is written or opened and the
    // caption comes back.
    void Command1_Click();
    // The red button, "&x" and the window's close box: the boxes stored, the
    // main window back with its day saved and loaded again, and a stop of the
    // assembly that runs (a close while none runs stops nothing later).
    void Command2_Click();

    // The program's end: an assembly in progress stops without the close's
    // steps.
    void stop() {
        if (running_) stop_ = true;
    }

    bool running() const { return running_; }
    bool stopRequested() const { return stop_; }
    // The page last built and where it went.
    const std::string& HtmlText() const { return HtmlText_; }
    const std::string& HtmlPath() const { return HtmlPath_; }

    // The waiting events are handled at the first check point of every table
    // and otherwise at most this often, so the cells stay cheap while a stop
    // is seen before the next table. Zero: at every check point.
    std::chrono::steady_clock::duration eventInterval = std::chrono::milliseconds(10);

private:
    enum class PageEnd { Finished, Stopped };
    // A page of one table for each day and set of the range.
    struct DayAndSetPage {
        std::function<std::string(const std::string& day, const std::string& set)> caption;
        const char* titleWords = "";  // between the name and the day
        std::function<std::string(int day, int set)> inputFile;
        // The input file as far as its format goes; nothing when missing or
        // damaged (readInput).
        std::function<std::optional<std::string>(const std::string& path)> load;
        bool (*appendTable)(std::string&, std::string_view, std::string_view, const StopCheck&) = nullptr;
    };
    PageEnd dayAndSetTables(const EmailRange& r, const DayAndSetPage& page);
    PageEnd EmailMenuPage(const EmailRange& r, const std::string& setText);
    PageEnd AnalDayPage(const EmailRange& r, const std::string& setText);
    PageEnd AnalSumPage(const EmailRange& r, const std::string& setText);
    // An input file read in shape (readRecords); one that cannot be is told
    // once on the page and then counts as missing.
    std::optional<std::string> readInput(const std::string& path, const RecordShape& shape);
    void startPage(std::size_t expectedBytes);
    void finishPage();
    bool checkPoint(bool firstOfTable);
    std::string titleName() const;  // AltName, else FacName: escaped

    MenuState& st_;
    MenuHost& host_;
    EmailWindow& window_;
    StopCheck stopCheck_;
    bool running_ = false;
    bool stop_ = false;
    bool browserReported_ = false;
    std::chrono::steady_clock::time_point lastEvents_{};
    unsigned checks_ = 0;
    std::string SavCap;
    std::string HtmlPath_;
    std::string HtmlText_;
    std::string inputText_;  // the input file of the table in progress
    std::set<std::string> toldDamaged_;  // damaged input files told on this page
};

// "Em&ail" of the main window: AltName asked for (a cancelled box gives an
// empty name); the caller has saved the day and shows Form7.
void askAltName(MenuState& st, Dialogs& dialogs);

}  // namespace ltc::menu
