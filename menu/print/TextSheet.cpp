#include "menu/print/TextSheet.h"

#include <algorithm>
#include <cctype>

#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/Navigation.h"
#include "menu/print/DisplayMenus.h"
#include "menu/print/Signature.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/print/PrintFailure.h"
#include "platform/print/PrintSurface.h"

namespace ltc::menu {

namespace {

// Where each diet column's portion count stands on a rule line (column 6
// stands one further on than the others).
constexpr int kCountColumns[7] = {22, 52, 82, 112, 142, 173, 202};
// The printed width of each diet column's cell.
constexpr int kCellWidths[7] = {22, 23, 23, 23, 21, 21, 21};

constexpr int kFirstLineY = 450;   // twips: the top line of a page
constexpr int kLineStep = 140;     // twips a line
constexpr int kMessageStep = 130;  // twips a message line
constexpr int kLastSetRecord = 129;
constexpr int kFirstSkippedRecord = 122;  // 122-128: the bedtime-snack block is not printed
constexpr int kLastSkippedRecord = 128;
constexpr int kMessageLines = 7;
constexpr int kMessageFromPageLine = 36;  // the message follows a set ending this low
constexpr int kPageFullAfterLine = 37;    // a set ending lower ends the page
constexpr int kLastSheetItem = 800;

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

char col(std::string_view record, int col1) {
    return col1 >= 1 && std::size_t(col1) <= record.size() ? record[std::size_t(col1 - 1)] : ' ';
}

bool singleRule(std::string_view record) { return col(record, 2) == kSingleRule; }
bool doubleRule(std::string_view record) { return col(record, 2) == kDoubleRule; }
bool headingLine(std::string_view record) { return field(record, 2, 2) == "ML"; }
bool beverageLine(std::string_view record) { return upper(field(record, 6, 3)) == "BEV"; }

// Columns joined in order: each pair is a first column and a last one.
std::string joined(std::string_view record, std::initializer_list<std::pair<int, int>> spans) {
    std::string out;
    for (auto [from, to] : spans) out += field(record, from, to - from + 1);
    return out;
}

// Record n of a file read whole: its 224 characters, blanks past the end.
std::string dayRecord(std::string_view bytes, int n) {
    return field(bytes, (n - 1) * kMenuLineLength + 1, kMenuLineLength - 2);
}

}  // namespace

PortionPrefixes prefixesOf(std::string_view ruleLine) {
    PortionPrefixes p;
    for (int c = 0; c < 7; ++c) {
        const double n = readNumber(field(ruleLine, kCountColumns[c], 4));
        if (n > 1) p[std::size_t(c)] = "(" + numberText(n).substr(0, 1) + ")";
    }
    return p;
}

std::string textSheetLine(std::string_view record, const PortionPrefixes& prefixes) {
    if (singleRule(record))
        return joined(record, {{1, 4}, {14, 39}, {48, 70}, {78, 100}, {108, 130}, {138, 158},
                               {168, 188}, {198, 218}, {224, 224}});
    if (doubleRule(record))
        return joined(record, {{1, 4}, {14, 18}, {22, 42}, {48, 48}, {51, 72}, {78, 78},
                               {81, 102}, {108, 108}, {111, 132}, {138, 138}, {141, 160},
                               {168, 168}, {171, 190}, {198, 198}, {201, 220}, {224, 224}});
    const bool bev = beverageLine(record);
    std::string out = field(record, 1, 4) + field(record, 14, 4);
    for (int c = 0; c < 7; ++c) {
        std::string cell = field(record, 18 + 30 * c, 1);
        if (!bev) cell += prefixes[std::size_t(c)];
        cell += field(record, 19 + 30 * c, 22);
        out += padCut(cell, std::size_t(kCellWidths[c]));
    }
    out += field(record, 224, 1);
    return out;
}

std::string scoopFor(std::string_view servingSize, std::string_view code) {
    const std::string s = upper(servingSize);
    if (s == "1 CU" && code == "APP") return "#4 ";
    if (s == "3 OZ" || s == "4 OZ") return "#10";
    if (s == "6 OZ" || s == "7 OZ") return "#6 ";
    if (code.empty()) return "   ";
    if (s == "1 OZ" || s == "2 OZ") return "#12";
    if (s == "3/4C" || s == "2/3C") return "#6 ";
    if (s == "1/2C") return "#8 ";
    return "   ";
}

const ItemList* SheetItemLists::list(const std::string& category) {
    auto it = lists_.find(category);
    if (it == lists_.end()) {
        const std::string path = itemListPath(slot6_, category, false);
        it = lists_.emplace(category, path.empty() ? std::nullopt : ItemList::open(path)).first;
    }
    return it->second ? &*it->second : nullptr;
}

ServingSize SheetItemLists::servingSize(std::string_view record) {
    ServingSize out;
    // Only a plain name can name a list: a category holding a path or a drive
    // never opens a file outside the menu folder.
    const std::string category = lineCategory(record);
    if (category.empty() || !plainCategory(category)) return out;
    std::string code = category.substr(0, 3);
    static constexpr std::string_view kCodes[] = {"CER", "STA", "VEG", "DES", "EGG", "APP"};
    if (std::find(std::begin(kCodes), std::end(kCodes), code) == std::end(kCodes)) code.clear();
    const ItemList* items = list(category);
    const double itemNo = roundHalfEven(readNumber(field(record, 15, 3)));
    if (!items || itemNo < 1 || itemNo > kLastSheetItem) return out;
    out.size = items->item(long(itemNo)).servingSize();
    out.scoop = scoopFor(out.size, code);
    return out;
}

std::string withServingSize(std::string_view line163, std::string_view record,
                            const ServingSize& serving) {
    std::string line(line163);
    line.resize(kSheetLineWidth, ' ');
    if (doubleRule(record)) {
        line[4] = kDoubleRule;
        line.insert(1, 1, kDoubleRule);
    } else if (headingLine(record)) {
        line.replace(1, 7, "SvSz Sc#");
    } else {
        line.replace(1, 7, padCut(serving.size, 4) + " " + padCut(serving.scoop, 3));
    }
    return line;
}

namespace {

// One run: the counters of the page and the set, the prefixes and where a
// failed job stops it.
class SheetRun {
public:
    SheetRun(MenuState& st, PrintSurface& surface, const TextSheetRange& range, const DateTime& now,
             Dialogs& dialogs, std::string_view printerName, const TextSheetHooks& hooks)
        : st_(st), surface_(surface), range_(range), now_(now), dialogs_(dialogs),
          printerName_(printerName), hooks_(hooks), lists_(st.Setup.slot(6)) {
        if (auto m = loadFile(specialMessagePath(st, st.MenuFac),
                              readLimit(RecordShape{kMsgRecordLength, kMsgRecordCount, true})))
            message_ = std::move(*m);
    }

