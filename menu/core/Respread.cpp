#include "menu/core/Respread.h"

#include <algorithm>
#include <cmath>

#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/Navigation.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/KeptCopies.h"

namespace ltc::menu {

namespace {

// A number field read by its value and held as the 16-bit whole number the
// stations keep; far-out values stay far out of every range checked here.
long wholeValue(std::string_view text) {
    double v = readNumber(text);
    if (v > 99999.0) return 99999;
    if (v < -99999.0) return -99999;
    return roundHalfEven(v);
}

bool inItemRange(long n) { return n >= 1 && n <= kLastListItem; }

constexpr int columnOffset(int c) { return 30 * (c - 1); }

std::string profileMessage(int column, const std::string& dayText, int set) {
    return "Diet Profile Number of Column " + std::to_string(column) + " is > 20" + "\r\n" +
           "See Menu Day:" + dayText + "  Set:" + std::to_string(set);
}

// A set file while a day is spread: read once, saved once when it changed.
struct HeldSet {
    bool present = false;
    std::string path;
    std::string bytes;
    std::string loaded;    // bytes as read, in the day's shape
    std::string original;  // as the file held them
    std::string fac;       // the facility whose file it is
};

}  // namespace

std::string gridMenuFac(const MenuState& st) { return st.GridFac.empty() ? st.MenuFac : st.GridFac; }
int gridFFFlag(const MenuState& st) { return st.GridFac.empty() ? st.FFFlag : st.GridFF; }

int governingHeading(int line1) {
    if (line1 <= 45) return 2;
    if (line1 <= 82) return 46;
    if (line1 <= 122) return 83;
    return 123;
}

bool structuralLine(std::string_view line, int line1) {
    if (line1 == 2 || line1 == 46 || line1 == 83 || line1 == 123) return true;
    char kind = line.size() >= 2 ? line[1] : ' ';
    if (kind == kSingleRule || kind == kDoubleRule) return true;
    return line.size() >= 3 && line.substr(1, 2) == "ML";
}

SpreadCandidates spreadCandidates(const ItemList& list, long itemNo) {
    SpreadCandidates c;
    if (!inItemRange(itemNo)) return c;
    c[0] = {itemNo, list.item(itemNo)};
    for (int k = 1; k <= 4; ++k) {
        long alt = c[0].rec.alternate(k);
        if (inItemRange(alt)) c[static_cast<std::size_t>(k)] = {alt, list.item(alt)};
    }
    return c;
}

namespace {
// Writes text into columns col1 .. col1 + width - 1 of line, padded with
// blanks or cut; in place, as a year's re-spread does this some million times.
void putField(std::string& line, int col1, int width, std::string_view a, std::string_view b = {}) {
    const std::size_t at = static_cast<std::size_t>(col1 - 1);
    if (line.size() < at + static_cast<std::size_t>(width)) line.resize(at + static_cast<std::size_t>(width), ' ');
    std::size_t n = 0;
    for (std::string_view part : {a, b})
        for (std::size_t i = 0; i < part.size() && n < static_cast<std::size_t>(width); ++i) line[at + n++] = part[i];
    for (; n < static_cast<std::size_t>(width); ++n) line[at + n] = ' ';
}

std::string_view columns(std::string_view text, int col1, int width) {
    const std::size_t at = static_cast<std::size_t>(col1 - 1);
    if (at >= text.size()) return {};
    return text.substr(at, static_cast<std::size_t>(width));
}
}  // namespace

std::string spreadColumns(std::string_view heading, std::string_view storedLine,
                          const SpreadCandidates& candidates,
                          const std::function<void(int column)>& profileAboveTwenty) {
    std::string line(storedLine);
    for (int c = 1; c <= 7; ++c) {
        const int off = columnOffset(c);
        long profile = wholeValue(columns(heading, 19 + off, 3));
        if (profile > 20) {
            if (profileAboveTwenty) profileAboveTwenty(c);
            profile = 0;
        }
        const long portionFlag = wholeValue(columns(heading, 41 + off, 3));
        if (profile < 1 || profile > 19) {
            // A column without a served diet loses its text; the last column
            // keeps what the dietitian wrote there.
            if (c <= 6) putField(line, 19 + off, 25, {});
            continue;
        }
        const SpreadEntry* chosen = nullptr;
        for (const auto& e : candidates) {
            if (e.itemNo != 0 && e.rec.allows(static_cast<int>(profile))) {
                chosen = &e;
                break;
            }
        }
        if (!chosen) {
            putField(line, 15 + off, 3, {});
            if (portionFlag >= 0) putField(line, 19 + off, 25, {});
            continue;
        }
        const std::string number = numberText(chosen->itemNo);
        putField(line, 15 + off, 3, number);
        const std::string_view rec = chosen->rec.text;
        const std::string_view name = columns(rec, 12, 25);
        if (portionFlag == 0) putField(line, 19 + off, 25, name);
        else if (portionFlag > 0) {
            char portion[5] = {' ', ' ', ' ', ' ', ' '};  // as stored, then the blank
            const std::string_view p = columns(rec, 2, 4);
            for (std::size_t i = 0; i < p.size(); ++i) portion[i] = p[i];
            putField(line, 19 + off, 25, std::string_view(portion, 5), name);
        }
    }
    return line;
}

std::string menuRecord(std::string_view bytes, int n) {
    std::string rec(kMenuLineLength, ' ');
    if (n < 1) return rec;
    std::size_t at = static_cast<std::size_t>(n - 1) * kMenuLineLength;
    if (at >= bytes.size()) return rec;
    std::size_t len = std::min<std::size_t>(kMenuLineLength, bytes.size() - at);
    rec.replace(0, len, bytes.substr(at, len));
    return rec;
}

void putMenuRecord(std::string& bytes, int n, std::string_view record) {
    putRecord(bytes, n, kMenuLineLength, record);
}

// ---- saves of a run ----

namespace {
// Day files held for one save of many: a few hundred (some 15 MB), so a
// range of days has few flushes and the run holds little.
constexpr std::size_t kSaveTogether = 256;
}  // namespace

bool SpreadSaves::add(const std::string& stationPath, const std::string& loaded, const std::string& bytes,
                      const std::string& templatePath) {
    if (diskFull()) return false;
    pending_.push_back(daySave(stationPath, loaded, bytes, templatePath));
    if (pending_.size() >= kSaveTogether) return save();
    return true;
}

bool SpreadSaves::save() {
    if (pending_.empty()) return true;
    const std::vector<SharedSaveOutcome> outs = saveSharedBatch(pending_, dialogs_);
    bool all = true;
    for (std::size_t i = 0; i < outs.size(); ++i) {
        if (outs[i]) continue;
        all = false;
        const std::string& path = pending_[i].stationPath;
        // What the box needs of it: a copy kept of a day now gone is known
        // by what the day was to hold.
        NotSaved notSaved{path, outs[i].failure, stationFileExists(path) ? std::string() : pending_[i].mine};
        if (outs[i].status != SharedSaveOutcome::Status::Failed) {
            // Its box has said why; a day gone beside the copy its save kept
            // is named with the failed ones.
            notSaved_ = true;
            if (!keptCopyOf(path, notSaved.failure, notSaved.saving).empty()) failed_.push_back(std::move(notSaved));
            continue;
        }
        if (menu::diskFull(outs[i].failure) && fullDisk_.empty()) fullDisk_ = path;
        failed_.push_back(std::move(notSaved));
    }
    pending_.clear();
    return all;
}

bool SpreadSaves::finish() {
    if (!diskFull()) save();
    pending_.clear();
    const bool allSaved = !notSaved_;
    notSaved_ = false;
    if (failed_.empty()) return allSaved;
    std::string text;
    if (diskFull()) {
        // The one cause of every file not saved after it, said once.
        text = shownText(fullDisk_) + kDiskFullSuffix;
    } else {
        text = shownText(failed_.front().stationPath) + kCouldNotSaveSuffix;
        if (failed_.size() > 1) text += " (and " + std::to_string(failed_.size() - 1) + " more day files)";
    }
    dialogs_.ok(failedSaveText(std::move(text), failed_));
    fullDisk_.clear();
    failed_.clear();
    return false;
}

std::optional<std::string> loadSetFile(const MenuState& st, const std::string& path, std::string_view menuFac,
                                       int set, std::string* asStored, bool* damaged) {
    return loadRecordText(path, kDayFileShape, [&] {
        // A template whose lines cannot be told apart lends none: it counts
        // as missing, and the next candidate is looked at.
        for (const auto& c : templateCandidates(st, menuFac, std::to_string(set)))
            if (RecordRead t = readDayRecords(c)) return normalizeMenuText(t.bytes);
        return std::string();
    }, asStored, damaged);
}

std::string damagedDaysMessage(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    std::string text = damagedShapeMessage(paths.front(), kDayFileShape);
    if (paths.size() > 1) text += " (and " + std::to_string(paths.size() - 1) + " more day files)";
    return text;
}

SpreadRun::SpreadRun(const MenuState& st, std::string fac, int ffFlag, Dialogs& dialogs)
    : st_(st), fac_(std::move(fac)), ffFlag_(ffFlag), dialogs_(dialogs) {}

bool SpreadRun::finish() {
    const bool saved = saves_.finish();
    if (!damaged_.empty()) dialogs_.ok(damagedDaysMessage(damaged_));
    damaged_.clear();
    return saved;
}

const std::string& SpreadRun::templateOf(const std::string& fac, int set) {
    auto it = templates_.find({fac, set});
    if (it == templates_.end()) it = templates_.emplace(std::make_pair(fac, set), findTemplate(st_, fac, std::to_string(set))).first;
    return it->second;
}

const ItemList* SpreadRun::list(const std::string& path) {
    auto it = lists_.find(path);
    if (it == lists_.end()) {
        // A list that cannot be read in shape spreads as a missing one, told
        // once in the run.
        std::string damaged;
        it = lists_.emplace(path, ItemList::open(path, &damaged)).first;
        if (!damaged.empty()) dialogs_.ok(damaged);
    }
    return it->second ? &*it->second : nullptr;
}

void SpreadRun::spreadDay(const std::string& dayText, int first, int last, std::string& menuText, int& ItemNo,
                          std::string& MlFile) {
    std::array<HeldSet, kMenuSets + 1> sets;
    bool loaded = false;
    auto loadSets = [&] {
        for (int s = 1; s <= kMenuSets; ++s) {
            HeldSet& h = sets[static_cast<std::size_t>(s)];
            const std::string setText = std::to_string(s);
            h.path = dayFilePath(st_, fac_, dayText, setText, ffFlag_);
            bool damaged = false;
            auto bytes = loadSetFile(st_, h.path, fac_, s, &h.original, &damaged);
            if (damaged) {
                // Its lines cannot be told apart: it is neither spread nor
                // stood in for by the house menu's set.
                noteDamaged(h.path);
                continue;
            }
            if (!bytes) {
                // A set this facility lacks is the house menu's (facility 1).
                h.path = dayFilePath(st_, "1", dayText, setText, ffFlag_);
                bytes = loadSetFile(st_, h.path, "1", s, &h.original, &damaged);
                if (damaged) noteDamaged(h.path);
            }
            if (!bytes) continue;
            h.present = true;
            h.fac = h.path == dayFilePath(st_, fac_, dayText, setText, ffFlag_) ? fac_ : "1";
            h.loaded = *bytes;
            h.bytes = std::move(*bytes);
        }
        loaded = true;
    };

    for (int L = std::max(first, 4); L <= last; ++L) {
        const std::string line = menuRecord(menuText, L);
        // Header, rule and heading lines carry the diet profiles, portion
        // flags and portion counts: a search hit waits for the next menu line.
        if (structuralLine(line, L)) continue;
        if (!inItemRange(ItemNo)) {
            ItemNo = static_cast<int>(wholeValue(field(line, 15, 3)));
            if (line[5] == ' ') ItemNo = 0;
            else MlFile = itemListPath(st_.Setup.slot(6), lineCategory(line), ffFlag_ == 1);
        }
        if (!inItemRange(ItemNo)) {
            ItemNo = 0;
            continue;
        }
        const ItemList* items = list(MlFile);
        if (!items || !items->holds(ItemNo)) {
            // No list, or an item number past its end: nothing to spread.
            ItemNo = 0;
            continue;
        }
        const SpreadCandidates candidates = spreadCandidates(*items, ItemNo);
        if (!loaded) loadSets();
        const int heading = governingHeading(L);
        for (int s = 1; s <= kMenuSets; ++s) {
            HeldSet& h = sets[static_cast<std::size_t>(s)];
            if (!h.present) continue;
            const std::string stored = menuRecord(h.bytes, L);
            if (structuralLine(stored, L)) continue;
            const std::string spread =
                spreadColumns(menuRecord(h.bytes, heading), stored, candidates,
                              [&](int c) { dialogs_.ok(profileMessage(c, dayText, s)); });
            putMenuRecord(h.bytes, L, spread);
            if (s == 1) {
                // The grid keeps its own line ends and length.
                std::size_t at = static_cast<std::size_t>(L - 1) * kMenuLineLength;
                if (at < menuText.size()) {
                    std::size_t len = std::min<std::size_t>(kMenuLineLength - 2, menuText.size() - at);
                    menuText.replace(at, len, spread, 0, len);
                }
            }
        }
        ItemNo = 0;
    }

    for (int s = 1; s <= kMenuSets; ++s) {
        const HeldSet& h = sets[static_cast<std::size_t>(s)];
        if (h.present && h.bytes != h.original)
            saves_.add(h.path, h.loaded, h.bytes, templateOf(h.fac, s));
    }
}

void Respread(MenuState& st, MenuHost& host) {
    Dialogs& dlg = host.dialogs();
    FixedEditModel& grid = host.grid();
    if (st.GridSet != "1") {
        dlg.ok(kSpreadWrongSet);
        return;
    }
    // Edits not yet saved go to the day file first: the set-1 lines the spread
    // starts from are then the lines on screen, and the reload after a day
    // range drops nothing.
    if (st.Dirty == 1 && !saveDay(st, host)) return;

    st.SavCap = st.Caption;
    st.Dirty = 1;
    const std::string keptDayFile = st.DayFile;
    const int keptSetNo = st.SetNo;
    const std::string keptSetText = st.SetText;
    const std::string keptDayText = st.DayText;
    int P = grid.SelStart();
    st.MenuText = grid.text();

    const auto& b = st.Boxes.Form1;
    const long Day0 = wholeValue(st.GridDay);
    const long caretLine = P / kMenuLineLength + 1;
    long L1 = wholeValue(b.Text15);
    if (L1 < 1 || L1 > kMenuLineCount) L1 = caretLine;
    long L2 = wholeValue(b.Text16);
    if (L2 < L1 || L2 > kMenuLineCount) L2 = L1;
    long D1 = wholeValue(b.Text20);
    if (D1 < 1 || D1 > 999) {
        D1 = Day0;
        if (D1 < 1 || D1 > 999) D1 = 1;
    }
    long D2 = wholeValue(b.Text21);
    if (D2 < D1 || D2 > 999) D2 = D1;

    if (L1 != L2) {
        const std::string q = " Re-Spread Lines " + b.Text15 + " - " + b.Text16 + "  Days" + " " +
                              std::to_string(D1) + " -" + " " + std::to_string(D2);
        if (!dlg.yes(q, kBatchTitle)) return;
    }

    const std::string fac = gridMenuFac(st);
    const int ff = gridFFFlag(st);
    SpreadRun run(st, fac, ff, dlg);
    if (D1 == Day0 && D2 == Day0) {
        st.DayText = st.GridDay;
        run.spreadDay(st.GridDay, static_cast<int>(L1), static_cast<int>(L2), st.MenuText, st.ItemNo, st.MlFile);
        st.SetNo = 1;
    } else {
        for (long d = D1; d <= D2 && !run.stopped(); ++d) {
            st.DayText = std::to_string(d);
            st.Caption = " Spreading Menu Day " + st.DayText + " .......................................";
            host.captionChanged();
            const std::string setOne = dayFilePath(st, fac, st.DayText, "1", ff);
            bool damaged = false;
            auto dayText = loadSetFile(st, setOne, fac, 1, nullptr, &damaged);
            if (damaged) run.noteDamaged(setOne);
            if (!dayText) continue;
            run.spreadDay(st.DayText, static_cast<int>(L1), static_cast<int>(L2), *dayText, st.ItemNo,
                          st.MlFile);
            st.SetNo = 1;
        }
        st.DayText = keptDayText;
        st.SetText = keptSetText;
        st.SetNo = keptSetNo;
        st.DayFile = keptDayFile;
    }
    run.finish();
    // The spread wrote the day files themselves: the grid's day file as it now
    // stands is what a later save compares with, and after a day range it is
    // what the grid shows.
    if (auto stored = loadDayText(st.DayFile)) {
        std::string now = normalizeMenuText(*stored, loadDayText(st.TmpFile).value_or(std::string()));
        if (!(D1 == Day0 && D2 == Day0)) st.MenuText = now;
        st.SavedText = std::move(now);
    }

    st.DayText = keptDayText;
    st.SetText = keptSetText;
    st.SetNo = keptSetNo;
    st.DayFile = keptDayFile;
    st.Caption = st.SavCap;
    host.captionChanged();
    rfline(st, grid);
    if (L2 >= 4) P = kMenuLineLength * static_cast<int>(L2 - 1) + 1;
    grid.setFrozen(true);
    grid.setText(st.MenuText);
    grid.setFrozen(false);
    grid.setSelStart(static_cast<int>(P + st.ScrollOfs));
    grid.setSelStart(P);
    Mupd(st, host);
}

void BlankOut(MenuState& st, MenuHost& host) {
    Dialogs& dlg = host.dialogs();
    const FixedEditModel& grid = host.grid();
    const int line1 = grid.SelStart() / kMenuLineLength + 1;
    const std::string line = menuRecord(st.MenuText, line1);
    // The caret past the last line (Ctrl+End, a click below the text) stands
    // on no line of the day.
    if (line1 <= 3 || line1 > kMenuLineCount || structuralLine(line, line1)) return;
    // Without the day's mask there is nothing to put back: blanks alone would
    // take the separators out of the line.
    if (st.FieldMask.size() < static_cast<std::size_t>(kMenuLineLength - 2)) return;
    if (!dlg.yes(kBlankOutQuestion, kBlankOutTitle)) return;
    // The reload below would drop edits not yet saved.
    if (st.Dirty == 1 && !saveDay(st, host)) return;

    const std::string mask = padCut(st.FieldMask, kMenuLineLength);
    const std::string fac = gridMenuFac(st);
    const int ff = gridFFFlag(st);
    SpreadSaves saves(dlg);
    std::vector<std::string> damagedSets;
    for (int s = 1; s <= kMenuSets; ++s) {
        const std::string path = dayFilePath(st, fac, st.GridDay, std::to_string(s), ff);
        std::string stored;
        bool damaged = false;
        auto bytes = loadSetFile(st, path, fac, s, &stored, &damaged);
        if (damaged) damagedSets.push_back(path);
        if (!bytes) continue;
        std::string rec = menuRecord(*bytes, line1);
        if (structuralLine(rec, line1)) continue;
        rec.replace(14, 210, mask, 14, 210);
        std::string changed = *bytes;
        putMenuRecord(changed, line1, rec);
        if (changed == stored) continue;
        saves.add(path, *bytes, changed, findTemplate(st, fac, std::to_string(s)));
    }
    saves.finish();
    if (!damagedSets.empty()) dlg.ok(damagedDaysMessage(damagedSets));
    loadDay(st, host);
}

}  // namespace ltc::menu
