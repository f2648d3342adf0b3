#include "menu/tools/TextUpload.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "menu/core/DayStore.h"
#include "menu/core/Mupd.h"
#include "menu/core/Navigation.h"
#include "menu/core/Respread.h"
#include "menu/tools/CopyDays.h"
#include "menu/tools/SmartFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::menu {

namespace {

// TO days saved together with one flush: a few hundred, so a year's upload
// has few flushes and holds little.
constexpr std::size_t kSaveTogether = 256;

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

long boxValue(std::string_view text) { return roundHalfEven(readNumber(text)); }
// The box's number within lo..hi, else the fallback.
long boxOr(std::string_view text, long lo, long hi, long fallback) {
    const long v = boxValue(text);
    return v >= lo && v <= hi ? v : fallback;
}

bool lineEnd(char c) { return c == '\r' || c == '\n'; }

bool isRuleChar(char c) { return c == kSingleRule || c == kDoubleRule; }

}  // namespace

// ---- the upload file ----

std::string uploadPath(const MenuState& st, std::string_view text3) {
    std::string path = upper(text3);
    if (auto blank = path.find(' '); blank != std::string::npos) path.resize(blank);
    if (path.size() < 3 || path.compare(1, 2, ":\\") != 0) path = st.Setup.slot(6) + "\\" + path;
    return path;
}

void UploadNormalizer::feed(std::string_view piece) {
    for (const char c : piece) {
        if (tooMany()) return;
        switch (state_) {
        case State::FieldStart:
            // Blanks before a field are skipped; a quote opens a quoted field.
            if (c == ' ') continue;
            if (c == '"') {
                state_ = State::Quoted;
                continue;
            }
            state_ = State::Plain;
            [[fallthrough]];
        case State::Plain:
            if (c == ',' || lineEnd(c)) endField();
            else take(c);
            break;
        case State::Quoted:
            // A quoted field keeps its commas and ends at its closing quote
            // (or the line's end); what stands between that quote and the
            // next comma is dropped.
            if (lineEnd(c)) endField();
            else if (c == '"') state_ = State::AfterQuote;
            else take(c);
            break;
        case State::AfterQuote:
            if (c == ',' || lineEnd(c)) endField();
            break;
        }
    }
}

void UploadNormalizer::take(char c) {
    if (head_.size() < kKeptHead) head_ += c;
    beforeLast_ = last_;
    last_ = c;
    ++length_;
}

void UploadNormalizer::endField() {
    // Fields shorter than 3 are dropped, and so is a control character or
    // blank at the end, twice; a CR LF ends one field and opens an empty one,
    // which is dropped, so CR and LF may each end a field alike.
    std::size_t n = length_;
    const auto below33 = [](char c) { return static_cast<unsigned char>(c) < 33; };
    const bool emit = [&] {
        if (n < 3) return false;
        if (below33(last_)) --n;
        if (n < 3) return false;
        // The last character now: the one before last when one was dropped.
        const char now = n < length_ ? beforeLast_ : last_;
        if (below33(now)) --n;
        return true;
    }();
    if (emit) {
        if (maxRecords_ > 0 && records_ >= maxRecords_) {
            tooMany_ = true;
        } else {
            out_ += padCut(std::string_view(head_).substr(0, std::min<std::size_t>(n, head_.size())),
                           kUploadRecord - 2);
            out_ += "\r\n";
            ++records_;
        }
    }
    head_.clear();
    length_ = 0;
    last_ = beforeLast_ = 0;
    state_ = State::FieldStart;
}

void UploadNormalizer::finish() {
    if (state_ != State::FieldStart || length_ > 0) endField();
}

std::string normalizeUpload(std::string_view bytes) {
    UploadNormalizer n;
    n.feed(bytes);
    n.finish();
    return n.records();
}

std::string typableText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) c = ' ';
    }
    return out;
}

std::optional<std::string> uploadRecord(std::string_view text, long n) {
    if (n < 1) return std::nullopt;
    const std::size_t at = std::size_t(n - 1) * kUploadRecord;
    if (at + kUploadRecord > text.size()) return std::nullopt;
    if (text.substr(at + kUploadRecord - 2, 2) != "\r\n") return std::nullopt;
    return typableText(text.substr(at, kUploadRecord - 2));
}