    bool run() {
        for (int day = range_.DayFrom; day <= range_.DayTo; ++day) {
            pageLine_ = 0;
            for (int set = 1; set <= range_.SetTo; ++set)
                if (!printSet(day, set)) return false;
            // A day never shares its last page with the next day's header.
            if (surface_.documentOpen() && !endPage()) return false;
            pageLine_ = 0;
        }
        return true;
    }

private:
    bool endPage() { return endDocOrReport(&surface_, printerName_, dialogs_); }

    std::optional<std::string> dayFile(int day, int set) const {
        const std::string d = std::to_string(day), s = std::to_string(set);
        if (auto bytes = loadDayText(dayFilePath(st_, st_.MenuFac, d, s, st_.FFFlag))) return bytes;
        // A facility without a day of its own prints the house menu.
        return loadDayText(dayFilePath(st_, "1", d, s, st_.FFFlag));
    }

    bool passes(std::string_view r) const {
        if (range_.house && !headingLine(r) && !doubleRule(r) && col(r, 4) != '*') return false;
        if (field(r, 19, 20) == std::string(20, ' ')) return false;
        if (!range_.house && col(r, 15) == kSingleRule) return false;
        return true;
    }

    bool printSet(int day, int set) {
        const auto bytes = dayFile(day, set);
        if (!bytes) return true;
        surface_.setFontName(kSheetFace);
        surface_.setFontSize(kSheetSize);
        surface_.setFontBold(false);
        if (pageLine_ == 0)
            surface_.textAt(10, 150, "       " + st_.Setup.FacName + " Menu Spread Sheet for Menu Day:" +
                                         std::to_string(day) + "     Set:" + std::to_string(set) +
                                         "    as of " + st_.Setup.StationStr[1] + "   * = House Items");
        int setLine = range_.house ? 5 : 1;
        PortionPrefixes prefixes;
        double lastY = 0;
        for (int n = 1; n <= kLastSetRecord; ++n) {
            if (n >= kFirstSkippedRecord && n <= kLastSkippedRecord) continue;
            if (hooks_.perRecord) hooks_.perRecord();
            const std::string r = dayRecord(*bytes, n);
            double y = kFirstLineY + kLineStep * pageLine_;
            if (passes(r)) {
                // A set that began low on a page shared with earlier sets
                // goes on over the page before it runs off the paper.
                if (y > kSheetLowestLineY) {
                    if (!endPage()) return false;
                    pageLine_ = 0;
                    setLine = 1;
                    y = kFirstLineY;
                }
                std::string line = textSheetLine(r, prefixes);
                if (range_.sizes) line = withServingSize(line, r, lists_.servingSize(r));
                surface_.textAt(0, y, line);
                ++pageLine_;
                ++setLine;
                // The prefix shows on the first item under its rule line only.
                if (!singleRule(r) && !beverageLine(r))
                    for (auto& p : prefixes)
                        if (!p.empty()) p = "   ";
                if (setLine > kSheetSetLines) {
                    if (!endPage()) return false;
                    pageLine_ = 0;
                    setLine = 1;
                }
            }
            // Hidden rule lines count too: the starred items below them carry
            // their portions.
            if (singleRule(r)) prefixes = prefixesOf(r);
            if (n == kLastSetRecord) lastY = y;
        }
        if (pageLine_ >= kMessageFromPageLine && message_)
            for (int i = 1; i <= kMessageLines; ++i)
                surface_.textAt(100, lastY + kMessageStep * i,
                                field(*message_, (i - 1) * kMsgRecordLength + 1, kMsgRecordLength - 2));
        const std::string shown = st_.SigPicture;
        GetSig(st_, surface_, now_);
        if (st_.SigPicture != shown && hooks_.signatureShown) hooks_.signatureShown(st_.SigPicture);
        if (pageLine_ > kPageFullAfterLine || set == range_.SetTo) {
            if (!endPage()) return false;
            pageLine_ = 0;
        }
        pageLine_ += 2;
        return true;
    }

