#pragma once
// Copy and switch of menu days (the window Form3, opened by "&Copy"): whole
// days, line ranges and diet columns of the current menu facility copied, or
// with "S&Witch Now" exchanged, between menu days and sets. Only the regular
// day files (M<day>T<set>) are touched, never the finger-foods version.
//
// Every day file a run changes is saved as a shared day is, under its save
// lock file, against the day as the run read it (a line another station saved
// meanwhile stays, or is asked about), with the bytes that writing its lines
// record by record gives. An exchange saves the TO day, then the FROM day;
// when the FROM day is not saved, the TO day's switched lines go back.
#include <optional>
#include <string>
#include <string_view>

#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"

namespace ltc::menu {

inline constexpr const char* kForm3Caption =
    "Copy Menu(s)  Brk=Line 4-44  Lch=48-81  Sup=85-121  HS=125-128   All=1-129";
inline constexpr const char* kCouldNotCopySuffix = " could not be copied.";
// Titles of the boxes a run shows before it writes anything.
inline constexpr const char* kSwitchLinesTitle = " Switch Menu Lines";
inline constexpr const char* kCopyDaysTitle = " Copy Menu Days";
inline constexpr const char* kSwitchDaysTitle = " Switch Menu Days";

// The twelve boxes of Form3. None of them is stored in the settings file.
struct Form3Boxes {
    std::string Text1 = {}, Text2 = {};    // first and last FROM day
    std::string Text3 = {}, Text4 = {};    // first and last FROM line
    std::string Text5 = {}, Text6 = {};    // first and last TO day
    std::string Text7 = {}, Text8 = {};    // first and last TO line
    std::string Text9 = {}, Text10 = {};   // first and last diet column
    std::string Text11 = {}, Text12 = {};  // first and last set
};

enum class CopyKind {
    OneToManyDays,   // one FROM day, several TO days, whole days: file copies
    OneToManyLines,  // one FROM day, several TO days, lines or columns
    RangeCopy,       // FROM day k to TO day first TO + k - first FROM
};

// The boxes as the run reads them: each the number it begins with, rounded,
// and a value outside its range (one beyond 16 bits included) replaced by its
// fallback.
struct CopyRange {
    int fromDay1 = 0, fromDay2 = 0;
    int fromLine1 = 0, fromLine2 = 0;
    int toDay1 = 0, toDay2 = 0;
    int toLine1 = 0, toLine2 = 0;
    int column1 = 0, column2 = 0;
    int set1 = 0, set2 = 0;
    // FROM lines 1-129, TO lines 1-129 and diet columns 1-7, each exactly.
    bool wholeDay = false;
    CopyKind kind = CopyKind::RangeCopy;
};

// Nothing when the first FROM day or the first TO day lies outside 1-999:
// then nothing is copied.
std::optional<CopyRange> readCopyBoxes(const Form3Boxes& boxes);

// Form3's own caption, which a run replaces by the pair it works on and then
// puts back.
class CopyCaption {
public:
    virtual ~CopyCaption() = default;
    virtual std::string text() = 0;
    // Shown at once: a run paints it once per pair.
    virtual void show(const std::string& caption) = 0;
};

struct CopyRunOutcome {
    enum class Ending {
        NothingCopied,  // a first FROM or TO day out of range, or the grid could not be saved
        Finished,
        Stopped,        // a copy failed or a template was missing (reported)
    };
    Ending ending = Ending::NothingCopied;
    std::optional<CopyKind> kind;
    // A file of the day the main window's grid holds was written. The grid
    // loads it again: at once after a run the window stays open for, else
    // in Command11_Click.
    bool wroteGridDay = false;
    // Whole files written (each file of an exchange counted).
    int filesWritten = 0;

    // Kinds b and c end with Command11_Click: the window hides and the main
    // window loads its day again. Kind a leaves the window open.
    bool endsWithCommand11() const {
        return ending == Ending::Finished && kind && *kind != CopyKind::OneToManyDays;
    }
};

// "&Copy" of the main window: SwitchMode := 0, the boxes stored, what
// changed in the grid saved. The window then shows Form3 on DayText.
void copyWindowOpened(MenuState& st, MenuHost& host);

// "&Copy Now" (and "S&Witch Now" after it has set SwitchMode to 1): refuses
// (with a box) an exchange of overlapping lines inside one day, and asks
// whether to go on when TO days would pass day 999 (No: nothing written);
// saves the main window's unsaved grid first (nothing is copied when that fails),
// then copies or exchanges, with SwitchMode, what the boxes name within menu
// facility MenuFac. Form3's caption comes back and SwitchMode is 0
// afterwards; the main window loads its day again when the run wrote it
// and does not end with Command11_Click.
CopyRunOutcome copyRun(MenuState& st, MenuHost& host, const Form3Boxes& boxes, CopyCaption& caption);

// Command11_Click once Form3 is hidden: what changed in the grid meanwhile
// is saved, then the main window loads its day (not when the save failed,
// so no edit is dropped).
void copyWindowClosed(MenuState& st, MenuHost& host);

}  // namespace ltc::menu
