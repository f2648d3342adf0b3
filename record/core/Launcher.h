#pragma once
// carebook as the hub of the suite: the buttons and keys that start the
// sibling programs and sipcalc for the current resident from the programs
// folder, wait for them and reload the record where they may have changed it,
// the dialog buttons, and the flows of the assessment, the fax and the care
// plan with their setup flag files.
#include <string>
#include <string_view>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr int kScratchPadHold = 144;  // HoldState while scratch pad 2 or 3 runs
inline constexpr long kAdmitCaret = 86;      // line 2, column 5: the room field
inline constexpr long kLine73Caret = 5912;   // line 73, column 9

inline constexpr const char* kCarePlanQuestion = "Assemble New Care Plan ?";
inline constexpr const char* kPrintingAssessment = " Printing Nutritional Assessment ............";
inline constexpr const char* kPrintingWindowsFax = " Printing Windows Fax ....... ";
inline constexpr const char* kPrintingFax = " Printing Fax ...........";

// How the row starts its program.
enum class Start {
    Lp,               // lp
    CloseAllThenLp,   // every file closed, then lp
    LpThenCloseAll,   // lp, then every file closed
    ScratchPad,       // lp with HoldState 144 for its run: the editor does not take the focus after
    ExecCmd,          // the run-and-wait helper with <slot 23>\<program>.exe
    Dialog,           // one of carebook's own dialogs (programs[0] names it)
    Flow,             // the button's own flow (assessment, fax, care plan)
    Elsewhere,        // the completion test and the e-mail page have their own launchers
};

// Whether the record is saved before the program, as the table gives it. A
// changed record is saved before every program starts all the same, so no
// program works on an older record than the screen shows and no reload
// throws typed entries away; only the restore, which means to discard, never
// saves.
enum class Save {
    Yes,
    Always,   // Dirty := 1 first, so the save always writes
    No,
    Discard,  // the restore
};

enum class After {
    None,            // no reload (unless the program changed the record file)
    Reload,
    ReloadAtLine,    // CurLine := line before the reload
    ReloadCaretLine, // CurLine := the caret line before saving; reload
    TubeFeeding,     // reload at line 21; CalcTF
    IdealWeight,     // reload; CalcIBW, CalcReq; caret 73 (window and editor shown first)
    Caret73,         // reload; caret 73
    Caret73Changed,  // reload; caret 73; Dirty := 1
    ReloadNow,       // LoadState 333 and ReloadFlag 1, and the loader at once
    Admit,           // reload in every case; the caret on the room field
    ScratchPad1,     // SimKey := 0
    StationSetup,    // setfac; the record of whichever resident is now current; focus to the editor
    DialogChanged,   // the dialog shown and focused, its lists loaded; Dirty := 1
    DialogShown,     // the dialog made visible and shown, its settings loaded
    Flow,
    Elsewhere,
};

struct LaunchRow {
    const char* button;   // the form1 control, or "" for a key alone
    const char* caption;  // the button's caption, or the key
    const char* key;      // the key of the key map, or ""
    const char* programs[3];
    Start start;
    Save save;
    After after;
    int line;  // ReloadAtLine
};

// One row per caption or key, in the launch table's order.
extern const LaunchRow kLaunchTable[];
extern const std::size_t kLaunchTableSize;

// The row of a control ("Command30") or of a key ("Ctrl+S"); null when none.
const LaunchRow* launchRow(std::string_view buttonOrKey);

enum class LaunchOutcome {
    Done,
    End,  // the program ends now, without another save: the user chose to quit
          // without saving, or the station setup names a record that is not there
};

// Runs a row of the table. The dialogs' and flows' rows go through the
// handlers below.
LaunchOutcome launch(RecordState& s, RecordHost& host, const LaunchRow& row);
LaunchOutcome launch(RecordState& s, RecordHost& host, std::string_view buttonOrKey);

// Starts <slot 23>\<ProgName>.exe and waits for it; form1 shown again, the
// editor focused unless a scratch pad holds it, the record marked changed.
// Nothing of this when the hand-over cannot be written.
void lp(RecordState& s, RecordHost& host);

// Before a program starts: setup record 1, which every sibling program (and
// sipcalc) takes the current resident from, names the resident on this
// screen; a station sharing the setup folder may have moved it to its own.
// Written only when it names another. False, after "<path> cannot be
// written.", when it cannot be: the program must not start, or it would
// work on someone else's resident.
bool handOverShownResident(RecordState& s, RecordHost& host);

// Starts a program of the station by its station path for the resident on
// the screen and waits for it. The program is told that resident beside
// setup record 1 (STATION_RESIDENT), so that a program that finds record 1
// moved on by another station can tell. A path that is no station path (a
// programs slot naming a folder of this machine, or one with "..") runs
// nothing: "<path> NOT FOUND.". The exit code, -1 when nothing ran.
int runStationProgram(const RecordState& s, RecordHost& host, const std::string& stationPath);

// "Assesme&nt", "&Fax" and "Care &Plan".
LaunchOutcome Command22_Click(RecordState& s, RecordHost& host);
LaunchOutcome Command53_Click(RecordState& s, RecordHost& host);
LaunchOutcome Command54_Click(RecordState& s, RecordHost& host);
// The mouse-down of "Assesme&nt" and "&Fax": the right button prints at once.
// True when it ran the click handler (the right button); outcome then holds
// what it gave.
bool instantPrintMouseDown(RecordState& s, RecordHost& host, int Button, LaunchOutcome (*click)(RecordState&, RecordHost&),
                           LaunchOutcome& outcome);

// Setup flag files: <slot 23>\setup\<flag>.<FacCode>.
std::string flagPath(const RecordState& s, std::string_view flag);
// Creates an empty flag file unless it exists (an existing one stays as it
// is). False, after "<path> cannot be written." (OK), when it cannot be made.
bool writeFlag(RecordState& s, RecordHost& host, const std::string& path);

}  // namespace ltc::record
