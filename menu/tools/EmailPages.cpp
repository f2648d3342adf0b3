#include "menu/tools/EmailPages.h"

#include <algorithm>
#include <array>

#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/Navigation.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/HtmlText.h"
#include "platform/core/Process.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::menu {

namespace {

constexpr std::string_view CRLF = "\r\n";

// A 1-based column range of a line.
struct Columns {
    int col1;
    int width;
};

// The 16 fields of a menu line: the meal letter with the house mark, the
// food category, then the item number and item text of each diet column.
constexpr std::array<Columns, 16> kMenuFields = [] {
    std::array<Columns, 16> f{};
    f[0] = {2, 3};
    f[1] = {6, 8};
    for (int c = 1; c <= 7; ++c) {
        f[std::size_t(2 * c)] = {15 + 30 * (c - 1), 3};
        f[std::size_t(2 * c + 1)] = {19 + 30 * (c - 1), 25};
    }
    return f;
}();

// The table rows of a menu day: groups of consecutive lines, block by block
// (breakfast, lunch, supper, bedtime snack). Headings, rules and the lines
// between the groups show in no row.
struct LineGroup {
    int first, last;
};
constexpr LineGroup kMenuRowGroups[] = {
    {4, 9},    {11, 15},  {17, 18},  {20, 25},   {27, 32},   {34, 35},   {37, 44},
    {46, 46},  {48, 50},  {52, 53},  {55, 56},   {58, 60},   {62, 63},   {65, 67},  {69, 81},
    {83, 83},  {85, 86},  {88, 90},  {92, 93},   {95, 96},   {98, 100},  {102, 103}, {105, 107}, {109, 121},
    {123, 123}, {125, 128},
};
constexpr int kHeaderLine = 2;

// The characters of a field of a text held as fixed-length lines; the text
// has been brought to its full length first.
std::string_view lineField(std::string_view text, int lineLength, int line1, Columns c) {
    return text.substr(std::size_t(line1 - 1) * std::size_t(lineLength) + std::size_t(c.col1 - 1),
                       std::size_t(c.width));
}

// The text, or a copy padded with blanks to at least length characters, so
// the columns a short file lacks read as blanks.
std::string_view atLeast(std::string_view text, std::size_t length, std::string& padded) {
    if (text.size() >= length) return text;
    padded.assign(text);
    padded.resize(length, ' ');
    return padded;
}

void appendNumber(std::string& out, long v) { out += std::to_string(v); }

// A day's table keeps to the window and its rows level. Every field of a
// cell stands on its own line beside the same line's fields in the cells
// next to it, so an item text that wrapped in a narrow column would put the
// items below it beside the wrong category and item number ("Gravy" read as
// the starch). So no data cell wraps (nowrap): a column is as wide as its
// longest text, and the table, declared 1200 wide, is held to the window
// (max-width) without the cell spacing, which the seven diets' texts need.
//
// A line drawn of box characters is decoration, as wide as its field: a
// rule of 25 box characters, wider than any item text in the browser's
// fallback font for them, would hold its column wider than its texts need
// and push the last diets past the window. A field drawn more than written
// (box characters outnumber its other characters, as in a rule with a
// count drawn into it) is kept out of its column's width (width 0) and filled across its
// cell's width, one line high, cut at the cell's edge. A mail reader that
// drops the style shows the whole line, still on one line of its cell.
constexpr std::string_view kMenuTableOpen =
    "<table border=\"1\" width=\"1200\" cellspacing=\"0\" style=\"max-width:100%\"><small>\r\n";
constexpr std::string_view kDrawnLineOpen =
    "<span style=\"display:inline-block;width:0;min-width:100%;height:1em;overflow:hidden;vertical-align:top\">";
constexpr std::string_view kDrawnLineClose = "</span>";
// A data cell of a day's table: the data cell's form, made not to wrap.
constexpr std::string_view kMenuCellOpen = "<td nowrap>\r\n<font size=\"2\">\r\n";
constexpr std::string_view kHighlightedMenuCellOpen = "<td bgcolor=#e0ffff nowrap>\r\n<font size=\"2\">\r\n";

// What a byte of a field is to a page: 1 a drawing character (the box
// lines with their corners and junctions, the shades and blocks), 2 another
// character that shows, 4 a byte appendFieldText does not write as it
// stands. A blank is none of them. Asked of the code page and of
// appendFieldText once, so the page's escapes stay theirs.
std::array<unsigned char, 256> byteKinds() {
    std::array<unsigned char, 256> k{};
    for (int b = 0; b < 256; ++b) {
        const char c = char(b);
        std::string written;
        appendFieldText(written, std::string_view(&c, 1));
        const char32_t ch = cp437ToUnicode(static_cast<unsigned char>(b));
        if (ch >= 0x2500 && ch <= 0x259F) k[std::size_t(b)] |= 1;
        else if (written != " ") k[std::size_t(b)] |= 2;
        if (written != std::string_view(&c, 1)) k[std::size_t(b)] |= 4;
    }
    return k;
}
const std::array<unsigned char, 256> kByteKind = byteKinds();

// A field's text in a cell. Most fields go in as they stand and are copied
// whole rather than written byte by byte, which a year of days would feel.
void appendCellText(std::string& out, std::string_view field) {
    unsigned escaped = 0;
    for (char c : field) escaped |= kByteKind[static_cast<unsigned char>(c)] & 4;
    if (escaped) appendFieldText(out, field);
    else out += field;
}

// How a field of a day goes into a page: as it stands (printable ASCII, no
// markup character), as a drawn line (its box characters outnumber its
// other characters, blanks aside), or through appendFieldText.
enum class FieldForm { AsItIs, Drawn, Escaped };

FieldForm formOf(std::string_view field) {
    int box = 0, other = 0;
    unsigned escaped = 0;
    for (char c : field) {
        const unsigned k = kByteKind[static_cast<unsigned char>(c)];
        box += int(k & 1);
        other += int((k >> 1) & 1);
        escaped |= k & 4;
    }
    if (box > other) return FieldForm::Drawn;
    return escaped ? FieldForm::Escaped : FieldForm::AsItIs;
}

// The drawn lines of a day repeat: the same rule across the seven diets and
// under every meal. Each is put in its page form once a table and then
// copied whole, as a box character's reference costs as much as a word.
class DrawnLines {
public:
    std::string_view html(std::string_view field) {
        for (const Entry& e : entries_)
            if (e.used && e.raw == field) return e.html;
        Entry& e = entries_[next_++ % entries_.size()];
        e.used = true;
        e.raw.assign(field);
        e.html.assign(kDrawnLineOpen);
        appendFieldText(e.html, field);
        e.html += kDrawnLineClose;
        return e.html;
    }

private:
    struct Entry {
        bool used = false;
        std::string raw, html;
    };
    std::array<Entry, 4> entries_;
    unsigned next_ = 0;
};

void appendMenuField(std::string& out, std::string_view field, DrawnLines& drawnLines) {
    switch (formOf(field)) {
    case FieldForm::AsItIs: out += field; break;
    case FieldForm::Drawn: out += drawnLines.html(field); break;
    case FieldForm::Escaped: appendFieldText(out, field); break;
    }
}

std::string zantheFolder(const MenuState& st) {
    return st.Setup.slot(6) + "\\smenu" + st.MenuFac + "\\zanthe";
}

}  // namespace

