// "CompTest" with the sibling test program standing in for bravol and the
// chain's programs: the order of programs and the captions they ran under,
// the flags afterwards, the code file and where its code takes the user.
#include "record/core/CompletionTest.h"

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "Siblings.h"
#include "platform/core/RecordFile.h"
#include "platform/core/VbKeys.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;

// The folder of flag files; flag() turns a bare name into a path in it ending in ".4", so
// kCodeFile is flag("jjj").
constexpr const char* kSetupFolder = "c:\\qmt\\prog\\setup\\";
std::string flag(const std::string& name) { return kSetupFolder + name + ".4"; }
const std::string kCodeFile = flag("jjj");

// Programs each World installs under c:\qmt\prog; ran() reports them by these bare names.
const std::vector<std::string> kPrograms = {"bravol", "sinwal", "biskor",  "wembo",  "deltrun", "fispar",
                                            "marvox", "lobrem", "rendol",  "lurbet", "mondrel", "tumvera",
                                            "zelfin", "pimrod", "hubral",  "halbrit", "jornep", "corbesk"};
// The chain's flag names; the Ctrl+A case writes them all so that every step of the chain runs.
const std::vector<std::string> kChainFlags = {"newn",   "halbrit", "newpn",  "mkcp",   "rendol",
                                              "mklurbet", "mkrap", "shseck", "shrap",  "shcp",
                                              "mkbrap", "mkzelfin", "mkseck", "pimrod", "hubral"};

long at(int line1, int col1) { return recordOffset(line1, col1); }

// The entries the codes reach, as carebook installs them, noting each call.
std::vector<std::string>& calls() {
    // A function-local static, so the note functions, being plain function pointers with no
    // capture, share one list; World clears it on construction.
    static std::vector<std::string> c;
    return c;
}
// Notes the SkcCode the state holds at the call, which shows how the code was read: "2.5" arrives
// as 2 and "-1" as 0.
void notePutSkc(RecordState& s, RecordHost&) { calls().push_back("PutSkc " + std::to_string(s.SkcCode)); }
void noteVerDiet(RecordState&, RecordHost&) { calls().push_back("VerDiet"); }
void noteVerCog(RecordState&, RecordHost&) { calls().push_back("VerCog"); }
void noteRisk(RecordState&, RecordHost&) { calls().push_back("RiskButton"); }

// One station with carebook open on it.
struct World {
    // Members are set up in declaration order, so the station exists before progs is given it and
    // before the constructor lays and loads it.
    FixtureStation st;
    SiblingPrograms progs{st, "c:\\qmt\\prog"};
    RecordState s;
    ScriptedRecordHost host;

    // Lays the station and installs the programs, then opens and loads the record. It swaps four
    // entries in s.entry for the note functions, so each jump a code makes lands in calls().
    explicit World(const SetupOptions& o = {}) {
        calls().clear();
        layStation(st, o);
        st.write(flag("HYDSet"), "");  // the settings folder
        progs.install(kPrograms);
        EXPECT_EQ(setfac(s, host), SetfacOutcome::Ready);
        EXPECT_EQ(LoadRec(s, host), LoadOutcome::Done);
        s.entry.PutSkc = notePutSkc;
        s.entry.VerDiet = noteVerDiet;
        s.entry.VerCog = noteVerCog;
        s.entry.RiskButton = noteRisk;
        // A known caption lets cases check that the reload after a run restores it.
        host.caption = "the caption";
        host.setSelStart(int(at(40, 13)));
    }
    // The programs that ran, each with the caption it ran under.
    std::vector<std::pair<std::string, std::string>> ran() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : host.runs) {
            // Keeps the part after the last backslash and drops its last four characters, so
            // "c:\qmt\prog\bravol.exe" becomes "bravol".
            std::string name = r.program.substr(r.program.rfind('\\') + 1);
            out.emplace_back(name.substr(0, name.size() - 4), r.caption);
        }
        return out;
    }
    // Presses Ctrl+A through KeyDown; the key must come back zeroed as consumed, and the outcome
    // is mapped to a LaunchOutcome so cases compare it like Command16_Click's.
    LaunchOutcome ctrlA() {
        int key = vbKeyA, shift = vbCtrlMask;
        const KeyOutcome out = KeyDown(s, host, key, shift);
        EXPECT_EQ(key, 0);
        return out == KeyOutcome::Done ? LaunchOutcome::Done : LaunchOutcome::End;
    }
    void type() {
        std::string t = host.editorText();
        t.replace(std::size_t(at(60, 11)), 21, "typed before the test");
        host.model.setText(t);
        s.Dirty = 1;
    }
};

using Runs = std::vector<std::pair<std::string, std::string>>;
// The caption every program runs under except the printing ones.
const std::string C = "the caption";

