// The launch buttons and keys with the sibling test program standing in for
// the suite's programs: what ran, what each program saw of the record, what
// the editor shows afterwards, where the caret and the focus are.
#include "record/core/Launcher.h"

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "Siblings.h"
#include "platform/core/VbKeys.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;

constexpr const char* kPrograms = "c:\\qmt\\prog";
constexpr const char* kTyped = "typed at the desk";  // line 60 column 11
// Each program's copy step writes the record it found to this folder plus its own name, and seen()
// reads that file back. The trailing backslash lets a program name be appended directly.
constexpr const char* kSeenFolder = "c:\\qmt\\seen\\";

// SetUp installs all of these, and scenario writes one copy step for each, so every program a
// launch can start finds a script line.
const std::vector<std::string> kAllPrograms = {
    "corbesk", "jornep", "ambrel", "drovik", "tarnel", "quendle", "hadrim", "fenwa",  "sipcalc", "sorvek",
    "gavlund", "fodrish", "plovast", "halbrit", "quorin", "biskor", "marvox", "lobrem", "tumvera", "ostrev",
    "talmig",  "yelmo1", "yelmo2",  "yelmo3",  "vunt",   "kelbim", "vexorn", "krumpel"};

// Overwrites value.size() characters at 1-based line1/col1 and never inserts, so the text keeps
// its length and every other line keeps its offset.
std::string withLine(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}
// Only the first 80 characters of the 1-based line, so column n of the record is substr(n - 1).
std::string lineOf(const std::string& text, int line1) { return recordLine(text, line1).substr(0, 80); }
// Turns a 1-based line and column into the same offset that selStart() reports, so expected carets
// can be written as at(line, col).
long at(int line1, int col1) { return recordOffset(line1, col1); }  // the caret position

// The calculators the launcher calls, as the entries would be installed.
std::vector<std::string>& calls() {
    // One log shared by the three stubs below; SetUp clears it, so each test sees only the
    // calculators its own launch called, in call order.
    static std::vector<std::string> c;
    return c;
}
// Installed over the state's entries, these record that a calculator ran without doing its work.
void countCalcTF(RecordState&, RecordHost&) { calls().push_back("CalcTF"); }
void countCalcIBW(RecordState&, RecordHost&) { calls().push_back("CalcIBW"); }
void countCalcReq(RecordState&, RecordHost&) { calls().push_back("CalcReq"); }

class Launcher : public ::testing::Test {
protected:
    // The stubs are set only after setfac and the first LoadRec have both succeeded. host.state
    // then gives the scripted host the same RecordState the launches change.
    void SetUp() override {
        calls().clear();
        layStation(st, options);
        st.write("c:\\qmt\\prog\\setup\\HYDSet.4", "");  // the settings folder
        st.write(std::string(kSeenFolder) + "none", "");
        progs.install(kAllPrograms);
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        s.entry.CalcTF = countCalcTF;
        s.entry.CalcIBW = countCalcIBW;
        s.entry.CalcReq = countCalcReq;
        host.state = &s;
    }
    // Every program copies the record it finds; with changes, it also writes
    // its name into line 45.
    void scenario(bool changes, const std::string& more = "") {
        // Builds one tab-separated script for all programs. For example, sipcalc gets
        // "sipcalc\tcopy\tc:\qmt\seen\sipcalc\n", and with changes also
        // "sipcalc\tline\t45\t11\tsipcalc was here\n". Any extra steps in more come after every
        // program's own lines.
        std::string text;
        for (const auto& p : kAllPrograms) {
            text += p + "\tcopy\t" + kSeenFolder + p + "\n";
            if (changes) text += p + "\tline\t45\t11\t" + p + " was here\n";
        }
        progs.setScenario(text + more);
    }
    // Puts the phrase into the editor without touching the file and marks the record dirty, as
    // typing would; a launch that saves must then write it.
    void type() {
        host.model.setText(withLine(host.model.text(), 60, 11, kTyped));
        s.Dirty = 1;
    }
    bool hasTyped(const std::string& text) const { return lineOf(text, 60).substr(10, 17) == kTyped; }
    std::string seen(const std::string& program) const { return st.read(std::string(kSeenFolder) + program); }
    // The record file of the resident that recordPath() names by default.
    std::string onDisk() const { return st.read(recordPath()); }