// ---- classification ----

Classification classifyLine(std::string_view line, std::string_view smartText, long upRec, int upLine,
                            std::string_view upMeal) {
    const std::string text = upper(line);
    int blanks = 0;
    for (int k = kSmartFirstEntry; k <= kSmartTemplateLine; ++k) {
        const std::size_t at = std::size_t(k - 1) * kSmartLine;
        const std::string entry = upper(at < smartText.size() ? smartText.substr(at, kSmartLine) : "");
        std::string keyword = field(entry, 2, 22);
        if (keyword.find_first_not_of(' ') == std::string::npos) {
            // Six empty entries in a row end the list.
            if (++blanks > 5) break;
            continue;
        }
        blanks = 0;
        keyword = cutBeforeDoubleBlank(keyword, 2);
        std::replace(keyword.begin(), keyword.end(), '_', ' ');
        if (text.find(keyword) == std::string::npos) continue;

        const std::string category = field(entry, 25, 8);
        const std::string meals = field(entry, 34, 4);
        const long first = roundHalfEven(readNumber(field(entry, 39, 3)));
        const long last = roundHalfEven(readNumber(field(entry, 43, 3)));
        Classification c;
        if (startsWith(category, "NEXT")) {
            c.kind = upRec <= 20 ? Classification::Dropped : Classification::NextDay;
            return c;
        }
        if (startsWith(category, "SKIP")) {
            c.kind = Classification::Dropped;
            return c;
        }
        if (first == 0 && last == 0) continue;
        const bool everyMeal = category == "ENTREE  " || category == "JUICE   ";
        if (!everyMeal && (upMeal.empty() || meals.find(upMeal) == std::string::npos)) continue;
        if (first < upLine - 15 || first > upLine + 15) continue;
        c.kind = Classification::Place;
        c.first = int(first);
        c.last = int(std::clamp(last, -32768L, 32767L));
        if (startsWith(category, "ALT MT")) c.prefix = "Alt Mt:";
        else if (startsWith(category, "ALT MG")) c.prefix = "Alt Vg:";
        return c;
    }
    return {};
}

// ---- placing ----

namespace {

const CategoryButton kCategoryButtons[] = {
    // name        caption  lines      prefix      left   top
    {"Command6",  "&Jce",   4,   9,   nullptr,    720,  1440},
    {"Command8",  "&Egg",  11,  15,   nullptr,   1200,  1440},
    {"Command40", "BMt",   17,  18,   nullptr,   1680,  1440},
    {"Command7",  "&Cer",  20,  25,   nullptr,   2160,  1440},
    {"Command9",  "&Tst",  27,  32,   nullptr,   2640,  1440},
    {"Command39", "Mlk",   34,  35,   nullptr,   3120,  1440},
    {"Command11", "Bev",   37,  39,   nullptr,   3600,  1440},
    {"Command10", "C&nd",  40,  43,   nullptr,   4080,  1440},
    {"Command41", "Gar",   44,  44,   nullptr,   4560,  1440},
    {"Command12", "&Ent",  48,  50,   nullptr,    720,  1800},
    {"Command13", "&Stc",  52,  53,   nullptr,   1200,  1800},
    {"Command14", "&Veg",  55,  56,   nullptr,   1680,  1800},
    {"Command30", "Brd",   58,  60,   nullptr,   2160,  1800},
    {"Command15", "&Des",  62,  63,   nullptr,   2640,  1800},
    {"Command28", "Mlk",   65,  67,   nullptr,   3120,  1800},
    {"Command17", "Bev",   69,  73,   nullptr,   3600,  1800},
    {"Command16", "Cnd",   74,  77,   nullptr,   4080,  1800},
    {"Command31", "Gar",   78,  78,   nullptr,   4560,  1800},
    {"Command24", "AEn",   79,  79,   "Alt Mt:", 5040,  1800},
    {"Command25", "AVg",   80,  80,   "Alt Vg:", 5520,  1800},
    {"Command29", "SSp",   85,  86,   nullptr,    720,  2160},
    {"Command18", "Ent",   88,  90,   nullptr,   1200,  2160},
    {"Command19", "Stc",   92,  93,   nullptr,   1680,  2160},
    {"Command20", "Veg",   95,  96,   nullptr,   2160,  2160},
    {"Command32", "Brd",   98, 100,   nullptr,   2640,  2160},
    {"Command21", "Des",  102, 103,   nullptr,   3120,  2160},
    {"Command33", "Mlk",  105, 107,   nullptr,   3600,  2160},
    {"Command23", "Bev",  109, 113,   nullptr,   4080,  2160},
    {"Command22", "Cnd",  114, 117,   nullptr,   4560,  2160},
    {"Command34", "Gar",  118, 118,   nullptr,   5040,  2160},
    {"Command26", "AEn",  119, 119,   "Alt Mt:", 5520,  2160},
    {"Command27", "AVg",  120, 120,   "Alt Vg:", 6000,  2160},
    {"Command35", "HBv",  125, 125,   nullptr,   6600,  1800},
    {"Command36", "HJc",  126, 126,   nullptr,   7080,  1800},
    {"Command37", "HBd",  127, 127,   nullptr,   6600,  2160},
    {"Command38", "HDs",  128, 128,   nullptr,   7080,  2160},
};

constexpr int kItemCol = 19;     // diet column 1's item text
constexpr int kItemWidth = 25;
constexpr int kFreeWidth = 15;   // a line is free when columns 19-33 are blank

}  // namespace

