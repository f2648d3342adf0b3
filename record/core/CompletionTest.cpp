/*
 * Saves the record, notes the code file's state, then either runs the completion test program or,
 * when LoadState asked for the chain only, goes straight to the print chain. The flag files the
 * test leaves decide what follows: runChain runs each kChain step whose flag exists, and actOnCode
 * turns the code file's number into a skin entry, a launcher row or a simulated key. The code file
 * is compared before and after, so only a code written during this run counts. finish shows the
 * window again and sets kCaretPlaced, so the next KeyUp only clears LoadState.
 */
#include "record/core/CompletionTest.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::record {

namespace {

constexpr Rgb kPressedWhite = Rgb::fromVb(0xFFFFFF);
constexpr int kCtrl = 2;

// What the code file was before this run's test: a code the file held
// already, perhaps left by the test of another resident, is no finding of
// this run.
struct CodeFileState {
    // An empty optional stands for a file that could not be read or timed; the defaulted ==
    // compares both members, so two unreadable states count as equal.
    std::optional<std::string> bytes;
    std::optional<std::filesystem::file_time_type> modified;
    bool operator==(const CodeFileState&) const = default;
};

// The code file holds one record of 3 characters; a run is told apart by its
// first record and the file's time, so no more of it is read.
constexpr RecordShape kCodeFileShape{3, 1, false};

// Reads at most one record and the last write time; the error_code overload reports a failure in
// ec instead of throwing, and the failure leaves modified empty.
CodeFileState codeFileState(const std::string& path) {
    CodeFileState st;
    st.bytes = loadFile(path, readLimit(kCodeFileShape));
    if (auto file = resolveExisting(path)) {
        std::error_code ec;
        auto t = std::filesystem::last_write_time(*file, ec);
        if (!ec) st.modified = t;
    }
    return st;
}

// The program's return code goes into ExitRc, which the chain never checks, so a failing program
// does not stop the steps after it.
void runProgram(RecordState& s, RecordHost& host, const char* program) {
    s.ExitRc = runStationProgram(s, host, s.slot(23) + "\\" + program + ".exe");
}

// Unlike takeFlag, this passes the path through FixRoot first and leaves the flag in place.
bool movedFlagSet(const RecordState& s, std::string_view flag) {
    std::string path = flagPath(s, flag);
    FixRoot(s, path);
    return stationFileExists(path);
}

// Looks the flag up and deletes it; true when it was there.
bool takeFlag(const RecordState& s, std::string_view flag) {
    const std::string path = flagPath(s, flag);
    if (!stationFileExists(path)) return false;
    (void)deleteFile(path);
    return true;
}

struct ChainStep {
    const char* flag;
    const char* caption;     // null: the caption stays
    // Up to three names; unused trailing entries are null, and runChain skips them.
    const char* programs[3];
    // CarePlan writes the wincpl flag before its programs run; Assessment and InstantAssessment
    // open Command22 after them, and InstantAssessment first sets LoadState to kRightButton.
    enum { Programs, Assessment, InstantAssessment, CarePlan } kind;
};

// The chain, in its order.
constexpr ChainStep kChain[] = {
    {"newn", nullptr, {"wembo", "deltrun"}, ChainStep::Programs},
    {"halbrit", nullptr, {"wembo"}, ChainStep::InstantAssessment},
    {"newpn", kPrintingProseNote, {"fispar"}, ChainStep::Assessment},
    {"mkcp", kPrintingCarePlan, {"marvox", "lobrem"}, ChainStep::CarePlan},
    {"rendol", nullptr, {"rendol"}, ChainStep::Programs},
    {"mklurbet", nullptr, {"wembo"}, ChainStep::Programs},  // then its caption and lurbet
    {"mkrap", kPrintingSRaps, {"mondrel"}, ChainStep::Programs},
    {"shseck", kPrintingSectionKL, {"tumvera"}, ChainStep::Programs},
    {"shrap", kPrintingSRaps, {"mondrel"}, ChainStep::Programs},
    {"shcp", kPrintingCarePlan, {"marvox", "lobrem"}, ChainStep::CarePlan},
    {"mkbrap", kPrintingCRaps, {"zelfin"}, ChainStep::Programs},
    {"mkzelfin", kPrintingCRaps, {"zelfin"}, ChainStep::Programs},
    {"mkseck", kPrintingSectionKL, {"tumvera"}, ChainStep::Programs},
    {"pimrod", kPrintingRisk, {"pimrod"}, ChainStep::Programs},
    {"hubral", kPrintingScreening, {"hubral"}, ChainStep::Programs},
};

// The caption is read after sinwal and before biskor. Every step whose flag is found runs, in
// kChain order, so one pass can print several things. An End from Command22 returns at once,
// without restoring the window or the caption.
LaunchOutcome runChain(RecordState& s, RecordHost& host) {
    runProgram(s, host, "sinwal");
    const std::string caption = host.windowCaption();
    runProgram(s, host, "biskor");
    for (const ChainStep& step : kChain) {
        if (!movedFlagSet(s, step.flag)) continue;
        if (step.kind == ChainStep::CarePlan) (void)writeFlag(s, host, flagPath(s, "wincpl"));
        const std::string_view flag = step.flag;
        // mklurbet does not use its table caption or program list: it runs wembo, sets its own
        // caption, then runs lurbet.
        if (flag == "mklurbet") {
            runProgram(s, host, "wembo");
            host.setCaption(kPrintingBigAssessment);
            runProgram(s, host, "lurbet");
            continue;
        }
        if (step.caption) host.setCaption(step.caption);
        for (const char* program : step.programs)
            if (program) runProgram(s, host, program);
        if (step.kind == ChainStep::InstantAssessment) s.LoadState = kRightButton;
        if ((step.kind == ChainStep::InstantAssessment || step.kind == ChainStep::Assessment) &&
            Command22_Click(s, host) == LaunchOutcome::End)
            return LaunchOutcome::End;
    }
    host.showWindow();
    host.setEditorHidden(false);
    host.setCaption(caption);
    host.focusEditor();
    return LaunchOutcome::Done;
}

// Where the code takes the user.
LaunchOutcome actOnCode(RecordState& s, RecordHost& host, int code) {
    // Codes 1 to 7 become SkcCode, and -1 becomes 0; the PutSkc entry does nothing when the table
    // left it empty.
    if ((code >= 1 && code <= 7) || code == -1) {
        s.SkcCode = code == -1 ? 0 : code;
        run(s.entry.PutSkc, s, host);
        return LaunchOutcome::Done;
    }
    if (code == 23) return launch(s, host, "Command13");
    if (code == 50) return launch(s, host, "Command12");
    // For example, code 60 gives key 113, which KeyDown's F-key row reads as 113 - 112 + 1, F2
    // with no shift. Code -21 gives key 89 with SimShift set to Ctrl.
    int key = 0;
    switch (code) {
    case 60: key = 113; break;
    case 61: key = 114; break;
    case 62: key = 115; break;
    case 63: key = 116; break;
    case 64: key = 117; break;
    case 65: key = 118; break;
    case 68: key = 121; break;
    case -21: key = 89; s.SimShift = kCtrl; break;
    case -47: key = 86; s.SimShift = kCtrl; break;
    default: return LaunchOutcome::Done;  // code 0 and codes outside the table do nothing
    }
    s.SimKey = key;
    const KeyOutcome out = KeyDown(s, host, s.SimKey, s.SimShift);
    // The simulated key is cleared after the call, so no later handler sees it. Both Quit and End
    // from KeyDown end here.
    s.SimKey = 0;
    s.SimShift = 0;
    return out == KeyOutcome::Done ? LaunchOutcome::Done : LaunchOutcome::End;
}

void finish(RecordState& s, RecordHost& host) {
    host.showWindow();
    host.setEditorHidden(false);
    host.focusEditor();
    s.LoadState = kCaretPlaced;
}

}  // namespace

