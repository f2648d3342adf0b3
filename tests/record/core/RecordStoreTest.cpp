/*
 * Drives loading, saving, reloading and undoing a record through RecordState and a scripted host,
 * over files laid out by the fixture station. LoadRec acts on s.LoadState: after setfac or with
 * kLoadFromDisk it reads the template and the record and places the caret, while a pending
 * kCaretPlaced makes it do nothing. SaveRec writes only when s.Dirty is set, compares the file on
 * disk with s.KnownBytes to merge or ask about another station's changes, and offers Yes/No
 * retries when the write fails. The two-station tests show the record lock held per process and
 * kept across the atomic save.
 */
#include "record/core/RecordStore.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "TwoStations.h"
#include "record/core/Caption.h"
#include "record/core/RecordLines.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Overwrites value.size() characters starting at the given line and column, so the text keeps its
// length and every other line stays in place; the text must already reach that far.
std::string withLine(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}

// A station with the standard resident, read and loaded as at start-up.
class LoadedRecord : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
    }
    std::string onDisk() const { return st.read(recordPath()); }
    // What typing would do: a change in the editor, the record marked changed.
    void type(int line1, int col1, const std::string& text) {
        host.model.setText(withLine(host.model.text(), line1, col1, text));
        s.Dirty = 1;
    }
    FixtureStation st;
    RecordState s;
    ScriptedRecordHost host;
};

TEST_F(LoadedRecord, FirstLoadPutsTheCaretOnLine24) {
    EXPECT_EQ(host.editorText(), standardRecord());
    EXPECT_EQ(s.UndoText, standardRecord());
    EXPECT_EQ(s.TmplText, templateText());
    EXPECT_EQ(s.WgtHeadTmpl.substr(0, 24), "\xb3Weights heading line 73");
    EXPECT_EQ(s.WgtHeadTmpl.size(), 162u);
    EXPECT_EQ(s.WgtLabelTmpl.substr(0, 16), "label of line 75");
    EXPECT_EQ(host.selStart(), 23 * 82 + 1);
    EXPECT_EQ(host.model.SelLength(), 1);
    EXPECT_EQ(host.firstVisibleLine(), 10);  // line 11 on top: the anchor 10 plus one
    EXPECT_EQ(s.CurLine, 24);
    EXPECT_EQ(s.RowsAbove, 10);
    EXPECT_EQ(host.label1, "24 ");
    EXPECT_EQ(s.LoadState, kCaretPlaced);
    EXPECT_FALSE(host.model.frozen());
    EXPECT_GE(host.focused, 1);
    EXPECT_EQ(host.label2, " 112-A Eleanor Whitfield");
    EXPECT_EQ(host.caption.substr(0, 32), "112-A Eleanor Whitfield [10234] ");
    EXPECT_FALSE(s.ReadOnly);
    EXPECT_TRUE(host.boxes.shown().empty());
}

// A second LoadRec while kCaretPlaced is pending neither shows the editor nor sets its text, so a
// caret moved by hand, to 500 here, stays where it is.
TEST_F(LoadedRecord, PendingCaretPlacedMakesTheFocusEventDoNothing) {
    const int shown = host.shown, texts = host.textsSet;
    host.model.setSelStart(500);
    EXPECT_EQ(LoadRec(s, host), LoadOutcome::Done);
    EXPECT_EQ(host.shown, shown);
    EXPECT_EQ(host.textsSet, texts);
    EXPECT_EQ(host.selStart(), 500);
}

TEST_F(LoadedRecord, ReloadKeepsTheLineUnderTheAnchorAndTakesTheFileAnew) {
    st.write(recordPath(), withLine(standardRecord(), 50, 11, "from a sibling"));
    s.LoadState = kLoadFromDisk;
    s.CurLine = 50;
    EXPECT_EQ(LoadRec(s, host), LoadOutcome::Done);
    EXPECT_EQ(host.editorText(), onDisk());
    EXPECT_EQ(s.UndoText, onDisk());
    EXPECT_EQ(host.selStart(), 49 * 82 + 1);
    EXPECT_EQ(host.label1, "50 ");
    // The next save finds the file as this station last saw it: no question.
    type(60, 11, "x");
    // No box is shown because the reload also renewed the bytes the save compares the file
    // against.
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_TRUE(host.boxes.shown().empty());
}

