#pragma once
// Copy and switch of menu days (the window Form3, opened by "&Copy"): whole
// days, line ranges and diet columns of the current menu facility copied, or
// with "S&Witch Now" exchanged, between menu days and sets. Only the regular
// day files (M<day>T<set>) are touched, never the finger-foods version.
//
// Every day file a run changes is written whole through a temporary file
// renamed over it (the two files of an exchange in one batch), with the bytes
// that writing its lines record by record gives.
#include <optional>
#include <string>
#include <string_view>

#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {

inline constexpr const char* kForm3Caption =
    "Copy Menu(s)  Brk=Line 4-44  Lch=48-81  Sup=85-121  HS=125-128   All=1-129";
inline constexpr const char* kCouldNotCopySuffix = " could not be copied.";

// The twelve boxes of Form3. None of them is stored in the settings file.
struct Form3Boxes {
    std::string Text1, Text2;    // first and last FROM day
    std::string Text3, Text4;    // first and last FROM line
    std::string Text5, Text6;    // first and last TO day
    std::string Text7, Text8;    // first and last TO line
    std::string Text9, Text10;   // first and last diet column
    std::string Text11, Text12;  // first and last set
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

// What a run asks of the windows around it.
class CopyRunHost {
public:
    virtual ~CopyRunHost() = default;
    // Form3's caption, and a new one shown at once (a run names each pair
    // it works on).
    virtual std::string caption() = 0;
    virtual void showCaption(const std::string& caption) = 0;
    // The main window's save of what changed in its grid; false when it
    // failed (already reported).
    virtual bool savecpl() = 0;
};

struct CopyRunOutcome {
    enum class Ending {
        NothingCopied,  // a first FROM or TO day out of range, or the grid could not be saved
        Finished,
        Stopped,        // a copy failed or a template was missing (reported)
    };
    Ending ending = Ending::NothingCopied;
    std::optional<CopyKind> kind;
    // A file of the day the main window's grid holds was written: the grid
    // must load it again.
    bool wroteGridDay = false;
    // Whole files written (each file of an exchange counted).
    int filesWritten = 0;

    // Kinds b and c end with Command11_Click: the window hides and the main
    // window loads its day again. Kind a leaves the window open.
    bool endsWithCommand11() const {
        return ending == Ending::Finished && kind && *kind != CopyKind::OneToManyDays;
    }
};

// "&Copy Now" (and "S&Witch Now" after it has set SwitchMode to 1): saves
// the main window's unsaved grid first, then copies or exchanges, with
// SwitchMode, what the boxes name within menu facility MenuFac. Form3's
// caption comes back and SwitchMode is 0 afterwards.
CopyRunOutcome copyRun(MenuState& st, Dialogs& dlg, const Form3Boxes& boxes, CopyRunHost& host);

}  // namespace ltc::menu