// ---- range and names ----

EmailRange emailRange(const Form7Boxes& b) {
    EmailRange r;
    const long dayFrom = boxNumber(b.Text1);
    r.DayFrom = (dayFrom >= 1 && dayFrom <= 999) ? int(dayFrom) : 1;
    const long dayTo = boxNumber(b.Text2);
    r.DayTo = (dayTo < r.DayFrom || dayTo > 999) ? r.DayFrom : int(dayTo);
    const long setFrom = boxNumber(b.Text3);
    r.SetFrom = (setFrom >= 1 && setFrom <= 4) ? int(setFrom) : 1;
    const long setTo = boxNumber(b.Text4);
    r.SetTo = (setTo < r.SetFrom || setTo > 4) ? r.SetFrom : int(setTo);
    const long col = boxNumber(b.Text5);
    r.AnalCol = (col >= 1 && col <= 28) ? int(col) : 1;
    return r;
}

std::string emailMenuPagePath(const MenuState& st, int dayFrom, std::string_view setText) {
    return st.Setup.slot(6) + "\\smenu" + st.MenuFac + "\\e" + std::to_string(dayFrom) + "T" +
           std::string(setText) + ".htm";
}

std::string analDayPagePath(const MenuState& st, int dayFrom, int analCol, std::string_view setText) {
    return zantheFolder(st) + "\\u" + std::to_string(dayFrom) + "C" + std::to_string(analCol) + "C" +
           std::string(setText) + ".htm";
}