std::span<const CategoryButton> categoryButtons() { return kCategoryButtons; }

bool placeUploadLine(MenuState& st, MenuHost& host) {
    FixedEditModel& grid = host.grid();
    st.MenuText = grid.text();
    rfline(st, grid);
    const std::string text = st.PutText.empty() ? st.Boxes.Form5.Text8 : st.PutText;
    const int caretLine = grid.SelStart() / kMenuLineLength + 1;
    if (st.PutFirst < 1 || st.PutFirst > 128) st.PutFirst = st.PutLast = caretLine;

    bool filled = false;
    const int last = std::min(st.PutLast, kMenuLineCount);
    for (int L = st.PutFirst; L <= last; ++L) {
        const std::size_t at = std::size_t(L - 1) * kMenuLineLength;
        if (at + kMenuLineLength > st.MenuText.size()) break;
        const std::string_view line = std::string_view(st.MenuText).substr(at, kMenuLineLength);
        if (line.substr(kItemCol - 1, kFreeWidth).find_first_not_of(' ') != std::string_view::npos) continue;

        const std::string put = padCut(typableText(st.PutPrefix + text), kItemWidth);
        grid.setFrozen(true);
        grid.setSelStart(int(at) + kItemCol - 1);
        grid.setSelLength(kItemWidth);
        grid.setSelText(put);
        st.MenuText.replace(at + kItemCol - 1, kItemWidth, put);
        st.UpLine = L;
        st.UpMeal = upper(line.substr(1, 1));

        // The caret to the next line's item text, past a rule line.
        int next = L + 1;
        const std::size_t nextAt = std::size_t(next - 1) * kMenuLineLength + kItemCol - 1;
        if (nextAt < st.MenuText.size() && isRuleChar(st.MenuText[nextAt])) ++next;
        const int pos = (next - 1) * kMenuLineLength + kItemCol - 1;
        grid.setSelStart(int(pos + st.ScrollOfs));
        grid.setSelStart(pos);
        grid.setFrozen(false);
        st.UpState = 1;
        // A placed line is saved like any other edit of the day.
        st.Dirty = 1;
        filled = true;
        break;
    }
    st.PutFirst = st.PutLast = 0;
    st.PutText.clear();
    st.PutPrefix.clear();
    return filled;
}

// ---- the run ----

TextUpload::TextUpload(MenuState& st, MenuHost& host, UploadWindow& window, SmartEditor& smart,
                       SmartState& smartState)
    : st_(st), host_(host), window_(window), smart_(smart), smartState_(smartState) {}