// With NoCaret set, the load leaves the editor frozen and takes no focus, but still clears the
// pending state.
TEST_F(LoadedRecord, NoCaretLeavesTheEditorHidden) {
    s.LoadState = kLoadFromDisk;
    s.NoCaret = kNoCaret;
    const int focused = host.focused;
    EXPECT_EQ(LoadRec(s, host), LoadOutcome::Done);
    EXPECT_TRUE(host.model.frozen());
    EXPECT_EQ(host.focused, focused);
    EXPECT_EQ(s.LoadState, kNothingPending);
}

// s.Dirty is still 0, so the save writes nothing: the other station's bytes stay on disk although
// the editor differs.
TEST_F(LoadedRecord, SaveWithoutAChangeWritesNothing) {
    const std::string other = withLine(standardRecord(), 60, 11, "another station");
    st.write(recordPath(), other);
    host.model.setText(withLine(host.model.text(), 61, 11, "not marked"));
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::NotChanged);
    EXPECT_EQ(onDisk(), other);
    EXPECT_TRUE(host.boxes.shown().empty());
}

TEST_F(LoadedRecord, SaveNormalisesAndWrites) {
    type(80, 2, "12-01-26");           // a weight line with a date and no weight
    type(300, 2, "12-02-26");          // a skin line with a date and nothing else
    type(301, 2, "12-02-26");
    type(301, 11, "stage 2 left heel");
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    std::string expected = withLine(standardRecord(), 301, 2, "12-02-26");
    expected = withLine(expected, 301, 11, "stage 2 left heel");
    EXPECT_EQ(onDisk(), expected);
    EXPECT_EQ(host.editorText(), expected);
    EXPECT_EQ(s.Dirty, 0);
    EXPECT_EQ(s.KnownBytes, expected);
}