std::string analSumPagePath(const MenuState& st, int dayFrom, int analCol, std::string_view setText) {
    return zantheFolder(st) + "\\sm" + std::to_string(dayFrom) + "C" + std::to_string(analCol) + "C" +
           std::string(setText) + ".htm";
}

std::string analDayFilePath(const MenuState& st, int day, int analCol, int set) {
    return zantheFolder(st) + "\\N" + std::to_string(day) + "C" + std::to_string(analCol) + "S" +
           std::to_string(set) + "." + st.MenuFac;
}

std::string analSumFilePath(const MenuState& st, int analCol, int set) {
    return zantheFolder(st) + "\\SC" + std::to_string(analCol) + "S" + std::to_string(set) + "." + st.MenuFac;
}

// ---- page forms ----

std::string emailPageFrame() {
    std::string f;
    f += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\r\n";
    f += "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n";
    f += "<HTML>\r\n<HEAD>\r\n";
    f += "<!-- This is an HTML Page (Web Page) Email.  If you can read this comment, then your Email Reader "
         "does not Support HTML pages.  You must copy this Email to an Internet Browser such as Internet "
         "Explorer.  -->";
    return f;
}

void appendPageEnd(std::string& page) { page += "</BODY>\r\n</HTML>\r\n"; }

void appendHeaderCell(std::string& out, std::string_view field) {
    out += "<th bgcolor=#e0ffff width=\"";
    appendNumber(out, long(field.size()) * 20);
    out += "\">\r\n<font size=\"2\">\r\n";
    appendCellText(out, field);
    out += "</th>\r\n";
}

void openDataCell(std::string& out, bool highlighted) {
    out += highlighted ? "<td bgcolor=#e0ffff>\r\n<font size=\"2\">\r\n" : "<td>\r\n<font size=\"2\">\r\n";
}

void closeDataCell(std::string& out) { out += "</td>\r\n"; }

void appendAnalysisCell(std::string& out, std::string_view field, bool& rowHighlighted) {
    const bool blank = field.find_first_not_of(' ') == std::string_view::npos;
    const bool rule = !blank && field.size() >= 2 && field[1] == kSingleRule;
    if (rule) rowHighlighted = true;
    openDataCell(out, rowHighlighted);
    if (blank || rule) out += "<br />\r\n";
    else appendCellText(out, field);
    closeDataCell(out);
}

namespace {

void appendTableEnd(std::string& page) { page += "</table>\r\n<br />\r\n<br />\r\n"; }

void appendCaption(std::string& page, std::string_view title) {
    page += "<caption align=\"left\">";
    page += title;
    page += "</caption>\r\n";
}

}  // namespace

bool appendMenuTable(std::string& page, std::string_view dayText, std::string_view title,
                     const StopCheck& stop) {
    std::string padded;
    const std::string_view text = atLeast(dayText, std::size_t(kMenuLineCount) * kMenuLineLength, padded);

    page += kMenuTableOpen;
    appendCaption(page, title);
    page += "<tr>";
    for (const Columns& f : kMenuFields) appendHeaderCell(page, lineField(text, kMenuLineLength, kHeaderLine, f));
    page += "</tr>\r\n";

    DrawnLines drawnLines;
    bool first = true;
    for (const LineGroup& g : kMenuRowGroups) {
        const bool highlighted = g.first == g.last;
        page += "<tr>\r\n";
        for (const Columns& f : kMenuFields) {
            if (stop(first)) return false;
            first = false;
            page += highlighted ? kHighlightedMenuCellOpen : kMenuCellOpen;
            for (int line = g.first; line <= g.last; ++line) {
                appendMenuField(page, lineField(text, kMenuLineLength, line, f), drawnLines);
                page += "<br />\r\n";
            }
            closeDataCell(page);
        }
        page += "</tr>\r\n";
    }
    appendTableEnd(page);
    return true;
}