void TextUpload::opened() {
    st_.UpState = 0;
    st_.UpClosed = 0;
}

void TextUpload::Command1_Click() {
    if (phase_ != Phase::Idle) return;
    // A missing smart file has been reported; the keywords loaded before, if
    // any, are used.
    (void)smart_.LoadSm();
    storeBoxes(st_, host_);
    // Form5 keeps its own caption; SavCap is the main window's.
    savedCaption_ = window_.caption();
    const Form5Boxes& b = st_.Boxes.Form5;
    const std::string path = uploadPath(st_, b.Text3);

    const long fromFirst = boxValue(b.Text4);
    const long fromLast = boxOr(b.Text7, fromFirst, 999, fromFirst);
    const long fromFac = boxOr(b.Text5, 1, 99, 1);
    const long toFac = boxOr(b.Text6, 1, 99, 1);
    const long dayFrom = boxValue(b.Text1);
    const long dayTo = boxValue(b.Text2);
    if (dayFrom < 1 || dayFrom > 999) {
        host_.dialogs().ok(kBeginToDayMessage);
        return;
    }
    if (dayTo < dayFrom || dayTo > 999) {
        host_.dialogs().ok(kEndToDayMessage);
        return;
    }
    st_.DayFrom = int(dayFrom);
    st_.DayTo = int(dayTo);
    if (fromFirst >= 1 && fromFirst <= 999) copyMode(int(fromFirst), int(fromLast), int(fromFac), int(toFac), path);
    else textMode(path);
}