TEST(CompTest, TheChainAndItsFlags) {
    struct Case {
        const char* name;
        std::string slot37;
        std::string bravol;               // what the test leaves
        std::vector<std::string> flags;   // station paths there before
        bool ctrlA;
        Runs runs;
        std::vector<std::string> present, absent;
    };
    // The care-plan, nutritional-assessment and prose-note printing captions, shortened so the
    // case table stays readable.
    const std::string CP = kPrintingCarePlan, PA = " Printing Nutritional Assessment ............", PN = kPrintingProseNote;
    // Paths of every chain flag, written in the Ctrl+A case.
    std::vector<std::string> all;
    for (const auto& f : kChainFlags) all.push_back(flag(f));
    // Each case sets slot 37, the test program's scenario and the flags present beforehand. In the
    // Ctrl+A case bravol is absent from the runs, and the last case writes newn under
    // c:\ABC\prog\setup, the root of its slot 37.
    const Case kCases[] = {
        {"passed with newn and mkcp", "c:\\qmt\\email", "flag\tccck", {flag("newn"), flag("mkcp")}, false,
         {{"bravol", C}, {"sinwal", C}, {"biskor", C}, {"wembo", C}, {"deltrun", C}, {"marvox", CP}, {"lobrem", CP}},
         {flag("newn"), flag("mkcp"), flag("wincpl"), kCodeFile}, {flag("ccck")}},
        {"passed with F7ck: the comment program alone, no code file", "c:\\qmt\\email", "flag\tccck\nbravol\tflag\tF7ck",
         {flag("newn")}, false, {{"bravol", C}, {"jornep", C}}, {flag("newn")}, {flag("ccck"), flag("F7ck"), kCodeFile}},
        {"failed: no chain", "c:\\qmt\\email", "", {flag("newn")}, false, {{"bravol", C}}, {flag("newn"), kCodeFile},
         {flag("wincpl")}},
        {"Ctrl+A: no test program, every flag in order", "c:\\qmt\\email", "flag\tccck", all, true,
         {{"sinwal", C},     {"biskor", C},      {"wembo", C},       {"deltrun", C},
          {"wembo", C},      {"halbrit", PA},    {"fispar", PN},     {"halbrit", PN},
          {"marvox", CP},    {"lobrem", CP},     {"rendol", CP},     {"wembo", CP},
          {"lurbet", kPrintingBigAssessment},    {"mondrel", kPrintingSRaps}, {"tumvera", kPrintingSectionKL},
          {"mondrel", kPrintingSRaps},           {"marvox", CP},     {"lobrem", CP},
          {"zelfin", kPrintingCRaps},            {"zelfin", kPrintingCRaps},  {"tumvera", kPrintingSectionKL},
          {"pimrod", kPrintingRisk},             {"hubral", kPrintingScreening}},
         {flag("halbrit"), flag("autop"), flag("wincpl"), kCodeFile}, {}},
        {"slot 37 under another root: the moved flags there", "c:\\abc\\email", "flag\tccck",
         {"c:\\ABC\\prog\\setup\\newn.4", flag("mkcp")}, false,
         {{"bravol", C}, {"sinwal", C}, {"biskor", C}, {"wembo", C}, {"deltrun", C}},
         {"c:\\ABC\\prog\\setup\\newn.4", flag("mkcp"), kCodeFile}, {flag("ccck"), flag("wincpl")}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetupOptions o;
        // Slot 37's root is where the last case expects the moved flags to be found.
        o.slotPaths[37] = c.slot37;
        World w(o);
        // Structured binding gives references to World's four members in declaration order.
        auto& [st, progs, s, host] = w;
        // An empty bravol field gives an empty scenario; otherwise the line gets the program name
        // and a tab in front.
        progs.setScenario(c.bravol.empty() ? "" : "bravol\t" + c.bravol + "\n");
        for (const auto& f : c.flags) st.write(f, "");
        // Typed before the test: the test program reads the record as saved.
        w.type();
        // Both entry points must end Done; Ctrl+A's KeyOutcome has already been mapped by ctrlA().
        ASSERT_EQ(c.ctrlA ? w.ctrlA() : Command16_Click(s, host), LaunchOutcome::Done);
        EXPECT_EQ(w.ran(), c.runs);
        // The comment program's reload shows the record's own caption.
        if (c.runs.back().first != "jornep") {
            EXPECT_EQ(host.caption, C);
        }
        for (const auto& p : c.present) EXPECT_TRUE(st.exists(p)) << p;
        for (const auto& p : c.absent) EXPECT_FALSE(st.exists(p)) << p;
        // The marker typed before the run is in the record on disk whichever entry point ran.
        EXPECT_NE(st.read(recordPath()).find("typed before the test"), std::string::npos);
        // Command16's colour must be back to white, 0xFFFFFF, after every run.
        EXPECT_EQ(host.buttonColors["Command16"], Rgb::fromVb(0xFFFFFF));
        EXPECT_EQ(s.LoadState, kCaretPlaced);
        EXPECT_EQ(progs.errors(), "");
    }
}

// Small codes reach PutSkc, "2.5" as 2 and "-1" as 0. Codes 23 and 50 open dialogs, and 64, -21
// and -47 call their entries. The codes 0 and 66 and text that is no number do nothing.
TEST(CompTest, WhereAFreshCodeTakesTheUser) {
    struct Case {
        const char* code;
        std::vector<std::string> calls;
        std::vector<std::string> dialogs;
    };
    const Case kCases[] = {
        {"3", {"PutSkc 3"}, {}},   {"-1", {"PutSkc 0"}, {}},    {"7", {"PutSkc 7"}, {}},
        {"2.5", {"PutSkc 2"}, {}}, {"23", {}, {"ICD9"}},         {"50", {}, {"Meds"}},
        {"64", {"RiskButton"}, {}}, {"-21", {"VerCog"}, {}},     {"-47", {"VerDiet"}, {}},
        {"0", {}, {}},             {"66", {}, {}},               {"abc", {}, {}},
    };
    // One World serves every code, so the notes and dialogs are cleared each round, and SimKey and
    // SimShift must be 0 again after each run.
    World w;
    auto& [st, progs, s, host] = w;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        calls().clear();
        host.dialogsOpened.clear();
        progs.setScenario(std::string("bravol\tcode\t") + c.code + "\n");
        ASSERT_EQ(Command16_Click(s, host), LaunchOutcome::Done);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(host.dialogsOpened, c.dialogs);
        EXPECT_EQ(s.SimKey, 0);
        EXPECT_EQ(s.SimShift, 0);
        EXPECT_EQ(s.LoadState, kCaretPlaced);
    }
}