// The analysis files: lines (records) of 140 characters and CR LF.
namespace {

constexpr int kAnalysisLineLength = 142;
constexpr int kLastAnalysisLine = 100;
// What the pages read of the analysis files: the daily file's 100 lines, the
// summary's record of titles and one for each day 1-999.
constexpr RecordShape kDailyFileShape{kAnalysisLineLength, kLastAnalysisLine, true};
constexpr RecordShape kSummaryFileShape{kAnalysisLineLength, 1000, true};

// A row label and 5-character values with one column between them.
template <std::size_t N>
constexpr std::array<Columns, N> analysisFields(int labelWidth) {
    std::array<Columns, N> f{};
    f[0] = {1, labelWidth};
    for (std::size_t k = 1; k < N; ++k) f[k] = {25 + 6 * int(k - 1), 5};
    return f;
}
constexpr auto kDailyFields = analysisFields<17>(23);
constexpr auto kSummaryFields = analysisFields<12>(14);

// Held to the window, as a day's table is.
void appendAnalysisTableOpening(std::string& page, std::string_view width, std::string_view title) {
    page += "<table border=\"1\" width=\"";
    page += width;
    page += "\" style=\"max-width:100%\">\r\n";
    appendCaption(page, title);
    page += "<tr>\r\n";
}

// Whether a line of the file holds anything at all: a line past its end
// gives no row.
bool lineInFile(std::string_view fileText, long line1) {
    return (line1 - 1) * long(kAnalysisLineLength) < long(fileText.size());
}

}  // namespace

bool appendDailyTable(std::string& page, std::string_view fileText, std::string_view title,
                      const StopCheck& stop) {
    std::string padded;
    const std::string_view text =
        atLeast(fileText, std::size_t(kLastAnalysisLine) * kAnalysisLineLength, padded);

    appendAnalysisTableOpening(page, "1200", title);
    bool first = true;
    for (const Columns& f : kDailyFields) {
        if (stop(first)) return false;
        first = false;
        appendHeaderCell(page, lineField(text, kAnalysisLineLength, 1, f));
    }
    page += "</tr>\r\n";
    for (int line = 2; line <= kLastAnalysisLine && lineInFile(fileText, line); ++line) {
        if (lineField(text, kAnalysisLineLength, line, {2, 20}).find_first_not_of(' ') == std::string_view::npos)
            continue;
        page += "<tr>\r\n";
        bool highlighted = false;
        for (const Columns& f : kDailyFields)
            appendAnalysisCell(page, lineField(text, kAnalysisLineLength, line, f), highlighted);
        page += "</tr>\r\n";
    }
    appendTableEnd(page);
    return true;
}

bool appendSummaryTable(std::string& page, std::string_view fileText, std::string_view title, int dayFrom,
                        int dayTo, const StopCheck& stop) {
    auto record = [&](long n) {
        std::string r(kAnalysisLineLength, ' ');
        const std::size_t at = std::size_t(n - 1) * kAnalysisLineLength;
        if (at < fileText.size()) r.replace(0, std::min<std::size_t>(kAnalysisLineLength, fileText.size() - at),
                                            fileText.substr(at, kAnalysisLineLength));
        return r;
    };
    appendAnalysisTableOpening(page, "650", title);
    std::string r = record(1);
    r.replace(0, 14, "N.Analysis-Day");
    bool first = true;
    for (const Columns& f : kSummaryFields) {
        if (stop(first)) return false;
        first = false;
        appendHeaderCell(page, lineField(r, kAnalysisLineLength, 1, f));
    }
    page += "</tr>\r\n";
    for (int day = dayFrom; day <= dayTo && lineInFile(fileText, day + 1); ++day) {
        r = record(day + 1);
        const std::string label = r.substr(5, 10) + "-" + r.substr(20, 3);
        r.replace(0, 14, label);
        page += "<tr>\r\n";
        bool highlighted = false;
        for (const Columns& f : kSummaryFields)
            appendAnalysisCell(page, lineField(r, kAnalysisLineLength, 1, f), highlighted);
        page += "</tr>\r\n";
    }
    appendTableEnd(page);
    return true;
}

// ---- the click ----

namespace {

// What a table takes at most, about: a page is given room for all its tables
// before it is built, so it grows by appending and is not copied into ever
// larger buffers. A page that outgrows its room still grows. Room the page
// does not fill is never touched and costs no memory; a day whose rules are
// drawn on a line in ten takes some 85 KB.
constexpr std::size_t kMenuTableBytes = 128 * 1024;
constexpr std::size_t kDailyTableBytes = 64 * 1024;
constexpr std::size_t kSummaryRowBytes = 640;
constexpr std::size_t kMostRoom = std::size_t(256) << 20;

std::size_t tablesOf(const EmailRange& r) {
    return std::size_t(r.DayTo - r.DayFrom + 1) * std::size_t(r.SetTo - r.SetFrom + 1);
}

}  // namespace