int completionCode(std::string_view codeFile) {
    // The min keeps substr within a code file shorter than 3 characters.
    return int(std::nearbyint(readNumber(codeFile.substr(0, std::min<std::size_t>(3, codeFile.size())))));
}

LaunchOutcome Command16_Click(RecordState& s, RecordHost& host) {
    // The test and its print chain work on the resident handed over.
    if (!handOverShownResident(s, host)) return LaunchOutcome::Done;
    host.setButtonBackColor("Command16", kPressedWhite);
    // Taken before SaveRec so it is 1-based; it is put back into CurLine before ReloadBlk.
    const long caretLine = host.selStart() / kLineLength + 1;
    const long caret = host.selStart();
    // Quit ends the program and Kept returns without testing. Only Saved puts the caret back and
    // selects one character; any other outcome goes on without moving it.
    const SaveOutcome saved = SaveRec(s, host);
    if (saved == SaveOutcome::Quit) return LaunchOutcome::End;
    if (saved == SaveOutcome::Kept) return LaunchOutcome::Done;
    if (saved == SaveOutcome::Saved) {
        host.setSelStart(int(caret));
        host.setSelLength(1);
    }

    const std::string codePath = flagPath(s, "jjj");
    // Taken before any program runs, so a code already in the file is not mistaken for this run's
    // finding.
    const CodeFileState before = codeFileState(codePath);
    bool chain = false;
    if (s.LoadState == kCompletionOnly) {
        s.LoadState = kNothingPending;
        chain = true;
    } else {
        // bravol runs only outside Ctrl+A. The chain then runs only when bravol left ccck. If F7ck
        // is also there, Command7 is launched instead and the code file is never read.
        runProgram(s, host, "bravol");
        if (takeFlag(s, "ccck")) {
            if (takeFlag(s, "F7ck")) {
                const LaunchOutcome out = launch(s, host, "Command7");
                finish(s, host);
                return out;
            }
            chain = true;
        }
    }
    if (chain && runChain(s, host) == LaunchOutcome::End) return LaunchOutcome::End;

    // The code file: a missing one counts as 0 and is made empty.
    s.BlkStart = 152;
    s.BlkEnd = 166;
    const CodeFileState after = codeFileState(codePath);
    if (!after.bytes) {
        // Made only where no station has made it meanwhile.
        (void)saveShared(creatingSave(codePath), host.dialogs());
    }
    // The code is 0 when the file is missing or unchanged. LoadState becomes kReloadBlockQuietly
    // only when a nonzero code will be acted on.
    const int code = after.bytes && !(after == before) ? completionCode(*after.bytes) : 0;
    s.LoadState = code != 0 ? kReloadBlockQuietly : kNothingPending;
    s.CurLine = caretLine;
    ReloadBlk(s, host);
    // Cleared before actOnCode, so only codes -21 and -47 carry a shift into KeyDown.
    s.SimShift = 0;
    const LaunchOutcome out = actOnCode(s, host, code);
    if (out == LaunchOutcome::End) return out;
    finish(s, host);
    return LaunchOutcome::Done;
}

}  // namespace ltc::record