// Each case starts from the template, writes its entries on one line, normalises, and compares
// only that line; the text's length must not change.
TEST(NormaliseEntryLines, DatedLinesWithoutAnEntryLoseTheirDates) {
    const std::string tmpl = templateText();
    struct Case {
        const char* name;
        int line;
        std::vector<std::pair<int, std::string>> entry;
        std::vector<std::pair<int, std::string>> saved;  // empty: the template's line
    };
    const Case cases[] = {
        {"weight 8: the template's line", 80, {{2, "12-01-26"}, {11, "8"}}, {}},
        {"weight 150.25 kept with its date", 80, {{2, "12-01-26"}, {11, "150.25"}},
         {{2, "12-01-26"}, {11, "150.25"}}},
        {"dated weight line without a weight", 126, {{2, "12-01-26"}}, {}},
        {"weight line, a note past column 50 only: too light, the template's", 90, {{2, "12-01-26"}, {60, "note"}}, {}},
        {"skin line dated only", 266, {{2, "12-01-26"}}, {}},
        {"skin line with an entry", 266, {{2, "12-01-26"}, {11, "stage 2"}}, {{2, "12-01-26"}, {11, "stage 2"}}},
        {"skin entry at column 79 counts", 330, {{2, "12-01-26"}, {79, "x"}}, {{2, "12-01-26"}, {79, "x"}}},
        {"blank date stays blank", 300, {{11, ""}}, {}},
        {"column 4 not a dash: left alone", 340, {{2, "12/01/26"}}, {{2, "12/01/26"}}},
        {"risk lines 152-264 never touched", 200, {{2, "12-01-26"}}, {{2, "12-01-26"}}},
        {"line 264 never touched", 264, {{2, "12-01-26"}}, {{2, "12-01-26"}}},
        {"line 459 and after not normalised", 600, {{2, "12-01-26"}}, {{2, "12-01-26"}}},
        {"bowel line 458 normalised", 458, {{2, "12-01-26"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string rec = tmpl;
        if (c.line == 200 || c.line == 264 || c.line == 600) rec = withLine(rec, c.line, 4, "-");
        for (const auto& [col, text] : c.entry) rec = withLine(rec, c.line, col, text);
        std::string expected = tmpl;
        if (c.line == 200 || c.line == 264 || c.line == 600) expected = withLine(expected, c.line, 4, "-");
        for (const auto& [col, text] : c.saved) expected = withLine(expected, c.line, col, text);
        normaliseEntryLines(rec, tmpl);
        EXPECT_EQ(recordLine(rec, c.line), recordLine(expected, c.line));
        EXPECT_EQ(rec.size(), tmpl.size());
    }
}

// Another station saved the record since this one loaded it: its entry on
// a line of its own is kept without a box, and the editor shows it; an entry
// on the line this station typed on is asked about first.
TEST_F(LoadedRecord, ChangedByAnotherStationKeepsItsLinesAndAsksForOneBothChanged) {
    {
        const std::string other = withLine(standardRecord(), 60, 11, "another station");
        st.write(recordPath(), other);
        type(61, 11, "mine");
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
        EXPECT_TRUE(host.boxes.shown().empty());
        EXPECT_EQ(onDisk(), withLine(other, 61, 11, "mine"));
        EXPECT_EQ(host.editorText(), onDisk()) << "the editor shows the other station's entry too";
    }
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        host.boxes = ActingDialogs();
        const std::string other = withLine(onDisk(), 62, 11, "another station");
        st.write(recordPath(), other);
        type(62, 11, "mine");
        host.boxes.addAnswer(answer);
        const SaveOutcome out = SaveRec(s, host);
        ASSERT_EQ(host.boxes.shown().size(), 1u);
        EXPECT_EQ(host.boxes.shown()[0].title, "Bedfolio File Already in Use by Another User");
        EXPECT_EQ(host.boxes.shown()[0].text,
                  "File Already in Use.  Yes=Save File Anyway.  No=Quit WITHOUT Saving.");
        EXPECT_EQ(host.boxes.shown()[0].kind, BoxKind::YesNo);
        if (std::string(answer) == "No") {
            EXPECT_EQ(out, SaveOutcome::Quit);
            EXPECT_EQ(onDisk(), other);
            EXPECT_EQ(s.Dirty, 1);
        } else {
            EXPECT_EQ(out, SaveOutcome::Saved);
            EXPECT_EQ(onDisk(), host.editorText());
            EXPECT_EQ(onDisk().substr(std::size_t(recordOffset(62, 11)), 4), "mine");
            EXPECT_EQ(s.Dirty, 0);
        }
    }
}

// A save the file system refuses: the file keeps its bytes, the record stays
// marked, and Yes tries the whole atomic save again.
TEST_F(LoadedRecord, FailedSaveKeepsTheOldBytes) {
    // Ignoring SIGXFSZ makes a write past RLIMIT_FSIZE fail with an error instead of ending the
    // test process; the 1000-byte limit is far below the record's 831 * 82 = 68142 bytes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto limitWrites = [&](bool on) {
        rlimit r = old;
        r.rlim_cur = on ? 1000 : old.rlim_cur;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &r), 0);
    };
    const std::string before = onDisk();
    const std::string cannot =
        "c:\\qmt\\resdata\\data4\\10234.~4 Cannot be Saved: the disk is full.  Yes=Retry  No=Quit WITHOUT Saving.";

    type(61, 11, "mine");
    limitWrites(true);
    // Yes retries and fails again, then No gives up, so the same message is shown twice.
    host.boxes.addAnswer("Yes");
    host.boxes.addAnswer("No");
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Quit);
    limitWrites(false);
    EXPECT_EQ(host.boxes.texts(), (std::vector<std::string>{cannot, cannot}));
    EXPECT_EQ(host.boxes.shown()[0].title, "Bedfolio File Already in Use by Another User");
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(s.Dirty, 1);
    // Only the record is left in its folder, so the failed writes left no temporary file behind.
    for (const auto& e : fs::directory_iterator(st.hostPath("c:\\qmt\\resdata\\data4")))
        EXPECT_EQ(e.path().filename(), "10234.~4") << "a temporary file was left behind";

    // Retry after the fault is mended.
    host.boxes = ActingDialogs();
    limitWrites(true);
    // Lifting the limit inside the box callback mends the fault before the answer is taken, so the
    // single Yes retry succeeds.
    host.boxes.onBox = [&](std::string_view) { limitWrites(false); };
    host.boxes.addAnswer("Yes");
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{cannot});
    EXPECT_EQ(onDisk(), host.editorText());
    EXPECT_EQ(s.Dirty, 0);
}

// Renaming the c drive folder away makes the record's path vanish; the box callback puts it back,
// so Yes retries and the save goes through.
TEST_F(LoadedRecord, DiskNotReadyAtTheSave) {
    const fs::path drive = st.root() / "c";
    const fs::path away = st.root() / "c-away";
    type(61, 11, "mine");
    fs::rename(drive, away);
    host.boxes.onBox = [&](std::string_view) { fs::rename(away, drive); };
    host.boxes.addAnswer("Yes");
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_EQ(host.boxes.texts(),
              std::vector<std::string>{"Disk is Not Ready.  Yes=Retry  No=Quit WITHOUT Saving."});
    EXPECT_EQ(onDisk(), host.editorText());
}