void TextUpload::copyMode(int fromFirst, int fromLast, int fromFac, int toFac, const std::string& path) {
    savedCaption_ = window_.caption();
    // A box of fewer than 3 characters names no folder: the programs folder.
    const std::string typed = trimRight(upper(st_.Boxes.Form5.Text3));
    std::string folder = typed.size() < 3 ? st_.Setup.slot(23) : path;
    if (folder.empty() || folder.back() != '\\') folder += '\\';

    // The grid's unsaved edits are kept before any day file is replaced;
    // when they cannot be saved nothing is copied.
    if (!saveDay(st_, host_)) return;
    const std::string gridFile = upper(st_.DayFile);
    bool wroteGridDay = false;
    bool stopped = false;
    // The TO days are saved a few hundred together, in their order: the run
    // stops at the first one not saved, and none after it is written.
    std::vector<SharedSave> pending;
    std::set<std::string> pendingPaths;
    std::array<std::optional<std::string>, 10> templates;  // each set's, looked for once
    KeptCopiesListed kept;                                  // the TO folder listed again only once changed
    FilesAtStart atStart;                                   // the TO days there as the run began
    auto savePending = [&]() -> bool {
        if (pending.empty()) return true;
        const std::vector<SharedSaveOutcome> outs =
            saveSharedBatch(pending, host_.dialogs(), BatchOrder::StopAtFirstNotSaved);
        bool all = true;
        for (std::size_t i = 0; i < outs.size() && all; ++i) {
            if (outs[i]) {
                if (upper(pending[i].stationPath) == gridFile) wroteGridDay = true;
                continue;
            }
            // Not saved for another reason than the write: its box has said
            // why; a day gone beside the copy its save kept is named.
            const SharedSave& save = pending[i];
            if (outs[i].status == SharedSaveOutcome::Status::Failed ||
                !keptCopyOf(save.stationPath, outs[i].failure, save.mine).empty())
                host_.dialogs().ok(notSavedText(save.stationPath, outs[i].failure, kCouldNotCopySuffix, save.mine));
            all = false;
        }
        pending.clear();
        pendingPaths.clear();
        return all;
    };
    for (int d = fromFirst; d <= fromLast && !stopped; ++d) {
        for (int s = 1; s <= 9; ++s) {
            window_.setCaption(" UpLoading Day: " + std::to_string(d) + "  Set: " + std::to_string(s) +
                               " ...............");
            const std::string from = folder + "M" + std::to_string(d) + "T" + std::to_string(s) + "." +
                                     std::to_string(fromFac);
            // A FROM day this run is still to save is read once it is saved.
            if (pendingPaths.count(upper(from)) && !savePending()) {
                stopped = true;
                break;
            }
            // The day as loadfil would show it on this station: its 130 lines,
            // those it lacks from the TO facility's template of the set. Only
            // a file that is there but cannot be read (or cut into lines) is
            // a failed copy.
            const std::string fac = std::to_string(toFac);
            bool damaged = false;
            const std::optional<std::string> bytes = loadSetFile(st_, from, fac, s, nullptr, &damaged);
            if (!bytes && !damaged && !fileExists(from)) continue;
            if (damaged) {
                if (savePending()) host_.dialogs().ok(damagedShapeMessage(from, kDayFileShape));
                stopped = true;
                break;
            }
            // Day numbers have three digits: a pair past day 999 is left out.
            const int t = st_.DayFrom + (d - fromFirst);
            if (t > 999) continue;
            const std::string to = st_.Setup.slot(6) + "\\smenu" + fac + "\\M" + std::to_string(t) + "T" +
                                   std::to_string(s) + "." + fac;
            if (!bytes) {
                if (savePending()) host_.dialogs().ok(shownText(to) + kCouldNotCopySuffix);
                stopped = true;
                break;
            }
            // The TO day is replaced whole, as a save of the day: once no
            // other station's save of it is under way, and against the day as
            // it stood, so a line another station saved meanwhile is kept or
            // asked about.
            if (!templates[std::size_t(s)]) templates[std::size_t(s)] = findTemplate(st_, fac, std::to_string(s));
            kept.tellBesideMissing(to, from, host_.dialogs());
            pending.push_back(dayCopySave(to, *templates[std::size_t(s)], *bytes, atStart.had(to)));
            pendingPaths.insert(upper(to));
            if (pending.size() >= kSaveTogether && !savePending()) {
                stopped = true;
                break;
            }
        }
    }
    if (!stopped && !savePending()) stopped = true;
    window_.setCaption(savedCaption_);
    if (!stopped) {
        window_.hideUpload();
        host_.focusGrid();
    }
    // The grid shows the copy, so a later save cannot put the old day back.
    if (wroteGridDay) {
        st_.Boxes.Form1.Text1 = st_.GridDay;
        st_.Boxes.Form1.Text2 = st_.GridSet;
        host_.boxesChanged();
        storeBoxes(st_, host_);
        loadDay(st_, host_);
    }
}

void TextUpload::textMode(const std::string& path) {
    Dialogs& dlg = host_.dialogs();
    if (!fileExists(path)) {
        dlg.ok(shownText(path) + kUploadNotFoundSuffix);
        return;
    }
    auto bytes = loadFile(path, std::size_t(kUploadMaxRecords + 1) * kUploadRecord);
    if (!bytes) {
        dlg.ok(shownText(path) + kCannotBeReadSuffix);
        return;
    }
    const std::string_view first = std::string_view(*bytes).substr(0, kUploadRecord);
    if (first.size() < std::size_t(kUploadRecord) || first.substr(kUploadRecord - 2) != "\r\n") {
        // Any other text is rewritten in place as records of 80: the whole
        // of it, read piece by piece. A text that makes more records than
        // the upload reads is left as the user has it, never cut.
        UploadNormalizer normalizer(kUploadMaxRecords);
        if (!readFilePieces(path, [&](std::string_view piece) {
                normalizer.feed(piece);
                return !normalizer.tooMany();
            })) {
            dlg.ok(shownText(path) + kCannotBeReadSuffix);
            return;
        }
        normalizer.finish();
        if (normalizer.tooMany()) {
            dlg.ok(shownText(path) + kUploadTooLargeSuffix);
            return;
        }
        const SharedSaveOutcome out = saveShared(replacingSave(path, normalizer.records()), dlg);
        if (!out) {
            if (out.status == SharedSaveOutcome::Status::Failed) dlg.ok(notSavedText(path, out.failure));
            return;
        }
        *bytes = normalizer.records();
    }

    // The run fills the days the boxes name: the main window moves to the
    // first TO day, its own unsaved edits saved first.
    if (!saveDay(st_, host_)) return;
    st_.Boxes.Form1.Text1 = std::to_string(st_.DayFrom);
    st_.Boxes.Form1.UpDown1 = st_.DayFrom;
    host_.boxesChanged();
    storeBoxes(st_, host_);
    loadDay(st_, host_);
    if (st_.GridDay != std::to_string(st_.DayFrom)) return;

    text_ = std::move(*bytes);
    st_.UpMeal = "B";
    st_.UpLine = 4;
    st_.UpRec = 0;
    smartState_.runUnderWay = true;
    classifyOn();
}

