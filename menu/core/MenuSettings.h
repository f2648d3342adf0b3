#pragma once
// MenuSet: the boxes of the main, upload, e-mail and preview windows, kept in
// one settings file per facility, <slot 23>\setup\MenuSet.<FacCode>: four
// records of 100 characters, one per window. putset stores every box of the
// four windows; getset puts the stored values back into the boxes and derives
// the current day, set, menu facility, flags and printer from them.
//
// The boxes are the texts of MenuState::Boxes; windows bind their controls to
// them (see MenuState.h) and limit each box to the width of its field.
#include <string>
#include <string_view>

#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Result.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::menu {

inline constexpr int kMenuSetRecordLength = 100;
inline constexpr int kAltMenuRecordLength = 80;
inline constexpr int kMenuSetRecords = 4;

std::string menuSetPath(const MenuState& st);   // <slot 23>\setup\MenuSet.<FacCode>
std::string altmenuPath(const MenuState& st);   // <slot 23>\setup\altmenu.<FacCode>

// ---- field formats ----
// The box text read as a number (the number it begins with, blanks ignored,
// 0 when none) and rounded, halves to the even neighbour; out-of-range values
// are held within +-32767 like the 16-bit boxes of the stations.
long boxNumber(std::string_view text);
// N(k): the digits without sign, left-aligned, padded or cut to k.
std::string formatN(std::string_view text, int k);
// T(k): the text as it stands, padded or cut to k.
std::string formatT(std::string_view text, int k);
// S(4): a blank (zero and above) or a minus sign, then the digits; padded or
// cut to 4 (-200 is "-200", 1200 is " 120").
std::string formatS4(std::string_view text);
// C: a check box's value as one digit.
std::string formatC(int value);
// Reading a C column back: "0", "1", "2" give their value, anything else 0.
int readCheck(std::string_view column);
// The e-mail and preview check boxes: "1" checks, anything else clears.
int readCheckOnlyOne(std::string_view column);

// ---- the two operations ----
// Reads MenuSet into the boxes (when the file exists), then sets MenuFac,
// FFFlag, DispFlag, SigInfo, PrVer, NonCalc, DayNo, DayText, SetNo, SetText,
// the spinners, PrnIndex, PrnName, PrnKind and Combo1. The windows show the
// boxes again through MenuHost::boxesChanged (readBoxes, Navigation.h).
// A record 2 that does not end in CR LF is rewritten as 98 blanks and CR LF
// first (the only write getset makes).
// Returns the message to show when the file could not be read or record 2
// could not be rewritten (a box through dialogs may have said why already);
// empty when all went well.
std::string getset(MenuState& st, Dialogs& dialogs);

// Stores the boxes of all four windows (creating MenuSet when missing; kept
// columns are written back as read) and, when the number in Form1.Text7 is 1
// or more, its first digit into column 10 of altmenu record 1. Text3 and
// Text4 then show the values just stored. Each file is one shared save of the
// records this station changed (the boxes another station stored meanwhile
// stay where this station's are as they were). The first of the two saves
// not made: Failed for the caller's box, Kept when a box has said why.
SharedSaveOutcome putset(MenuState& st, Dialogs& dialogs);

// The printer choice of getset alone: the stored 40-character field against
// the installed printers (last match wins), else the start-up default.
void chooseMenuPrinter(MenuState& st, std::string_view storedField);
// PrnKind from a device name: 1 when it holds "JET" in any case and not
// "LASER", else 0.
int printerKind(std::string_view deviceName);

// ---- box widths ----
// The longest text each box may hold: the width of its field in MenuSet
// (3 digits for days, 1 for sets, 4 for signed margins, ...), so a typed
// value is never silently cut to another valid value. 0 for a box not kept
// in MenuSet (no limit). form is "Form1", "Form5", "Form7" or "Form8".
int boxMaxLength(std::string_view form, std::string_view box);

}  // namespace ltc::menu