std::optional<std::string> EmailPages::readInput(const std::string& path, const RecordShape& shape) {
    RecordRead read = readRecords(path, shape);
    if (read.status == RecordRead::Status::Damaged) {
        if (toldDamaged_.insert(shownText(path)).second) host_.dialogs().ok(read.message);
        return std::nullopt;
    }
    if (!read) return std::nullopt;
    return std::move(read.bytes);
}

void EmailPages::startPage(std::size_t expectedBytes) {
    toldDamaged_.clear();
    // The text of the last page gives its room to the next one.
    HtmlText_.clear();
    HtmlText_.reserve(std::min(expectedBytes, kMostRoom));
    HtmlText_ += emailPageFrame();
}

EmailPages::EmailPages(MenuState& state, MenuHost& host, EmailWindow& window)
    : st_(state), host_(host), window_(window) {
    stopCheck_ = [this](bool firstOfTable) { return checkPoint(firstOfTable); };
}

bool EmailPages::checkPoint(bool firstOfTable) {
    // The clock is read at every 16th check point only: a cell takes far
    // less than the interval, and reading the clock would cost more.
    const bool due = eventInterval <= std::chrono::steady_clock::duration::zero() ||
                     (++checks_ % 16 == 0 && std::chrono::steady_clock::now() - lastEvents_ >= eventInterval);
    if (firstOfTable || due) {
        window_.handleEvents();
        lastEvents_ = std::chrono::steady_clock::now();
    }
    return stop_;
}

std::string EmailPages::titleName() const {
    std::string name;
    appendFieldText(name, st_.AltName.empty() ? st_.Setup.FacName : st_.AltName);
    return name;
}

void EmailPages::Command1_Click() {
    // A click arriving while the pages of an earlier one are assembled (the
    // events are handled at the check points) would share their buffers.
    if (running_) return;
    running_ = true;
    stop_ = false;
    browserReported_ = false;
    inputText_.clear();
    HtmlText_.clear();

    storeBoxes(st_, host_);
    readBoxes(st_, host_);
    const EmailRange r = emailRange(st_.Boxes.Form7);
    st_.DayFrom = r.DayFrom;
    st_.DayTo = r.DayTo;
    st_.SetTo = r.SetTo;
    SavCap = window_.caption();

    // The pages are named with the main window's set, except that a page
    // built after another one of the same click takes the last set of the
    // range, where that page's loops ended.
    std::string setText = st_.SetText;
    const std::string lastSet = std::to_string(r.SetTo);
    PageEnd end = PageEnd::Finished;
    const Form7Boxes& boxes = st_.Boxes.Form7;
    const bool menuPage = boxes.Check1 == 1, dayPage = boxes.Check2 == 1, sumPage = boxes.Check3 == 1;
    if (menuPage) {
        end = EmailMenuPage(r, setText);
        setText = lastSet;
    }
    if (end == PageEnd::Finished && dayPage) {
        end = AnalDayPage(r, setText);
        setText = lastSet;
    }
    if (end == PageEnd::Finished && sumPage) end = AnalSumPage(r, setText);

    if (end == PageEnd::Stopped) {
        // The close emptied nothing while the assembly used the texts.
        window_.setCaption(SavCap);
        inputText_.clear();
        inputText_.shrink_to_fit();
        HtmlText_.clear();
        HtmlText_.shrink_to_fit();
    }
    running_ = false;
}

void EmailPages::finishPage() {
    appendPageEnd(HtmlText_);
    // The page goes to the save and comes back in its outcome: a year of
    // menu days is over a hundred megabytes, which a copy would double.
    SharedSaveOutcome written = saveShared(replacingSave(HtmlPath_, std::move(HtmlText_)), host_.dialogs());
    HtmlText_ = std::move(written.saved);
    window_.setCaption(SavCap);
    if (written.status == SharedSaveOutcome::Status::Failed) {
        host_.dialogs().ok(shownText(HtmlPath_) + kCouldNotBeWritten);
        return;
    }
    if (!written) return;
    const auto file = resolveExisting(HtmlPath_);
    if (!file) {
        host_.dialogs().ok(shownText(HtmlPath_) + kCouldNotBeWritten);
        return;
    }
    // The page's file goes to the browser as one argument, without a shell,
    // so a folder with a blank in its name stays one argument.
    const std::string browser = browserCommand();
    if (ExecBrowser(file->string()) == -1 && !browserReported_) {
        browserReported_ = true;
        host_.dialogs().ok(shownText(browser) + kCouldNotBeStarted);
    }
}