TEST_F(LoadedRecord, ReloadBlkReplacesExactlyTheBlock) {
    std::string file = standardRecord();
    for (int n = 151; n <= 167; ++n) file = withLine(file, n, 20, "file line " + std::to_string(n));
    st.write(recordPath(), file);
    type(100, 11, "unsaved weight");
    type(152, 30, "unsaved risk");
    const std::string edited = host.editorText();
    s.BlkStart = 152;
    s.BlkEnd = 166;
    s.LoadState = kReloadBlockQuietly;
    ReloadBlk(s, host);
    for (int n = 1; n <= 831; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(recordLine(host.editorText(), n), recordLine(n >= 152 && n <= 166 ? file : edited, n));
    }
    EXPECT_EQ(s.LoadState, kNothingPending);
    EXPECT_EQ(s.RowsAbove, 142);
    EXPECT_EQ(host.selStart(), 151 * 82 + 1);
    EXPECT_FALSE(host.model.frozen());
    // The file as reloaded is what this station has seen: the save asks nothing.
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_TRUE(host.boxes.shown().empty());
}

// Cancel and No come before Yes because Yes puts the loaded record back; each pass types again
// with Dirty cleared. Only Yes restores UndoText and marks the record changed, so a later save
// writes it.
TEST_F(LoadedRecord, UndoRestoresTheLoadedRecordAndMarksItChanged) {
    for (const char* answer : {"Cancel", "No", "Yes"}) {
        SCOPED_TRACE(answer);
        host.model.setText(withLine(host.model.text(), 61, 11, "typed"));
        s.Dirty = 0;
        const std::string typed = host.editorText();
        host.boxes.addAnswer(answer);
        Command42_Click(s, host);
        EXPECT_EQ(host.boxes.shown().back().text, "Restore Bedfolio to Bedfolio First Loaded ?");
        EXPECT_EQ(host.boxes.shown().back().title, "UnDO ALL Work in this Bedfolio File");
        EXPECT_EQ(host.boxes.shown().back().kind, BoxKind::YesNoCancel);
        const bool yes = std::string(answer) == "Yes";
        EXPECT_EQ(host.editorText(), yes ? standardRecord() : typed);
        EXPECT_EQ(s.Dirty, yes ? 1 : 0);
    }
    // The restored record is what the next save writes.
    st.write(recordPath(), withLine(standardRecord(), 61, 11, "typed"));
    // KnownBytes is set to the file just written, so the save sees no change by another station
    // and writes the restored record.
    s.KnownBytes = st.read(recordPath());
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    EXPECT_EQ(onDisk(), standardRecord());
}

TEST(LoadRecFailures, DamagedRecordOpensForReadingOnly) {
    const std::string good = standardRecord();
    struct Case {
        const char* name;
        std::string bytes;
        std::string box;
    };
    const Case cases[] = {
        {"830 lines", good.substr(0, 830 * 82), "it ends at line 830 of 831."},
        {"LF-only line", good.substr(0, 9 * 82 + 80) + "\n" + good.substr(10 * 82), "line 10 is not 80 characters and CR LF."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        layStation(st);
        st.write(recordPath(), c.bytes);
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{"c:\\qmt\\resdata\\data4\\10234.~4 is damaged: " + c.box +
                                                               "  Will Open for Read & Print Only."});
        EXPECT_TRUE(s.ReadOnly);
        EXPECT_EQ(host.caption.rfind(kReadOnlyCaption, 0), 0u);
        EXPECT_EQ(host.editorText(), c.bytes);
        host.model.setText(withLine(host.model.text(), 3, 11, "typed"));
        s.Dirty = 1;
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::ReadOnly);
        EXPECT_EQ(st.read(recordPath()), c.bytes);
    }
}

// Without the facility's template the load ends after a single NOT FOUND box naming templ.1.
TEST(LoadRecFailures, NoTemplateEndsTheProgram) {
    FixtureStation st;
    layStation(st);
    fs::remove(st.hostPath(kTemplatePath));
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    EXPECT_EQ(LoadRec(s, host), LoadOutcome::End);
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{"c:\\qmt\\ref\\templ.1 NOT FOUND"});
}