    // options is declared before st, and st before progs: members are built in declaration order,
    // and progs is constructed with st.
    SetupOptions options;
    FixtureStation st;
    SiblingPrograms progs{st, kPrograms};
    RecordState s;
    ScriptedRecordHost host;
};

// A set button names a launch-table row. With button null, key and shift go to KeyDown instead.
struct Trigger {
    const char* button;  // a row of the table, or null for a key
    int key = 0, shift = 0;
};
// KeyDown takes key and shift by reference, so copies are passed, and a consumed key comes back as
// 0. A Quit outcome maps to End; every other key outcome counts as Done.
LaunchOutcome pull(RecordState& s, RecordHost& host, const Trigger& t) {
    if (t.button) return launch(s, host, t.button);
    int key = t.key, shift = t.shift;
    const KeyOutcome out = KeyDown(s, host, key, shift);
    EXPECT_EQ(key, 0) << "the key map consumes the key";
    return out == KeyOutcome::Quit ? LaunchOutcome::End : LaunchOutcome::Done;
}

constexpr int kAlt = vbAltMask, kCtrl = vbCtrlMask;
// 82 characters per line: 39 * 82 + 12 = 3210.
constexpr long kKeptCaret = 39 * 82 + 12;  // line 40 column 13, where the caret is left before each launch
constexpr long kLine24 = 23 * 82 + 1;      // CurLine as the first load left it