EmailPages::PageEnd EmailPages::dayAndSetTables(const EmailRange& r, const DayAndSetPage& page) {
    const std::string name = titleName();
    std::string title;
    for (int day = r.DayFrom; day <= r.DayTo; ++day) {
        const std::string dayText = std::to_string(day);
        for (int set = r.SetFrom; set <= r.SetTo; ++set) {
            const std::string setText = std::to_string(set);
            window_.setCaption(page.caption(dayText, setText));
            title = name + page.titleWords + dayText + "       Set " + setText;
            auto text = page.load(page.inputFile(day, set));
            if (!text) continue;
            inputText_ = std::move(*text);
            if (!page.appendTable(HtmlText_, inputText_, title, stopCheck_)) return PageEnd::Stopped;
        }
    }
    finishPage();
    return PageEnd::Finished;
}

EmailPages::PageEnd EmailPages::EmailMenuPage(const EmailRange& r, const std::string& setText) {
    HtmlPath_ = emailMenuPagePath(st_, r.DayFrom, setText);
    startPage(tablesOf(r) * kMenuTableBytes);
    DayAndSetPage page;
    page.caption = [](const std::string& day, const std::string& set) {
        return " Assembling Email Menu Day " + day + "  Set " + set + " ...............";
    };
    page.titleWords = " Menu Day ";
    // Always the regular version, also while the main window shows the
    // finger-foods menus.
    page.inputFile = [this](int day, int set) {
        return dayFilePath(st_, st_.MenuFac, std::to_string(day), std::to_string(set), 0);
    };
    page.load = [this](const std::string& path) { return readInput(path, kDayFileShape); };
    page.appendTable = appendMenuTable;
    return dayAndSetTables(r, page);
}

EmailPages::PageEnd EmailPages::AnalDayPage(const EmailRange& r, const std::string& setText) {
    HtmlPath_ = analDayPagePath(st_, r.DayFrom, r.AnalCol, setText);
    startPage(tablesOf(r) * kDailyTableBytes);
    DayAndSetPage page;
    page.caption = [](const std::string& day, const std::string&) {
        return " Assembling Email Nutr. Anal. Menu Day " + day + "...............";
    };
    page.titleWords = " Nutritional Analysis for Menu Day ";
    page.inputFile = [this, &r](int day, int set) { return analDayFilePath(st_, day, r.AnalCol, set); };
    page.load = [this](const std::string& path) { return readInput(path, kDailyFileShape); };
    page.appendTable = appendDailyTable;
    return dayAndSetTables(r, page);
}

EmailPages::PageEnd EmailPages::AnalSumPage(const EmailRange& r, const std::string& setText) {
    HtmlPath_ = analSumPagePath(st_, r.DayFrom, r.AnalCol, setText);
    startPage(std::size_t(r.SetTo - r.SetFrom + 1) * std::size_t(r.DayTo - r.DayFrom + 2) * kSummaryRowBytes);
    const std::string title = titleName() + " SUMMARY Nutritional Analysis Report";
    for (int set = r.SetFrom; set <= r.SetTo; ++set) {
        const std::string path = analSumFilePath(st_, r.AnalCol, set);
        RecordRead text = readRecords(path, kSummaryFileShape);
        if (!text) {
            host_.dialogs().ok(text.status == RecordRead::Status::Damaged ? text.message
                                                                          : shownText(path) + kNutSummaryNotFound);
            continue;
        }
        inputText_ = std::move(text.bytes);
        window_.setCaption(" Assembling Email Nutr. Anal. Menu Set " + std::to_string(set) + "...............");
        if (!appendSummaryTable(HtmlText_, inputText_, title, r.DayFrom, r.DayTo, stopCheck_))
            return PageEnd::Stopped;
    }
    finishPage();
    return PageEnd::Finished;
}

void EmailPages::Command2_Click() {
    // While an assembly runs it still reads these texts; it empties them when
    // it sees the stop.
    if (!running_) {
        inputText_.clear();
        inputText_.shrink_to_fit();
        HtmlText_.clear();
        HtmlText_.shrink_to_fit();
    }
    storeBoxes(st_, host_);
    window_.hide();
    host_.showMainWindow();
    host_.focusGrid();
    // Typing in the grid since its last save is kept before the day is
    // loaded again; a save that failed (reported) keeps the grid as it is.
    if (saveDay(st_, host_)) loadDay(st_, host_);
    if (running_) stop_ = true;
}

void askAltName(MenuState& st, Dialogs& dialogs) { st.AltName = dialogs.input(kAltNamePrompt, kAltNameTitle); }

}  // namespace ltc::menu