// The record is removed after setfac, so the load shows one warning box and ends; the editor keeps
// its loading text and no record file is made.
TEST(LoadRecFailures, UnreadableRecordIsTriedRecordByRecordThenEnds) {
    FixtureStation st;
    layStation(st);
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    fs::remove(st.hostPath(recordPath()));
    EXPECT_EQ(LoadRec(s, host), LoadOutcome::End);
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    EXPECT_EQ(host.boxes.shown()[0].text, "c:\\qmt\\resdata\\data4\\10234.~4 Cannot be Read.");
    EXPECT_EQ(host.boxes.shown()[0].title, "Bedfolio File Already In Use By Another User");
    EXPECT_TRUE(host.boxes.shown()[0].warning);
    EXPECT_EQ(host.editorText(), " LOADING Bedfolio Line by Line ..........");
    EXPECT_FALSE(st.exists(recordPath()));
}

// The second station's load finds the record in use, warns, and opens read-only, so its save
// writes nothing and the file stays as the standard record.
TEST_F(TwoStations, TheSecondIsToldAndWritesNothing) {
    RecordState s1, s2;
    ScriptedRecordHost h1, h2;
    on(first, [&] {
        ASSERT_EQ(setfac(s1, h1), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s1, h1), LoadOutcome::Done);
    });
    on(second, [&] {
        ASSERT_EQ(setfac(s2, h2), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s2, h2), LoadOutcome::Done);
        ASSERT_EQ(h2.boxes.shown().size(), 1u);
        EXPECT_EQ(h2.boxes.shown()[0].text, "File Already in Use.  Will Open for Read & Print Only.");
        EXPECT_EQ(h2.boxes.shown()[0].title, "Bedfolio File Already In Use By Another User");
        EXPECT_TRUE(h2.boxes.shown()[0].warning);
        EXPECT_TRUE(s2.ReadOnly);
        EXPECT_EQ(h2.caption.rfind("Read & Print Only: 112-A Eleanor Whitfield", 0), 0u);
        EXPECT_EQ(h2.editorText(), standardRecord());
        h2.model.setText(withLine(h2.model.text(), 61, 11, "second"));
        s2.Dirty = 1;
        EXPECT_EQ(SaveRec(s2, h2), SaveOutcome::ReadOnly);
    });
    EXPECT_EQ(first.read(recordPath()), standardRecord());

    // The first saves; its lock goes with the new file.
    on(first, [&] {
        h1.model.setText(withLine(h1.model.text(), 62, 11, "first"));
        s1.Dirty = 1;
        EXPECT_EQ(SaveRec(s1, h1), SaveOutcome::Saved);
        EXPECT_TRUE(h1.boxes.shown().empty());
    });
    on(second, [&] {
        RecordLock probe;
        EXPECT_EQ(probe.acquire(recordPath()), RecordLock::Outcome::InUse);
        // A reload of the same resident still finds it held.
        s2.LoadState = kLoadFromDisk;
        // Releasing the second station's own lock first means any hold of its own cannot explain
        // the in-use box that follows.
        s2.lock.release();
        h2.boxes = ActingDialogs();
        ASSERT_EQ(LoadRec(s2, h2), LoadOutcome::Done);
        EXPECT_EQ(h2.boxes.texts(), std::vector<std::string>{kInUseText});
    });
    // The first station's own reload keeps its lock: no box.
    on(first, [&] {
        s1.LoadState = kLoadFromDisk;
        ASSERT_EQ(LoadRec(s1, h1), LoadOutcome::Done);
        EXPECT_TRUE(h1.boxes.shown().empty());
        EXPECT_FALSE(s1.ReadOnly);
    });
}

// A child process takes the lock under the first station's root, reports through the pipe, then
// pauses forever holding it. Once it is killed and reaped, with no release call, the second
// station can take the lock.
TEST_F(TwoStations, TheLockDiesWithItsProcess) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ScopedEnv root("STATION_ROOT", first.root().string());
        RecordLock lock;
        const char ok = lock.acquire(recordPath()) == RecordLock::Outcome::Held ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        for (;;) pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    on(second, [&] {
        RecordLock probe;
        EXPECT_EQ(probe.acquire(recordPath()), RecordLock::Outcome::InUse);
    });
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    on(second, [&] {
        RecordLock probe;
        EXPECT_EQ(probe.acquire(recordPath()), RecordLock::Outcome::Held);
    });
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace ltc::record