TEST(CompTest, SimulatedKeysGoWhereTheirKeysGo) {
    for (const auto& [code, key] : std::vector<std::pair<std::string, int>>{{"62", 115}, {"61", 114}, {"60", 113}}) {
        SCOPED_TRACE(code);
        World w;
        auto& [st, progs, s, host] = w;
        progs.setScenario("bravol\tcode\t" + code + "\n");
        ASSERT_EQ(Command16_Click(s, host), LaunchOutcome::Done);
        const long caret = host.selStart();

        // The same key pressed on the record as the test left it.
        RecordState twinState;
        // The twin loads from the same station after the run, so both sessions start from the file
        // the test left.
        ScriptedRecordHost twin;
        ASSERT_EQ(setfac(twinState, twin), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(twinState, twin), LoadOutcome::Done);
        twin.setSelStart(int(at(40, 13)));
        int k = key, shift = 0;
        (void)KeyDown(twinState, twin, k, shift);
        EXPECT_EQ(caret, twin.selStart());
        EXPECT_NE(caret / 82 + 1, 40);
        // F3 starts the admission program only from the room field.
        EXPECT_EQ(w.ran(), (Runs{{"bravol", C}}));
    }
}

TEST(CompTest, ACodeLeftByAnEarlierTestActsAsNone) {
    World w;
    auto& [st, progs, s, host] = w;
    st.write(kCodeFile, "62 ");
    progs.setScenario("");
    ASSERT_EQ(Command16_Click(s, host), LaunchOutcome::Done);
    EXPECT_EQ(host.selStart(), at(40, 2));  // back on its line, not on the labs
    EXPECT_EQ(st.read(kCodeFile), "62 ");
    st.write(kCodeFile, "3  ");
    ASSERT_EQ(w.ctrlA(), LaunchOutcome::Done);
    EXPECT_TRUE(calls().empty());
    // The same code written again by this run's test counts.
    progs.setScenario("bravol\tcode\t3\n");
    ASSERT_EQ(Command16_Click(s, host), LaunchOutcome::Done);
    EXPECT_EQ(calls(), std::vector<std::string>{"PutSkc 3"});
}

// With bravol.exe removed the run is still recorded, the code file is made empty, and ExitRc is
// -1.
TEST(CompTest, AMissingCodeFileIsMadeEmptyAndAMissingTestCountsAsFailed) {
    World w;
    auto& [st, progs, s, host] = w;
    std::filesystem::remove(st.hostPath("c:\\qmt\\prog\\bravol.exe"));
    ASSERT_EQ(Command16_Click(s, host), LaunchOutcome::Done);
    EXPECT_EQ(w.ran(), (Runs{{"bravol", C}}));
    EXPECT_TRUE(st.exists(kCodeFile));
    EXPECT_EQ(st.read(kCodeFile), "");
    EXPECT_EQ(s.ExitRc, -1);
}

// "3.5" gives 4 and "2.5" gives 2, so halves round to even; empty or non-numeric text gives 0, and
// "1234" gives 123, so no more than three characters are read.
TEST(CompletionCode, ReadAsTheCodeFileHoldsIt) {
    const std::pair<const char*, int> kCases[] = {{"62 ", 62}, {"-1 ", -1}, {"3.5", 4}, {"2.5", 2}, {"", 0},
                                                   {" 7 ", 7}, {"x", 0},    {"1234", 123}};
    for (const auto& [text, code] : kCases) EXPECT_EQ(completionCode(text), code) << text;
}

}  // namespace
}  // namespace ltc::record