    MenuState& st_;
    PrintSurface& surface_;
    const TextSheetRange& range_;
    const DateTime& now_;
    Dialogs& dialogs_;
    std::string printerName_;
    const TextSheetHooks& hooks_;
    SheetItemLists lists_;
    std::optional<std::string> message_;
    int pageLine_ = 0;
};

}  // namespace

bool printTextSheets(MenuState& st, PrintSurface& surface, const TextSheetRange& range,
                     const DateTime& now, Dialogs& dialogs, std::string_view printerName,
                     const TextSheetHooks& hooks) {
    surface.setPaperSize(PaperSize::Letter);
    surface.setOrientation(Orientation::Landscape);
    surface.setFontName(kSheetFace);
    surface.setFontSize(kSheetSize);
    surface.setFontBold(false);
    SheetRun run(st, surface, range, now, dialogs, printerName, hooks);
    const bool ok = run.run();
    // Nothing of a stopped run reaches the printer afterwards.
    if (!ok) surface.killDoc();
    return ok;
}

void Command1_Click(MenuState& st, MenuHost& host) {
    // The print ends by loading the day again: edits that could not be saved
    // would be lost, so the print does not start.
    if (!saveDay(st, host)) return;
    storeBoxes(st, host);
    readBoxes(st, host);
    st.Setup.StationStr[1] = st.Boxes.Form1.Text22;
    if (st.NetPrn == 1) return;
    st.PgLeft = kPageLeft;
    st.PgTop = kPageTop;
    st.PgRight = kPageRight;
    st.PgBottom = kPageBottom;
    st.SigPv = 0;
    if (st.DispFlag == 1) {
        std::unique_ptr<PrintSurface> surface = host.surfaceForCurrent();
        if (!surface) {
            endDocOrReport(nullptr, st.PrnName, host.dialogs());
            loadDay(st, host);
        } else {
            PrFancy(st, host, *surface);
        }
        return;
    }

    const TextSheetRange range = textSheetRange(st);
    st.DayFrom = range.DayFrom;
    st.DayTo = range.DayTo;
    st.SetTo = range.SetTo;
    st.SavCap = st.Caption;
    std::unique_ptr<PrintSurface> surface = host.surfaceForCurrent();
    if (!surface) {
        endDocOrReport(nullptr, st.PrnName, host.dialogs());
    } else {
        st.Caption = kPrintingCaption;
        host.captionChanged();
        TextSheetHooks hooks;
        hooks.perRecord = [&host] { host.repaintWhilePrinting(); };
        hooks.signatureShown = [&host](const std::string& path) { host.showSignature(path); };
        printTextSheets(st, *surface, range, host.now(), host.dialogs(), st.PrnName, hooks);
        surface.reset();
        st.Caption = st.SavCap;
        host.captionChanged();
    }
    loadDay(st, host);
}

}  // namespace ltc::menu
