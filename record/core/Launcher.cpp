/*
 * Starts the station's helper programs and dialogs from the record editor's buttons and keys,
 * driven by the launch table. launchRow finds a row by button name or key. launch then hands the
 * shown resident over, saves first where the row asks, starts the program by the row's start kind,
 * and finally reloads or places the caret by its after kind. Flow rows go to the three Click
 * handlers instead; these chain programs through flag files in the setup folder. LoadState,
 * HoldState, Dirty and CurLine in RecordState carry intent between these steps and LoadRec,
 * SaveRec and lp.
 */
#include "record/core/Launcher.h"

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/StationPath.h"
#include "platform/core/VbKeys.h"
#include "record/core/Caret.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/share/SharedRead.h"
#include "platform/core/share/KeptCopies.h"

namespace ltc::record {

namespace {
// Back colour put on the button of Admit and DialogChanged rows when they are launched.
constexpr Rgb kPressedWhite = Rgb::fromVb(0xFFFFFF);
// Record size handed to readReferenceList when only the first record of the setup file is read.
constexpr int kSetupRecordBytes = 32;
}  // namespace

// The launch table: caption or key, the programs in the order they run, how
// they start, the save before and what follows.
const LaunchRow kLaunchTable[] = {
    // button       caption / key     key                programs                         start                   save           after                    line
    {"Command3",  "F3=Admit",       "F3",              {"corbesk"},                     Start::CloseAllThenLp,  Save::Yes,     After::Admit,            0},
    {"Command7",  "F7=Comnt",       "F7",              {"jornep"},                      Start::Lp,              Save::Yes,     After::Reload,           0},
    {"Command18", "F12=PrCp",       "F12",             {"ambrel"},                      Start::Lp,              Save::Yes,     After::ReloadCaretLine,  0},
    {"Command12", "&Meds",          "",                {"Meds"},                        Start::Dialog,          Save::Yes,     After::DialogChanged,    0},
    {"Command13", "D&iagnosis",     "",                {"ICD9"},                        Start::Dialog,          Save::Yes,     After::DialogChanged,    0},
    {"Command19", "ST&/OT/Hsp",     "Alt+/",           {"Form2"},                       Start::Dialog,          Save::No,      After::DialogShown,      0},
    {"Command20", "&8-RAPs",        "",                {"GetRP"},                       Start::Dialog,          Save::No,      After::DialogShown,      0},
    {"Command21", "&TubeFdng",      "Alt+T",           {"drovik"},                      Start::Lp,              Save::Yes,     After::TubeFeeding,      21},
    {"Command23", "AmpIB&WR",       "Alt+W",           {"tarnel"},                      Start::ExecCmd,         Save::Always,  After::IdealWeight,      0},
    {"Command24", "&ResetTP",       "",                {"quendle"},                     Start::ExecCmd,         Save::Yes,     After::Caret73Changed,   0},
    {"Command25", "Make &CP Sched", "",                {"hadrim"},                      Start::ExecCmd,         Save::Yes,     After::Caret73,          0},
    {"",          "Alt+P or Alt+C", "Alt+P or Alt+C",  {"hadrim"},                      Start::Lp,              Save::No,      After::ReloadNow,        0},
    {"Command26", "Qk Tol&/Nur",    "Alt+Z",           {"fenwa"},                       Start::Lp,              Save::No,      After::Reload,           0},
    {"Command30", "Fluid R&es",     "",                {"sipcalc"},                     Start::Lp,              Save::No,      After::ReloadAtLine,     50},
    {"Command31", "TF P&Lan",       "",                {"sorvek"},                      Start::Lp,              Save::No,      After::ReloadAtLine,     21},
    {"Command32", "&9-Restore",     "",                {"gavlund"},                     Start::CloseAllThenLp,  Save::Discard, After::Reload,           0},
    {"Command48", "Adapti&ve Eq",   "",                {"fodrish"},                     Start::LpThenCloseAll,  Save::Yes,     After::Reload,           0},
    {"Command49", "Check&\\MDS",    "",                {"plovast"},                     Start::LpThenCloseAll,  Save::Yes,     After::Reload,           0},
    {"Command22", "Assesme&nt",     "",                {"halbrit", "quorin"},           Start::Flow,            Save::No,      After::Flow,             0},
    {"Command53", "&Fax",           "",                {"quorin"},                      Start::Flow,            Save::No,      After::Flow,             0},
    {"Command54", "Care &Plan",     "",                {"biskor", "marvox", "lobrem"},  Start::Flow,            Save::No,      After::Flow,             0},
    {"Command37", "Section &K",     "",                {"tumvera"},                     Start::Lp,              Save::No,      After::None,             0},
    {"Command38", "Addendum&,",     "",                {"ostrev"},                      Start::Lp,              Save::No,      After::None,             0},
    {"Command39", "I/O Rec&;",      "",                {"talmig"},                      Start::Lp,              Save::No,      After::None,             0},
    {"Command27", "&1",             "",                {"yelmo1"},                      Start::Lp,              Save::No,      After::ScratchPad1,      0},
    {"Command28", "&2",             "",                {"yelmo2"},                      Start::ScratchPad,      Save::No,      After::None,             0},
    {"Command29", "&3",             "",                {"yelmo3"},                      Start::ScratchPad,      Save::No,      After::None,             0},
    {"",          "Ctrl+S",         "Ctrl+S",          {"vunt"},                        Start::Lp,              Save::No,      After::StationSetup,     0},
    {"",          "Ctrl+R",         "Ctrl+R",          {"kelbim"},                      Start::Lp,              Save::No,      After::None,             0},
    {"",          "Ctrl+F7",        "Ctrl+F7",         {"vexorn"},                      Start::Lp,              Save::No,      After::None,             0},
    {"",          "Alt+F5",         "Alt+F5",          {"krumpel"},                     Start::Lp,              Save::No,      After::None,             0},
    {"Command16", "CompTest",       "Alt+A or Ctrl+A", {"bravol"},                      Start::Elsewhere,       Save::Yes,     After::Elsewhere,        0},
    {"Command40", "E&-Mail",        "",                {},                              Start::Elsewhere,       Save::No,      After::Elsewhere,        0},
};
const std::size_t kLaunchTableSize = std::size(kLaunchTable);

namespace {

// Splits the row's key text on the exact separator " or ". For "Alt+P or Alt+C" and key "Alt+C",
// the first piece "Alt+P" fails, the prefix is dropped, and the remaining "Alt+C" matches. Empty
// key text returns false.
bool keyMatches(std::string_view keys, std::string_view key) {
    // "Alt+P or Alt+C": either key.
    while (!keys.empty()) {
        const auto cut = keys.find(" or ");
        if (keys.substr(0, cut) == key) return true;
        if (cut == std::string_view::npos) break;
        // Skips the piece and the four characters of " or ".
        keys.remove_prefix(cut + 4);
    }
    return false;
}

// Forces a fresh read from disk, and reports End only when LoadRec ends the program.
LaunchOutcome reload(RecordState& s, RecordHost& host) {
    s.LoadState = kLoadFromDisk;
    return LoadRec(s, host) == LoadOutcome::End ? LaunchOutcome::End : LaunchOutcome::Done;
}

// The view shows line 73 with the lines below it: first a position 1000
// further on, then the target.
void caret73(RecordState& s, RecordHost& host) {
    s.CaretTo = kLine73Caret;
    host.setSelStart(int(kLine73Caret + 1000));
    host.setSelStart(int(kLine73Caret));
    host.focusEditor();
    // Clears LoadState so no later focus reloads over the caret just placed.
    s.LoadState = kNothingPending;
}

// A program that the table gives no reload may still have written the
// record; the screen must then show the file, or the next save would put the
// old text back over the program's work. The caret and the focus stay where
// they were.
LaunchOutcome reloadIfChanged(RecordState& s, RecordHost& host) {
    // Read as the share holds it now: a client's old copy would pass for unchanged.
    const auto onDisk = loadFileAsShared(s.RecPath, kRecordReadLimit);
    // A failed read changes nothing. The record counts as unchanged only when the same path was
    // last loaded and its bytes are identical.
    if (!onDisk || (s.KnownPath == s.RecPath && *onDisk == s.KnownBytes)) return LaunchOutcome::Done;
    rfline(s, host);
    const long keptSel = s.CaretSel;
    const long keptScroll = s.ScrollOff;
    s.CurLine = keptSel / kLineLength + 1;
    // NoCaret is set only for this reload and is cleared again even when the reload ends the
    // program.
    s.NoCaret = kNoCaret;
    const LaunchOutcome out = reload(s, host);
    s.NoCaret = 0;
    if (out == LaunchOutcome::End) return out;
    host.setEditorHidden(false);
    // Same two-step placement as caret73: the scrolled position first, then the caret itself,
    // selecting one character.
    host.setSelStart(int(keptScroll + keptSel));
    host.setSelStart(int(keptSel));
    host.setSelLength(1);
    return LaunchOutcome::Done;
}

// lp reads ProgName to build the executable path, so it must be set first.
void runNamed(RecordState& s, RecordHost& host, const char* program) {
    s.ProgName = program;
    lp(s, host);
}

// What the save before a program leaves: go on, stay with the edits on the
// screen (not saved now, a box has said why), or end the program.
enum class AfterSave { Go, Stay, End };
// Stay maps to Done: the launch stops quietly and leaves the unsaved edits on screen.
LaunchOutcome stop(AfterSave a) { return a == AfterSave::End ? LaunchOutcome::End : LaunchOutcome::Done; }

// The save before a program: the save puts the text back into the editor,
// and the caret and the view go back where they were.
AfterSave saveFirst(RecordState& s, RecordHost& host) {
    const long keptLine = s.CurLine;  // the line a reload goes back to
    rfline(s, host);
    const long keptSel = s.CaretSel;
    const long keptScroll = s.ScrollOff;
    // Only Saved restores the selection and view. Quit ends the program and Kept stops the launch.
    // Any other outcome goes on without moving the caret.
    const SaveOutcome out = SaveRec(s, host);
    if (out == SaveOutcome::Quit) return AfterSave::End;
    if (out == SaveOutcome::Kept) return AfterSave::Stay;
    if (out == SaveOutcome::Saved) {
        host.setSelStart(int(keptScroll + keptSel));
        host.setSelStart(int(keptSel));
        host.setSelLength(1);
    }
    // CurLine goes back to the line from before rfline, so a later reload lands on it.
    s.CurLine = keptLine;
    return AfterSave::Go;
}

}  // namespace

// Returns the first row in table order whose button name equals the text, or whose key list
// contains it. Rows with an empty button or key are skipped for that test, and nullptr means no
// row.
const LaunchRow* launchRow(std::string_view buttonOrKey) {
    for (const auto& row : kLaunchTable) {
        if (*row.button && buttonOrKey == row.button) return &row;
        if (*row.key && keyMatches(row.key, buttonOrKey)) return &row;
    }
    return nullptr;
}

// True without writing when the first setup record already names this roster number and resident.
// Otherwise the handover is written. A failed write shows a box, and a declined one returns false
// with no box.
bool handOverShownResident(RecordState& s, RecordHost& host) {
    const std::string& path = s.setup.setupPath;
    const ReferenceList setup = readReferenceList(path, kSetupRecordBytes, 1);
    if (setup && setup.records() >= 1) {
        const std::string r1 = setup.record(1);
        // The stored roster number is rounded half-even before the compare. The id is cut at a
        // blank before it is matched.
        if (roundHalfEven(readNumber(field(r1, 10, 2))) == s.setup.RosRec &&
            cutBeforeBlank(field(r1, 16, 7), 2) == s.ResId())
            return true;
    }
    const SharedSaveOutcome handed = writeResidentHandover(s.setup, s.setup.RosRec, s.ResId(), host.dialogs());
    if (handed) return true;
    // Not saved now by the user's choice, or with a box that has said why.
    if (handed.status == SharedSaveOutcome::Status::Failed)
        host.dialogs().ok(failedSaveText(shownText(path) + " cannot be written.", handed.failure));
    return false;
}

// Returns -1 after a NOT FOUND box when the path cannot be split. Otherwise it returns the host's
// result, passing the resident id under kStationResidentVariable.
int runStationProgram(const RecordState& s, RecordHost& host, const std::string& stationPath) {
    if (!splitStationPath(stationPath)) {
        host.dialogs().ok(shownText(stationPath) + " NOT FOUND.");
        return -1;
    }
    return host.runProgram(stationPath, {{kStationResidentVariable, s.ResId()}});
}

// Runs ProgName from slot 23 only after the handover succeeds. Its result is ignored: the window
// is shown and Dirty set regardless. The editor keeps its focus back only outside a scratch-pad
// hold.
void lp(RecordState& s, RecordHost& host) {
    if (!handOverShownResident(s, host)) return;
    // No file of the record program stays open between its operations, so
    // there is nothing to close before the program starts.
    (void)runStationProgram(s, host, s.slot(23) + "\\" + s.ProgName + ".exe");
    host.showWindow();
    if (s.HoldState != kScratchPadHold) host.focusEditor();
    s.Dirty = 1;
}

// Names with no row do nothing.
LaunchOutcome launch(RecordState& s, RecordHost& host, std::string_view buttonOrKey) {
    const LaunchRow* row = launchRow(buttonOrKey);
    return row ? launch(s, host, *row) : LaunchOutcome::Done;
}

LaunchOutcome launch(RecordState& s, RecordHost& host, const LaunchRow& row) {
    // These rows are handled elsewhere, so launch returns at once.
    if (row.start == Start::Elsewhere) return LaunchOutcome::Done;
    if (row.start == Start::Flow) {
        const std::string_view b = row.button;
        if (b == "Command22") return Command22_Click(s, host);
        if (b == "Command53") return Command53_Click(s, host);
        if (b == "Command54") return Command54_Click(s, host);
        return LaunchOutcome::Done;
    }

    // Every program started for the resident on the screen finds that
    // resident handed over, or none starts.
    if (row.start != Start::Dialog && !handOverShownResident(s, host)) return LaunchOutcome::Done;
    if (row.after == After::Admit || row.after == After::DialogChanged)
        host.setButtonBackColor(row.button, kPressedWhite);
    // Caret line taken before the save and the program can move the caret. ReloadCaretLine returns
    // to it.
    const long caretLine = host.selStart() / kLineLength + 1;
    // Always rows mark the record changed before saveFirst; other rows leave Dirty as the edits
    // left it.
    if (row.save == Save::Always) s.Dirty = 1;
    // Save::No skips the save only for dialogs. Example: Alt+Z (Lp, No) still saves first,
    // ST/OT/Hsp (Dialog, No) does not, and 9-Restore (Discard) never does.
    const bool save = row.save != Save::Discard && !(row.start == Start::Dialog && row.save == Save::No);
    if (save) {
        if (const AfterSave a = saveFirst(s, host); a != AfterSave::Go) return stop(a);
    }

    // Only the first program is used here; rows listing several programs are Flow rows, sent away
    // above.
    const char* program = row.programs[0];
    switch (row.start) {
    case Start::Dialog:
        // Dialog rows return straight after the dialog, with no reload. DialogChanged rows also
        // mark the record changed.
        host.openDialog(program);
        if (row.after == After::DialogChanged) s.Dirty = 1;
        return LaunchOutcome::Done;
    case Start::ExecCmd:
        (void)runStationProgram(s, host, s.slot(23) + "\\" + program + ".exe");
        break;
    case Start::ScratchPad:
        // The hold keeps lp from focusing the editor and is cleared as soon as the program
        // returns.
        s.HoldState = kScratchPadHold;
        runNamed(s, host, program);
        s.HoldState = 0;
        break;
    default:
        // The admission program starts only from the room field.
        if (row.after != After::Admit || host.selStart() == kAdmitCaret) runNamed(s, host, program);
        break;
    }

    switch (row.after) {
    case After::None:
        // No reload is named, so the record is reloaded only if the program changed it on disk.
        return reloadIfChanged(s, host);
    case After::ScratchPad1:
        // Clears SimKey before the check for changes.
        s.SimKey = 0;
        return reloadIfChanged(s, host);
    case After::Reload:
        return reload(s, host);
    case After::ReloadAtLine:
    case After::TubeFeeding:
        // The row's own line, e.g. 50 for Fluid Res, is where the reload puts the caret.
        s.CurLine = row.line;
        if (reload(s, host) == LaunchOutcome::End) return LaunchOutcome::End;
        // CalcTF runs only on the freshly loaded text, after a reload that did not end.
        if (row.after == After::TubeFeeding) run(s.entry.CalcTF, s, host);
        return LaunchOutcome::Done;
    case After::ReloadCaretLine:
        s.CurLine = caretLine;
        return reload(s, host);
    case After::IdealWeight:
        if (reload(s, host) == LaunchOutcome::End) return LaunchOutcome::End;
        run(s.entry.CalcIBW, s, host);
        run(s.entry.CalcReq, s, host);
        host.showWindow();
        host.setEditorHidden(false);
        caret73(s, host);
        return LaunchOutcome::Done;
    case After::Caret73:
    case After::Caret73Changed:
        if (reload(s, host) == LaunchOutcome::End) return LaunchOutcome::End;
        caret73(s, host);
        if (row.after == After::Caret73Changed) s.Dirty = 1;
        return LaunchOutcome::Done;
    case After::ReloadNow:
        // Loaded at once rather than at a later focus that may never come
        // while the old text stands marked changed.
        s.LoadState = kLoadFromDisk;
        // ReloadFlag is set along with the load request before LoadRec runs.
        s.ReloadFlag = 1;
        return LoadRec(s, host) == LoadOutcome::End ? LaunchOutcome::End : LaunchOutcome::Done;
    case After::Admit:
        if (reload(s, host) == LaunchOutcome::End) return LaunchOutcome::End;
        // After admission the caret returns to the room field with one character selected.
        host.setSelStart(int(kAdmitCaret));
        host.setSelLength(1);
        host.setEditorHidden(false);
        host.focusEditor();
        return LaunchOutcome::Done;
    case After::StationSetup:
        // vunt may have made another resident current: the screen moves to
        // that resident's record (and the lock with it), so no later save
        // writes one resident's text into another's file.
        if (setfac(s, host) == SetfacOutcome::End) return LaunchOutcome::End;
        if (LoadRec(s, host) == LoadOutcome::End) return LaunchOutcome::End;
        host.focusEditor();
        return LaunchOutcome::Done;
    default:
        return LaunchOutcome::Done;
    }
}

// Example: flag "autop" gives slot 23 + "\setup\autop." + FacCode().
std::string flagPath(const RecordState& s, std::string_view flag) {
    return s.slot(23) + "\\setup\\" + std::string(flag) + "." + s.FacCode();
}

// An existing flag counts as written, and so does a create that finds another station made it
// first. A failure shows a box, while any other status returns false silently.
bool writeFlag(RecordState&, RecordHost& host, const std::string& path) {
    if (stationFileExists(path)) return true;
    // Made empty only where no other station has made it meanwhile.
    const SharedSaveOutcome out = saveShared(creatingSave(path), host.dialogs());
    if (out || out.status == SharedSaveOutcome::Status::Exists) return true;
    if (out.status == SharedSaveOutcome::Status::Failed) host.dialogs().ok(shownText(path) + " cannot be written.");
    return false;
}

// An existing nogopw flag is deleted and the click ends there, with no save or program. A
// right-button click (LoadState kRightButton) first writes autop and shows the printing caption.
// halbrit then runs, and quorin follows only when gofax exists and autop can be written. The
// caption is restored on both paths.
LaunchOutcome Command22_Click(RecordState& s, RecordHost& host) {
    const std::string nogopw = flagPath(s, "nogopw");
    if (stationFileExists(nogopw)) {
        (void)deleteFile(nogopw);
        return LaunchOutcome::Done;
    }
    if (!handOverShownResident(s, host)) return LaunchOutcome::Done;
    if (const AfterSave a = saveFirst(s, host); a != AfterSave::Go) return stop(a);
    const std::string caption = host.windowCaption();
    if (s.LoadState == kRightButton) {
        s.LoadState = kNothingPending;
        if (!writeFlag(s, host, flagPath(s, "autop"))) return LaunchOutcome::Done;
        host.setCaption(kPrintingAssessment);
    }
    s.HoldState = 0;
    runNamed(s, host, "halbrit");
    std::string gofax = flagPath(s, "gofax");
    // The gofax test below uses the path as it stands after FixRoot.
    FixRoot(s, gofax);
    // Short-circuit: autop is written here only when gofax exists.
    if (!stationFileExists(gofax) || !writeFlag(s, host, flagPath(s, "autop"))) {
        host.setCaption(caption);
        return reloadIfChanged(s, host);
    }
    host.setCaption(kPrintingWindowsFax);
    runNamed(s, host, "quorin");
    s.LoadState = kNothingPending;
    host.setCaption(caption);
    host.focusEditor();
    return reloadIfChanged(s, host);
}

LaunchOutcome Command53_Click(RecordState& s, RecordHost& host) {
    if (!handOverShownResident(s, host)) return LaunchOutcome::Done;
    if (const AfterSave a = saveFirst(s, host); a != AfterSave::Go) return stop(a);
    const std::string caption = host.windowCaption();
    // The fax caption goes up before the right-button check, so a failed autop write must restore
    // the caption before returning.
    host.setCaption(kPrintingFax);
    if (s.LoadState == kRightButton) {
        s.LoadState = kNothingPending;
        if (!writeFlag(s, host, flagPath(s, "autop"))) {
            host.setCaption(caption);
            return LaunchOutcome::Done;
        }
    }
    runNamed(s, host, "quorin");
    host.setCaption(caption);
    return reloadIfChanged(s, host);
}

// The question is asked before the handover and save, so Cancel leaves everything untouched. Yes
// writes amakecp and wincpl, then runs biskor and marvox before lobrem; No runs only lobrem. The
// AfterSave a is scoped to its if, so the test below reads the Answer.
LaunchOutcome Command54_Click(RecordState& s, RecordHost& host) {
    const Answer a = host.dialogs().message(BoxKind::YesNoCancel, kCarePlanQuestion);
    if (a == Answer::Cancel) return LaunchOutcome::Done;
    if (!handOverShownResident(s, host)) return LaunchOutcome::Done;
    if (const AfterSave a = saveFirst(s, host); a != AfterSave::Go) return stop(a);
    if (a == Answer::Yes) {
        if (!writeFlag(s, host, flagPath(s, "amakecp")) || !writeFlag(s, host, flagPath(s, "wincpl")))
            return LaunchOutcome::Done;
        runNamed(s, host, "biskor");
        runNamed(s, host, "marvox");
    }
    runNamed(s, host, "lobrem");
    return reloadIfChanged(s, host);
}

// Every mouse-down clears LoadState. Only the right button sets kRightButton, calls the click,
// stores its outcome and returns true; any other button returns false with outcome untouched.
bool instantPrintMouseDown(RecordState& s, RecordHost& host, int Button,
                           LaunchOutcome (*click)(RecordState&, RecordHost&), LaunchOutcome& outcome) {
    s.LoadState = kNothingPending;
    if (Button != vbRightButton) return false;
    s.LoadState = kRightButton;
    outcome = click(s, host);
    return true;
}

}  // namespace ltc::record