void TextUpload::classifyOn() {
    phase_ = Phase::Classifying;
    int sincePaint = 0;
    while (st_.UpClosed != 2) {
        ++st_.UpRec;
        if (st_.UpRec > kUploadMaxRecords) break;
        auto line = uploadRecord(text_, st_.UpRec);
        if (!line) break;
        st_.UpState = 0;
        const Classification c = classifyLine(*line, smartState_.SmartText, st_.UpRec, st_.UpLine, st_.UpMeal);
        if (c.kind == Classification::NextDay) {
            Command5_Click();
        } else if (c.kind == Classification::Place) {
            st_.PutFirst = c.first;
            st_.PutLast = c.last;
            st_.PutText = *line;
            st_.PutPrefix = c.prefix;
            // A placement with no free line counts the line as handled too.
            (void)placeUploadLine(st_, host_);
        } else if (c.kind == Classification::NotHandled) {
            st_.Boxes.Form5.Text8 = *line;
            window_.text8Changed();
            phase_ = Phase::Waiting;
            return;
        }
        if (++sincePaint >= paintEvery) {
            sincePaint = 0;
            host_.repaintWhilePrinting();
        }
    }
    endRun();
}

void TextUpload::decided() {
    if (phase_ == Phase::Waiting && st_.UpState == 1) classifyOn();
}

void TextUpload::endRun() {
    phase_ = Phase::Idle;
    smartState_.runUnderWay = false;
    // Keywords kept for the run after the smart file window closed go now.
    if (!smartState_.open) smartState_.SmartText.clear();
    text_.clear();
    st_.Dirty = 1;
    // The day is loaded again only once it is saved, so no placed line is lost.
    if (saveDay(st_, host_)) loadDay(st_, host_);
}

void TextUpload::Command5_Click() {
    st_.Dirty = 1;
    if (!saveDay(st_, host_)) {
        // The day that could not be saved stays; the run ends after this line.
        st_.UpRec = kUploadMaxRecords + 1;
        return;
    }
    int day = st_.DayNo + 1;
    if (day > st_.DayTo) st_.UpRec = kUploadMaxRecords + 1;
    if (day > 999) day = 999;
    st_.DayNo = day;
    st_.Boxes.Form1.Text1 = std::to_string(day);
    st_.Boxes.Form1.UpDown1 = day;
    host_.boxesChanged();
    storeBoxes(st_, host_);
    loadDay(st_, host_);
    // The day's caption paints while the run goes on.
    host_.repaintWhilePrinting();
    window_.focusUpload();
}

void TextUpload::Command3_Click() {
    (void)placeUploadLine(st_, host_);
    decided();
}

void TextUpload::categoryClick(const CategoryButton& button) {
    st_.PutFirst = button.first;
    st_.PutLast = button.last;
    if (button.prefix) st_.PutPrefix = button.prefix;
    Command3_Click();
}

void TextUpload::Command4_Click() {
    st_.UpState = 1;
    decided();
}

void TextUpload::Command42_Click() {
    st_.UpRec = std::max(st_.UpRec - 2, 0L);
    st_.UpState = 1;
    decided();
}

void TextUpload::Command2_Click() {
    st_.UpClosed = 2;
    storeBoxes(st_, host_);
    window_.hideUpload();
    host_.focusGrid();
    if (phase_ == Phase::Waiting) endRun();
}

}  // namespace ltc::menu