TEST_F(Launcher, TheLaunchTable) {
    struct Case {
        const char* name;
        Trigger trigger;
        std::vector<std::string> programs;
        bool saved;      // the record file, and the first program, hold what was typed
        bool reloaded;   // the record loaded from disk after the last program
        long caret;
        int dirty;
        bool focused;    // the editor took the focus after the last program
        int loadState;
    };
    // Each row gives what a single press must leave behind. kKeptCaret means the launch left the
    // caret alone, and kLine24 means it went back to CurLine 24.
    const Case kCases[] = {
        {"F3 away from the room field", {nullptr, 114, 0}, {}, true, true, kAdmitCaret, 0, true, kCaretPlaced},
        {"F7=Comnt", {"Command7"}, {"jornep"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"F7", {nullptr, 118, 0}, {"jornep"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"F12=PrCp: the caret line before the save", {"Command18"}, {"ambrel"}, true, true, at(40, 2), 1, true, kCaretPlaced},
        {"F12", {nullptr, 123, 0}, {"ambrel"}, true, true, at(40, 2), 1, true, kCaretPlaced},
        {"&TubeFdng", {"Command21"}, {"drovik"}, true, true, at(21, 2), 1, true, kCaretPlaced},
        {"Alt+T", {nullptr, 'T', kAlt}, {"drovik"}, true, true, at(21, 2), 1, true, kCaretPlaced},
        {"AmpIB&WR", {"Command23"}, {"tarnel"}, true, true, kLine73Caret, 0, true, kNothingPending},
        {"Alt+W", {nullptr, 'W', kAlt}, {"tarnel"}, true, true, kLine73Caret, 0, true, kCaretPlaced},
        {"&ResetTP", {"Command24"}, {"quendle"}, true, true, kLine73Caret, 1, true, kNothingPending},
        {"Make &CP Sched", {"Command25"}, {"hadrim"}, true, true, kLine73Caret, 0, true, kNothingPending},
        {"Alt+P", {nullptr, 'P', kAlt}, {"hadrim"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"Alt+C", {nullptr, 'C', kAlt}, {"hadrim"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"Qk Tol&/Nur", {"Command26"}, {"fenwa"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"Alt+Z", {nullptr, 'Z', kAlt}, {"fenwa"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"Fluid R&es", {"Command30"}, {"sipcalc"}, true, true, at(50, 2), 1, true, kCaretPlaced},
        {"TF P&Lan", {"Command31"}, {"sorvek"}, true, true, at(21, 2), 1, true, kCaretPlaced},
        {"&9-Restore discards", {"Command32"}, {"gavlund"}, false, true, kLine24, 1, true, kCaretPlaced},
        {"Adapti&ve Eq", {"Command48"}, {"fodrish"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"Check&\\MDS", {"Command49"}, {"plovast"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"Section &K", {"Command37"}, {"tumvera"}, true, false, kKeptCaret, 1, true, kNothingPending},
        {"Addendum&,", {"Command38"}, {"ostrev"}, true, false, kKeptCaret, 1, true, kNothingPending},
        {"I/O Rec&;", {"Command39"}, {"talmig"}, true, false, kKeptCaret, 1, true, kNothingPending},
        {"&1", {"Command27"}, {"yelmo1"}, true, false, kKeptCaret, 1, true, kNothingPending},
        {"&2: the focus stays on the button", {"Command28"}, {"yelmo2"}, true, false, kKeptCaret, 1, false, kNothingPending},
        {"&3", {"Command29"}, {"yelmo3"}, true, false, kKeptCaret, 1, false, kNothingPending},
        {"Ctrl+S", {nullptr, 'S', kCtrl}, {"vunt"}, true, true, kLine24, 1, true, kCaretPlaced},
        {"Ctrl+R", {nullptr, 'R', kCtrl}, {"kelbim"}, true, false, kKeptCaret, 1, true, kNothingPending},
        {"Ctrl+F7", {nullptr, 118, kCtrl}, {"vexorn"}, true, false, kKeptCaret, 1, true, kNothingPending},
        {"Alt+F5", {nullptr, 116, kAlt}, {"krumpel"}, true, false, kKeptCaret, 1, true, kNothingPending},
        {"&Meds", {"Command12"}, {}, true, false, kKeptCaret, 1, false, kNothingPending},
        {"D&iagnosis", {"Command13"}, {}, true, false, kKeptCaret, 1, false, kNothingPending},
        {"ST&/OT/Hsp: no save", {nullptr, 191, kAlt}, {}, false, false, kKeptCaret, 1, false, kNothingPending},
        {"&8-RAPs: no save", {"Command20"}, {}, false, false, kKeptCaret, 1, false, kNothingPending},
    };
    // One snapshot of the file, written back before every case, so no case sees what an earlier
    // case saved.
    const std::string before = onDisk();
    // Without changes every program only copies the record, so a reload shows nothing new.
    scenario(false);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Restore the file, load it fresh, then set CurLine, RowsAbove and LoadState as the
        // table's kLine24 and loadState columns assume.
        st.write(recordPath(), before);
        s.LoadState = kLoadFromDisk;
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        s.CurLine = 24;
        s.RowsAbove = 10;
        s.LoadState = kNothingPending;
        type();
        // The caret starts at kKeptCaret, so a row expecting kKeptCaret proves the launch moved
        // nothing.
        host.model.setSelStart(int(kKeptCaret));
        progs.clearLog();
        host.runs.clear();
        // Cleared here so that a non-empty UndoText afterwards can only come from a load from disk
        // during the launch.
        s.UndoText.clear();  // a load from disk sets it again
        // Used as the focus baseline when no program runs.
        const int focusBefore = host.focused;

        ASSERT_EQ(pull(s, host, c.trigger), LaunchOutcome::Done);

        EXPECT_EQ(progs.names(), c.programs);
        EXPECT_EQ(hasTyped(onDisk()), c.saved);
        if (!c.programs.empty()) {
            // The first program's copy holds the phrase only if the save happened before it
            // started.
            EXPECT_EQ(hasTyped(seen(c.programs[0])), c.saved);
        }
        EXPECT_EQ(!s.UndoText.empty(), c.reloaded);
        // What was saved stays on the screen; the restore shows the file.
        EXPECT_EQ(hasTyped(host.editorText()), c.saved || !c.reloaded);
        // The caret is checked against the table after every launch.
        EXPECT_EQ(host.selStart(), c.caret);
        // Line 73 is reached by way of 1000 further on, so the lines below it show.
        if (c.caret == kLine73Caret) {
            // (kLine73Caret + 1000) / 82 is the line the caret passed through; the top visible
            // line is 17 above it.
            EXPECT_EQ(host.firstVisibleLine(), (kLine73Caret + 1000) / 82 - 17);
        }
        EXPECT_EQ(s.Dirty, c.dirty);
        EXPECT_EQ(s.HoldState, 0);
        // Focus is measured from the value recorded just before the last run, so focus changes
        // before that run do not count.
        const int focusAfterRun = host.runs.empty() ? focusBefore : host.runs.back().focusedBefore;
        EXPECT_EQ(host.focused > focusAfterRun, c.focused);
        EXPECT_EQ(s.LoadState, c.loadState);
        // Only yelmo2 and yelmo3 run with the scratch pad hold; every other program runs with
        // HoldState 0.
        for (const auto& r : host.runs) EXPECT_EQ(r.holdState, c.programs[0] == "yelmo2" || c.programs[0] == "yelmo3" ? kScratchPadHold : 0);
        // Any step the sibling program could not carry out shows here.
        EXPECT_EQ(progs.errors(), "");
    }
}

TEST_F(Launcher, ProgramsStartFromTheProgramsFolderAndTheDialogsByName) {
    scenario(false);
    ASSERT_EQ(launch(s, host, "Command30"), LaunchOutcome::Done);
    ASSERT_EQ(launch(s, host, "Command24"), LaunchOutcome::Done);
    ASSERT_EQ(host.runs.size(), 2u);
    // The full path is the programs folder, the program name and ".exe".
    EXPECT_EQ(host.runs[0].program, "c:\\qmt\\prog\\sipcalc.exe");
    EXPECT_EQ(host.runs[1].program, "c:\\qmt\\prog\\quendle.exe");
    // The program learns the resident from the setup file.
    EXPECT_EQ(progs.runs()[0].record1, "3   2 10234  ");

    // These four buttons open dialogs by name instead of starting a program.
    for (const char* b : {"Command12", "Command13", "Command19", "Command20"}) ASSERT_EQ(launch(s, host, b), LaunchOutcome::Done);
    EXPECT_EQ(host.dialogsOpened, (std::vector<std::string>{"Meds", "ICD9", "Form2", "GetRP"}));
    // The pick lists' buttons turn white when pressed; the others keep their colour.
    EXPECT_EQ(host.buttonColors.size(), 2u);
    // The colour is checked for both pick-list buttons, Command12 and Command13.
    EXPECT_EQ(host.buttonColors["Command12"], vbWhite);
    EXPECT_EQ(host.buttonColors["Command13"], vbWhite);
}

TEST_F(Launcher, AdmitStartsOnlyFromTheRoomField) {
    scenario(false);
    s.Dirty = 0;
    host.model.setSelStart(int(at(30, 5)));
    // 114 is the F3 key, as the launch table's first row shows.
    int key = 114, shift = 0;
    KeyDown(s, host, key, shift);
    EXPECT_TRUE(progs.names().empty());
    EXPECT_EQ(host.selStart(), kAdmitCaret);
    EXPECT_EQ(host.model.SelLength(), 1);
    // The first F3 starts nothing: it moves the caret to kAdmitCaret, selects one character and
    // turns the F3=Admit button white.
    EXPECT_EQ(host.buttonColors["Command3"], vbWhite);
    // The first F3 brought the caret to the room field: the second starts the admission.
    key = 114;
    KeyDown(s, host, key, shift);
    EXPECT_EQ(progs.names(), std::vector<std::string>{"corbesk"});
    EXPECT_EQ(host.selStart(), kAdmitCaret);
}

TEST_F(Launcher, AMissingProgramPassesWithoutAWord) {
    // drovik.exe is removed so that Command21 finds no program.
    std::filesystem::remove(st.hostPath("c:\\qmt\\prog\\drovik.exe"));
    type();
    ASSERT_EQ(launch(s, host, "Command21"), LaunchOutcome::Done);
    EXPECT_TRUE(hasTyped(onDisk()));
    EXPECT_EQ(host.selStart(), at(21, 2));
    EXPECT_EQ(calls(), std::vector<std::string>{"CalcTF"});
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(s.Dirty, 1);
}

TEST_F(Launcher, CalculatorsAfterTheIdealWeightProgram) {
    scenario(true);
    // Dirty is 0, so the save here happens even with nothing typed.
    s.Dirty = 0;
    ASSERT_EQ(launch(s, host, "Command23"), LaunchOutcome::Done);
    // Saved in any case, then the calculators work on the reloaded text.
    EXPECT_EQ(progs.names(), std::vector<std::string>{"tarnel"});
    EXPECT_EQ(calls(), (std::vector<std::string>{"CalcIBW", "CalcReq"}));
    EXPECT_EQ(lineOf(host.editorText(), 45).substr(10, 16), "tarnel was here ");
}

// A program the table gives no reload that writes the record all the same:
// the screen takes the file, the caret stays, and the next save keeps the
// program's work.
TEST_F(Launcher, ChangedRecordIsReloadedWhereTheTableGivesNoReload) {
    struct Case {
        const char* name;
        Trigger trigger;
        bool focused;
    };
    const Case kCases[] = {
        {"Section &K", {"Command37"}, true}, {"Addendum&,", {"Command38"}, true}, {"I/O Rec&;", {"Command39"}, true},
        {"&1", {"Command27"}, true},         {"&2", {"Command28"}, false},        {"&3", {"Command29"}, false},
        {"Ctrl+R", {nullptr, 'R', kCtrl}, true}, {"Ctrl+F7", {nullptr, 118, kCtrl}, true},
        {"Alt+F5", {nullptr, 116, kAlt}, true}, {"Care &Plan, No", {"Command54"}, true},
        {"Assesme&nt", {"Command22"}, true}, {"&Fax", {"Command53"}, true},
    };
    scenario(true);
    const std::string before = onDisk();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        st.write(recordPath(), before);
        s.LoadState = kLoadFromDisk;
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        type();
        host.model.setSelStart(int(kKeptCaret));
        // Command54 asks a question first; answering No lets the flow start a program.
        if (c.trigger.button && std::string(c.trigger.button) == "Command54") host.boxes.addAnswer("No");  // the care plan's question
        host.runs.clear();
        ASSERT_EQ(pull(s, host, c.trigger), LaunchOutcome::Done);
        ASSERT_FALSE(progs.names().empty());
        const std::string program = progs.names().back();
        // " was here" is 9 characters, so the checked length is program.size() + 9.
        EXPECT_EQ(lineOf(host.editorText(), 45).substr(10, program.size() + 9), program + " was here");
        EXPECT_TRUE(hasTyped(host.editorText()));
        EXPECT_EQ(host.selStart(), kKeptCaret);
        EXPECT_EQ(host.focused > host.runs.back().focusedBefore, c.focused);
        EXPECT_EQ(s.Dirty, 1);
        progs.clearLog();
        // The next save writes the program's line and the typed one, without asking.
        const std::size_t boxes = host.boxes.shown().size();
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
        EXPECT_EQ(host.boxes.shown().size(), boxes);
        EXPECT_EQ(lineOf(onDisk(), 45).substr(10, program.size()), program);
        EXPECT_TRUE(hasTyped(onDisk()));
    }
}

TEST_F(Launcher, UnchangedRecordIsNotReloaded) {
    scenario(false);
    type();
    host.model.setSelStart(int(kKeptCaret));
    s.UndoText.clear();
    // Copy-only programs leave the file as it was, so Command37 loads nothing: UndoText stays
    // empty and the caret and typed text remain.
    ASSERT_EQ(launch(s, host, "Command37"), LaunchOutcome::Done);
    EXPECT_TRUE(s.UndoText.empty());
    EXPECT_EQ(host.selStart(), kKeptCaret);
    EXPECT_TRUE(hasTyped(host.editorText()));
}

// Alt+P and Alt+C: the care plan schedule's changes are on the screen as soon
// as it ends, not at a later focus.
TEST_F(Launcher, CarePlanScheduleKeysReloadAtOnce) {
    scenario(true);
    int key = 'P', shift = kAlt;
    KeyDown(s, host, key, shift);
    EXPECT_EQ(lineOf(host.editorText(), 45).substr(10, 16), "hadrim was here ");
    // The reload happens within the key press, so no reload is left pending and LoadState ends at
    // kCaretPlaced.
    EXPECT_EQ(s.ReloadFlag, 0);
    EXPECT_EQ(s.LoadState, kCaretPlaced);
}

// Ctrl+S: vunt makes another resident current. The typed entry went into the
// first resident's file, and the screen, the next save and the lock are the
// second resident's.
TEST_F(Launcher, StationSetupMovesToTheResidentNowCurrent) {
    st.write(recordPath("20001"), withLine(standardRecord(), 2, 15, "Harold Brennan   "));
    // An extra step for vunt that writes 20001 into setup record 1, making that resident current.
    scenario(false, "vunt\tsetup1\t16\t20001  \n");
    type();
    int key = 'S', shift = kCtrl;
    EXPECT_EQ(KeyDown(s, host, key, shift), KeyOutcome::Done);
    EXPECT_TRUE(hasTyped(onDisk()));
    EXPECT_EQ(s.RecPath, recordPath("20001"));
    EXPECT_EQ(lineOf(host.editorText(), 2).substr(14, 14), "Harold Brennan");
    EXPECT_EQ(s.lock.stationPath(), recordPath("20001"));
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);  // lp marked it changed
    // The first resident's file keeps its own name: the save wrote the second resident's file
    // only.
    EXPECT_EQ(lineOf(onDisk(), 2).substr(14, 17), "Eleanor Whitfield");
    EXPECT_EQ(lineOf(st.read(recordPath("20001")), 2).substr(14, 14), "Harold Brennan");
    EXPECT_TRUE(host.boxes.shown().empty());
}

TEST_F(Launcher, StationSetupNamingNoRecordEndsTheProgram) {
    // No record file exists for 99999, so Ctrl+S ends in Quit.
    scenario(false, "vunt\tsetup1\t16\t99999  \n");
    int key = 'S', shift = kCtrl;
    EXPECT_EQ(KeyDown(s, host, key, shift), KeyOutcome::Quit);
}

TEST_F(Launcher, SaveAnsweredQuitStartsNothing) {
    scenario(false);
    type();
    // Another station wrote the typed line meanwhile; the save asks, No quits.
    st.write(recordPath(), withLine(standardRecord(), 60, 11, "elsewhere"));
    // No is queued as the answer to the save's question.
    host.boxes.addAnswer("No");
    EXPECT_EQ(launch(s, host, "Command30"), LaunchOutcome::End);
    EXPECT_TRUE(progs.names().empty());
}

// ---- the flows ----

struct FlowCase {
    const char* name;
    const char* button;
    int mouseButton;                  // 1 left, 2 right
    std::vector<std::string> before;  // files present before (station paths)
    // Empty means slot 37 is set to c:\qmt\email.
    std::string slot37;
    std::vector<std::string> programs;
    std::vector<std::string> captions;  // the window's caption while each ran
    std::vector<std::string> present;   // files there afterwards
    std::vector<std::string> absent;
};

// Set before each case; each run records the caption shown while it ran, and it must be back
// afterwards.
constexpr const char* kCaption = "*  112-A  Eleanor Whitfield";
// The folder the flag files live in; flag names are appended to it.
const std::string kFlags = "c:\\qmt\\prog\\setup\\";

TEST_F(Launcher, AssessmentAndFaxFlows) {
    // The gofax flag under the root of a slot 37 other than c:\qmt.
    const std::string moved = "c:\\MAP\\prog\\setup\\gofax.4";
    const FlowCase kCases[] = {
        {"assessment, left click", "Command22", 1, {}, "", {"halbrit"}, {kCaption}, {}, {kFlags + "autop.4"}},
        {"assessment, right click prints at once", "Command22", 2, {}, "", {"halbrit"}, {kPrintingAssessment},
         {kFlags + "autop.4"}, {}},
        {"nogopw: deleted, nothing else", "Command22", 1, {kFlags + "nogopw.4"}, "", {}, {}, {}, {kFlags + "nogopw.4"}},
        {"gofax under the programs folder: the fax follows", "Command22", 1, {kFlags + "gofax.4"}, "",
         {"halbrit", "quorin"}, {kCaption, kPrintingWindowsFax}, {kFlags + "gofax.4", kFlags + "autop.4"}, {}},
        {"slot 37 under another root: gofax looked for there", "Command22", 2, {moved}, "c:\\map\\email",
         {"halbrit", "quorin"}, {kPrintingAssessment, kPrintingWindowsFax}, {moved}, {}},
        {"slot 37 under another root: gofax under slot 23 is not it", "Command22", 1, {kFlags + "gofax.4"},
         "c:\\map\\email", {"halbrit"}, {kCaption}, {}, {kFlags + "autop.4"}},
        {"fax, left click", "Command53", 1, {}, "", {"quorin"}, {kPrintingFax}, {}, {kFlags + "autop.4"}},
        {"fax, right click prints at once", "Command53", 2, {}, "", {"quorin"}, {kPrintingFax}, {kFlags + "autop.4"}, {}},
    };
    scenario(false);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every flag is removed before each case so that one case's leftover cannot steer the
        // next.
        for (const auto& p : {kFlags + "autop.4", kFlags + "gofax.4", kFlags + "nogopw.4", moved})
            std::filesystem::remove(st.hostPath(p));
        for (const auto& p : c.before) st.write(p, "");
        s.setup.FolderTab[37] = c.slot37.empty() ? "c:\\qmt\\email" : c.slot37;
        host.caption = kCaption;
        host.runs.clear();
        progs.clearLog();
        // LoadState is set beforehand so the check below can show that the mouse-down reset it.
        s.LoadState = 55;
        LaunchOutcome out = LaunchOutcome::Done;
        // Both click handlers share one signature, so the button name picks which one to pass.
        auto click = std::string(c.button) == "Command22" ? Command22_Click : Command53_Click;
        // When instantPrintMouseDown returns false, the press was not taken as a print at once,
        // and the click handler must then run.
        if (!instantPrintMouseDown(s, host, c.mouseButton, click, out)) {
            EXPECT_EQ(s.LoadState, kNothingPending);  // the mouse-down clears it for the click
            out = click(s, host);
        }
        EXPECT_EQ(out, LaunchOutcome::Done);
        EXPECT_EQ(progs.names(), c.programs);
        std::vector<std::string> captions;
        for (const auto& r : host.runs) captions.push_back(r.caption);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(host.caption, kCaption);
        // No flow leaves LoadState at kRightButton.
        EXPECT_EQ(s.LoadState == kRightButton, false);
        for (const auto& p : c.present) EXPECT_TRUE(st.exists(p)) << p;
        for (const auto& p : c.absent) EXPECT_FALSE(st.exists(p)) << p;
    }
}

TEST_F(Launcher, NogopwOnlyOnceThenTheAssessmentRuns) {
    scenario(false);
    st.write(kFlags + "nogopw.4", "");
    // The first click only deletes nogopw and starts nothing; the second finds it gone and runs
    // halbrit.
    EXPECT_EQ(Command22_Click(s, host), LaunchOutcome::Done);
    EXPECT_TRUE(progs.names().empty());
    EXPECT_EQ(Command22_Click(s, host), LaunchOutcome::Done);
    EXPECT_EQ(progs.names(), std::vector<std::string>{"halbrit"});
}

TEST_F(Launcher, CarePlanFlow) {
    struct Case {
        const char* answer;
        std::vector<std::string> programs;
        bool flags;  // amakecp and wincpl made
        bool saved;
    };
    // Yes runs three programs and makes both flags, No runs lobrem alone, and Cancel starts
    // nothing and does not save.
    const Case kCases[] = {
        {"Yes", {"biskor", "marvox", "lobrem"}, true, true},
        {"No", {"lobrem"}, false, true},
        {"Cancel", {}, false, false},
    };
    const std::string before = onDisk();
    scenario(false);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.answer);
        st.write(recordPath(), before);
        // Both flags are removed before each answer, so their presence afterwards comes from that
        // answer alone.
        for (const char* f : {"amakecp.4", "wincpl.4"}) std::filesystem::remove(st.hostPath(kFlags + f));
        s.LoadState = kLoadFromDisk;
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        type();
        progs.clearLog();
        host.boxes.addAnswer(c.answer);
        EXPECT_EQ(launch(s, host, "Command54"), LaunchOutcome::Done);
        // Each answer goes to one YesNoCancel box holding the care plan question.
        EXPECT_EQ(host.boxes.shown().back().text, kCarePlanQuestion);
        EXPECT_EQ(host.boxes.shown().back().kind, BoxKind::YesNoCancel);
        EXPECT_EQ(progs.names(), c.programs);
        EXPECT_EQ(st.exists(kFlags + "amakecp.4"), c.flags);
        EXPECT_EQ(st.exists(kFlags + "wincpl.4"), c.flags);
        EXPECT_EQ(hasTyped(onDisk()), c.saved);
    }
}

TEST_F(Launcher, AnExistingFlagIsLeftAsItIs) {
    scenario(false);
    // An existing wincpl flag keeps its content; amakecp is made as an empty file.
    st.write(kFlags + "wincpl.4", "left by the care plan program");
    host.boxes.addAnswer("Yes");
    ASSERT_EQ(Command54_Click(s, host), LaunchOutcome::Done);
    EXPECT_EQ(st.read(kFlags + "wincpl.4"), "left by the care plan program");
    EXPECT_EQ(st.read(kFlags + "amakecp.4"), "");
}

TEST_F(Launcher, AFlagThatCannotBeMadeStopsTheFlow) {
    scenario(false);
    // With the setup folder gone, no flag file can be created.
    std::filesystem::remove_all(st.hostPath("c:\\qmt\\prog\\setup"));
    struct Case {
        const char* name;
        std::function<LaunchOutcome()> run;
        std::string flag;
        std::size_t questions;  // boxes before the flag's
    };
    const Case kCases[] = {
        {"care plan, Yes", [&] { host.boxes.addAnswer("Yes"); return Command54_Click(s, host); }, "amakecp", 1},
        {"assessment, right click", [&] { s.LoadState = kRightButton; return Command22_Click(s, host); }, "autop", 0},
        {"fax, right click", [&] { s.LoadState = kRightButton; return Command53_Click(s, host); }, "autop", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        progs.clearLog();
        host.caption = kCaption;
        const std::size_t boxes = host.boxes.shown().size();
        EXPECT_EQ(c.run(), LaunchOutcome::Done);
        EXPECT_TRUE(progs.names().empty());
        // Boxes are any questions first, then one OK box naming the flag that could not be
        // written.
        ASSERT_EQ(host.boxes.shown().size(), boxes + c.questions + 1);
        EXPECT_EQ(host.boxes.texts().back(), kFlags + c.flag + ".4 cannot be written.");
        EXPECT_EQ(host.boxes.shown().back().kind, BoxKind::OK);
        EXPECT_EQ(host.caption, kCaption);
    }
}

TEST(LaunchTable, EveryButtonAndKeyFindsItsRow) {
    struct Case {
        const char* lookup;
        const char* caption;
    };
    const Case kCases[] = {{"Command3", "F3=Admit"}, {"F3", "F3=Admit"},       {"Alt+C", "Alt+P or Alt+C"},
                           {"Alt+P", "Alt+P or Alt+C"}, {"Command30", "Fluid R&es"}, {"Ctrl+A", "CompTest"},
                           {"Alt+/", "ST&/OT/Hsp"}, {"Command22", "Assesme&nt"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lookup);
        // Looks a row up by button name or by key name; two keys can share a row, as Alt+C and
        // Alt+P do.
        const LaunchRow* row = launchRow(c.lookup);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->caption, c.caption);
    }
    // A key with no row gives null.
    EXPECT_EQ(launchRow("Alt+Q"), nullptr);
}

}  // namespace
}  // namespace ltc::record
