#pragma once
// The re-spread ("F1=Sp&Read") and the blank-out ("Blan&K Out") of the main
// window. The re-spread takes each menu line's item (or the search hit, for
// the first line), looks it and its four alternates up in the line's item
// list and writes into every diet column of every set the first of them the
// column's diet profile allows. The blank-out erases a line in all nine sets.
//
// A day's set files are read once, changed in memory and each saved as a
// shared day is (the lines the run changed go onto the file as it stands, so
// another station's lines saved meanwhile stay) when it changed; the bytes
// that result are the same as writing the lines record by record.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/core/DayStore.h"
#include "menu/core/ItemList.h"
#include "platform/core/RecordFile.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SharedSave.h"

namespace ltc {
class FixedEditModel;
class Dialogs;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;
class MenuHost;

inline constexpr int kMenuSets = 9;

// The header line that carries the diet profiles and portion flags of the
// meal block line1 lies in: 2, 46, 83 or 123.
int governingHeading(int line1);

// Lines a re-spread or a blank-out must never write: the header lines 2, 46,
// 83 and 123, rule lines (column 2 is code 196 or 205) and "ML" heading lines.
bool structuralLine(std::string_view line, int line1);

// The item and its alternates 1-4; an entry with itemNo 0 is empty and never
// chosen.
struct SpreadEntry {
    long itemNo = 0;
    ItemRec rec;
};
using SpreadCandidates = std::array<SpreadEntry, 5>;
SpreadCandidates spreadCandidates(const ItemList& list, long itemNo);

// The stored line with its seven diet columns rewritten by the heading's
// profiles and portion flags. profileAboveTwenty(c) runs for each column
// whose profile reads above 20 (that column then counts as profile 0).
std::string spreadColumns(std::string_view heading, std::string_view storedLine,
                          const SpreadCandidates& candidates,
                          const std::function<void(int column)>& profileAboveTwenty);

// Record n (1-based) of a text of 226-byte records: blanks past the end.
std::string menuRecord(std::string_view bytes, int n);
// Writes record n as a record write would: a gap before it is filled with
// blanks, the record is padded or cut to 226.
void putMenuRecord(std::string& bytes, int n, std::string_view record);

// The set files a run has changed, each saved as a shared day is (daySave),
// under its own save lock file, a few hundred together with one flush (the
// shared save of many files): a stop part way leaves each day file either as
// it was or as spread, and a file another station saves meanwhile keeps that
// station's lines. The files whose write failed are told in one box when the
// run finishes: "<first path> could not be saved." and, when more failed,
// " (and <n-1> more day files)", with the copies the saves kept of them; a
// save not made for another reason has had its own box. A full disk ends the
// writing: nothing more is saved in the run, and the box says once
// "<path> cannot be written: the disk is full."
class SpreadSaves {
public:
    explicit SpreadSaves(Dialogs& dialogs) : dialogs_(dialogs) {}

    // The set file taken for the save: bytes (in the day's shape) over
    // loaded, the day as the run read it, with templatePath's lines for
    // those a short file lacks. Saved with the files added before it once
    // enough are held, or at finish; false when such a save left a file
    // unsaved (it then stays as it was), or the disk is full.
    bool add(const std::string& stationPath, const std::string& loaded, const std::string& bytes,
             const std::string& templatePath);
    // Saves what is held and tells what failed in the whole run; false when
    // any file could not be saved.
    bool finish();
    // A save of the run found the disk full: the run writes nothing more.
    bool diskFull() const { return !fullDisk_.empty(); }

private:
    bool save();
    Dialogs& dialogs_;
    std::vector<SharedSave> pending_;
    std::vector<NotSaved> failed_;
    std::string fullDisk_;  // the first day file a full disk kept out
    bool notSaved_ = false;
};

// A set file read for a run's record writes, in the day's shape: exactly its
// 130 lines, the missing ones from the set's template when it must be brought
// to shape. Nothing when it is missing, cannot be read or is damaged (no line
// ends and not whole lines); damaged, when given, tells the last apart.
std::optional<std::string> loadSetFile(const MenuState& st, const std::string& path, std::string_view menuFac,
                                       int set, std::string* asStored = nullptr, bool* damaged = nullptr);

// One re-spread run: the item lists it has read (each once) and the day at
// hand.
class SpreadRun {
public:
    // The day files of menu facility fac (falling back to facility 1 for a
    // missing set) in the version ffFlag, in the menu folder of st.
    SpreadRun(const MenuState& st, std::string fac, int ffFlag, Dialogs& dialogs);

    // Spreads lines first..last (never lines 1-3) of day dayText. menuText is
    // the day's set-1 text; the spread set-1 lines go into it too. ItemNo is
    // the search hit (1-810) on entry and 0 once a line has taken it; MlFile
    // follows the list used. Each set file that changed is saved once, when
    // the run finishes.
    void spreadDay(const std::string& dayText, int first, int last, std::string& menuText, int& ItemNo,
                   std::string& MlFile);
    // A set file of the run that cannot be cut into lines: neither spread
    // nor stood in for, and told when the run finishes.
    void noteDamaged(const std::string& path) { damaged_.push_back(path); }
    // Puts every changed set file in place and tells the damaged ones; false
    // when one could not be saved (reported through the dialogs).
    bool finish();
    // The disk is full: the run spreads no more days.
    bool stopped() const { return saves_.diskFull(); }

private:
    const ItemList* list(const std::string& path);
    // The template of a facility's set, looked for once in the run.
    const std::string& templateOf(const std::string& fac, int set);

    const MenuState& st_;
    std::string fac_;
    int ffFlag_ = 0;
    Dialogs& dialogs_;
    std::map<std::string, std::optional<ItemList>> lists_;
    std::map<std::pair<std::string, int>, std::string> templates_;
    SpreadSaves saves_{dialogs_};
    std::vector<std::string> damaged_;
};

// The box for the day files of a run that cannot be cut into lines: the
// first one's "is damaged" message and, when more were, " (and <n-1> more
// day files)".
std::string damagedDaysMessage(const std::vector<std::string>& paths);

// The menu facility and version of the day the grid holds (what loadfil
// recorded), which the search, the re-spread and the blank-out work on.
std::string gridMenuFac(const MenuState& st);
int gridFFFlag(const MenuState& st);

// "F1=Sp&Read" (Command5), F1 in the grid and in Text8.
void Respread(MenuState& state, MenuHost& host);

// "Blan&K Out" (Command7).
void BlankOut(MenuState& state, MenuHost& host);

// Message texts of these operations.
inline constexpr const char* kSpreadWrongSet =
    " You Must Be on Set Number 1 to Search and Spread Unsing the Menu Item Lists";
inline constexpr const char* kBatchTitle = " BATCH Re-Spread Menu Lines";
inline constexpr const char* kBlankOutQuestion = " Erase Menu Item on This Line FOR ALL Sets ";
inline constexpr const char* kBlankOutTitle = " BLANK OUT This Menu Item ";

}  // namespace ltc::menu
