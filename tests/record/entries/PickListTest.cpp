/*
 * Drives a pick window that searches a diagnosis list or a medication list, places the highlighted
 * entry into numbered slots of a block taken from the record, and writes that block back into the
 * editor on Close. The fixture writes both lists at fixed paths, loads a resident's record, and
 * opens a PickList over a scripted window that exposes its search box, list, block, caption, focus
 * and visibility. Each test then drives search Enter, list clicks and keys, placing, slot
 * deletion, overtyping and closing. It checks the block text, list selection, focus, message boxes
 * and RecordState fields. Block lines are blockWidth plus two characters because each ends in CR
 * LF. List lines are 44 characters wide for diagnoses and 82 for medications, so offsets are
 * computed as (line - 1) * width.
 */
#include "record/entries/PickList.h"

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedPickWindow.h"
#include "ScriptedRecordHost.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/VbKeys.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;

std::string icdLine(const std::string& code, const std::string& text) {
    return put(put(std::string(42, ' '), 1, code), 10, text).substr(0, 42) + "\r\n";
}

// Eight entries; 707 begins lines 5 and 6, so the next search after line 5
// passes over line 6's code.
std::string icdList() {
    return icdLine("003.0", "SALMONELLA ENTERITIS") + icdLine("250.00", "DIABETES MELLITUS TYPE II") +
           icdLine("250.01", "DIABETES MELLITUS TYPE I") + icdLine("401.9", "HYPERTENSION") +
           icdLine("707.0", "PRESSURE ULCER") + icdLine("707.1", "LEG ULCER") +
           icdLine("707.8", "CHRONIC SKIN ULCER SITE NOT SPECIFIED") + icdLine("V58.6", "LONG TERM DRUG USE");
}

// Builds 80 text columns plus CR LF, giving the 82-character lines the medication tests compute
// offsets with.
std::string medsLine(const std::string& text) { return put(std::string(80, ' '), 1, text).substr(0, 80) + "\r\n"; }

// Four heading lines, then a medication on lines 5, 7, 9, 11 and a note
// line under each.
std::string medsList() {
    return medsLine("  MEDICATION LIST") + medsLine("  generic names") + medsLine("  ---------------") +
           medsLine("") + medsLine("     ASPIRIN        81 MG") + medsLine("     take with food") +
           medsLine("     FUROSEMIDE     DIURETIC") + medsLine("     watch potassium") +
           medsLine("     LISINOPRIL     ACE INHIBITOR") + medsLine("     check blood pressure") +
           medsLine("     METFORMIN") + medsLine("     with meals");
}

// The paths the two lists are loaded from. The missing-list test deletes them and expects each
// path in its report.
const char* const kIcdPath = "c:\\qmt\\ref\\ICD911.VKT";
const char* const kMedsPath = "c:\\qmt\\ref\\Meds";

class PickFixture : public ::testing::Test {
protected:
    // The lists are written before setfac and LoadRec, which must report Ready and Done. The room
    // and name set afterwards are what the caption tests expect to see.
    void SetUp() override {
        layStation(st);
        st.write(kIcdPath, icdList());
        st.write(kMedsPath, medsList());
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        s.setup.StationStr[1] = "12-15-26";
        s.RoomBed = "112-A";
        s.ResName = "Eleanor Whitfield";
    }
    // Replaces any earlier PickList, so a test can open the other list or reopen the same one with
    // the same window, and runs Load at once.
    PickList& open(const PickSettings& set) {
        pick = std::make_unique<PickList>(set, s, host, win);
        pick->Load();
        return *pick;
    }
    // The list caret on line n (1-based) of a list of lines of width w.
    void listCaret(int line1, int width) { win.list.setSelStart((line1 - 1) * width); }
    std::string slotText(int blockLine1, int col1, int width) const {
        return field(win.block.text().substr(std::size_t(blockLine1 - 1) * std::size_t(pick->settings().blockWidth + 2)),
                     col1, width);
    }
    // Overwrites characters in place rather than inserting, so the block keeps its length. The
    // code and placing tests depend on that length.
    void fill(int blockLine1, int col1, const std::string& text) {
        std::string b = win.block.text();
        b.replace(std::size_t(blockLine1 - 1) * std::size_t(pick->settings().blockWidth + 2) + std::size_t(col1 - 1),
                  text.size(), text);
        win.block.setText(b);
    }
    // Return as typed in the search box, with no shift.
    void enter() {
        int key = vbKeyReturn;
        pick->SearchKeyDown(key, 0);
    }
    int highlightedLine(int width) const { return win.list.SelStart() / width + 1; }

    // The station, record state, host and window are shared by every step of a test. The fixture
    // owns the PickList, which is replaced on each open.
    FixtureStation st;
    RecordState s;
    ScriptedRecordHost host;
    ScriptedPickWindow win;
    std::unique_ptr<PickList> pick;
};

TEST_F(PickFixture, OpeningTakesTheBlockAndHighlightsTheFirstEntryLine) {
    open(kIcd9Settings);
    EXPECT_EQ(win.caption, "112-A Eleanor Whitfield [10234]  Diagnosis List");
    EXPECT_EQ(win.hint, "Press Enter to Start Search.");
    EXPECT_EQ(win.block.text().size(), 7u * 82u);
    EXPECT_EQ(win.block.text().substr(0, 82), recordLine(host.editorText(), 42));
    EXPECT_EQ(win.list.text(), icdList());
    EXPECT_EQ(win.list.SelStart(), 0);
    EXPECT_EQ(win.list.SelLength(), 40);
    EXPECT_EQ(win.focus, "search");
    EXPECT_EQ(s.SearchPos, 1);

    open(kMedsSettings);
    EXPECT_EQ(win.caption, "112-A Eleanor Whitfield [10234]  Medications");
    ASSERT_EQ(win.block.text().size(), 6u * 39u);
    EXPECT_EQ(win.block.text().substr(0, 39), recordField(host.editorText(), 65, 43, 37) + "\r\n");
    EXPECT_EQ(highlightedLine(82), 5);  // not above the first medication line
    EXPECT_EQ(s.CurLine, 5);
}

// For each list, the file is deleted first. Opening must show exactly one box naming the path,
// after which neither Place nor PlaceInSlot may change the block or leave PickSlot set.
TEST_F(PickFixture, AMissingListIsReportedAndPlacesNothing) {
    for (const PickSettings* set : {&kIcd9Settings, &kMedsSettings}) {
        SCOPED_TRACE(set->windowName);
        (void)deleteFile(set == &kIcd9Settings ? kIcdPath : kMedsPath);
        host.boxes = ActingDialogs();
        open(*set);
        ASSERT_EQ(host.boxes.texts().size(), 1u);
        EXPECT_EQ(host.boxes.texts()[0], std::string(set == &kIcd9Settings ? kIcdPath : kMedsPath) +
                                             (set == &kIcd9Settings ? " Diagnosis List NOT FOUND."
                                                                    : " Medication List NOT FOUND."));
        const std::string before = win.block.text();
        pick->Place();
        pick->PlaceInSlot(3);
        EXPECT_EQ(win.block.text(), before);
        EXPECT_EQ(s.PickSlot, 0);
    }
}

// Enter in the search box, pressed once per expected line.
struct SearchCase {
    const char* name;
    int clickedLine;  // 0: no click in the list first
    const char* text;
    std::vector<int> lines;  // the highlighted line after each Enter
};

TEST_F(PickFixture, DiagnosisSearch) {
    const SearchCase cases[] = {
        {"first and next find", 0, "diab", {2, 3}},
        {"found only above the start: from the top again", 7, "salmon", {1}},
        {"nowhere: line 1", 4, "xyz", {1}},
        {"the empty text steps one line", 0, "", {1, 2, 3}},
        {"the next search passes over the next line's code", 0, "707", {5, 7}},
        {"a click then Enter searches from the clicked line", 3, "DIAB", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kIcd9Settings);
        // A click is simulated by moving the list caret and calling ListMouseUp, which must set
        // SearchPos to the 1-based offset where that line starts.
        if (c.clickedLine) {
            listCaret(c.clickedLine, 44);
            pick->ListMouseUp();
            EXPECT_EQ(s.SearchPos, (c.clickedLine - 1) * 44 + 1);
        }
        // After every Enter, the highlight must start at a line start and be 40 characters long,
        // focus must return to the search box, and the list must be visible.
        for (int line : c.lines) {
            win.search = c.text;
            enter();
            EXPECT_EQ(highlightedLine(44), line);
            EXPECT_EQ(win.list.SelStart(), (line - 1) * 44);
            EXPECT_EQ(win.list.SelLength(), 40);
            EXPECT_EQ(win.focus, "search");
            EXPECT_TRUE(win.listVisible);
        }
    }
    // Not found from a start near the top: no second search, SearchPos stays.
    open(kIcd9Settings);
    s.SearchPos = 5;
    win.search = "xyz";
    enter();
    EXPECT_EQ(s.SearchPos, 5);
    EXPECT_EQ(highlightedLine(44), 1);
}

TEST_F(PickFixture, MedicationSearch) {
    const SearchCase cases[] = {
        {"first and next find", 0, "in", {5, 9}},
        {"found only above the start: from the top again", 7, "aspirin", {5}},
        {"the empty text keeps line 1", 0, "", {1, 1, 1}},
        {"a click then Enter searches from the clicked line", 10, "in", {11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kMedsSettings);
        if (c.clickedLine) {
            listCaret(c.clickedLine, 82);
            pick->ListMouseUp();
            EXPECT_EQ(s.SearchPos, (c.clickedLine - 1) * 82 + 1);
        }
        for (int line : c.lines) {
            win.search = c.text;
            enter();
            EXPECT_EQ(highlightedLine(82), line);
            EXPECT_EQ(win.list.SelLength(), 40);
        }
    }
    // Nowhere: the caret stays where it was.
    open(kMedsSettings);
    listCaret(7, 82);
    pick->ListKeyUp();
    win.search = "warfarin";
    enter();
    EXPECT_EQ(highlightedLine(82), 7);
    EXPECT_EQ(win.focus, "search");
}

TEST_F(PickFixture, DiagnosisPlacing) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> filled;  // block line, column where a slot holds text
        int listLine;
        int slot;            // 0: the next blank one
        int expectLine, expectCol;  // where the number lands; 0: nothing placed
    };
    const Case cases[] = {
        {"the first blank slot", {}, 2, 0, 1, 2},
        {"after two filled slots", {{1, 16}, {2, 16}}, 2, 0, 3, 2},
        {"the left half first, then the right", {{1, 16}, {2, 16}, {3, 16}, {4, 16}, {5, 16}, {6, 16}, {7, 16}}, 4,
         0, 1, 43},
        {"a code without a description is no blank",
         {{1, 16}, {2, 16}, {3, 16}, {4, 16}, {5, 16}, {6, 16}, {7, 16}, {1, 48}}, 4, 0, 2, 43},
        {"a right description only in column 57 is no blank",
         {{1, 16}, {2, 16}, {3, 16}, {4, 16}, {5, 16}, {6, 16}, {7, 16}, {1, 57}}, 4, 0, 2, 43},
        {"a number alone is no blank", {{1, 2}}, 4, 0, 2, 2},
        {"a chosen slot is overwritten", {{3, 16}}, 5, 3, 3, 2},
        {"slot 14", {}, 8, 14, 7, 43},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kIcd9Settings);
        for (auto [line, col] : c.filled) fill(line, col, "X");
        listCaret(c.listLine, 44);
        win.search = "typed";
        if (c.slot) pick->PlaceInSlot(c.slot);
        else pick->Place();
        // Whether the number landed in a right half decides which columns are compared. Those
        // columns must hold the list line's code (column 1) and description (column 10), and the
        // number placed is the list line number padded to four.
        const bool right = c.expectCol == 43;
        EXPECT_EQ(slotText(c.expectLine, c.expectCol, 4), padCut(std::to_string(c.listLine), 4));
        EXPECT_EQ(slotText(c.expectLine, right ? 48 : 7, 8), field(icdList().substr(std::size_t(c.listLine - 1) * 44), 1, 8));
        EXPECT_EQ(slotText(c.expectLine, right ? 57 : 16, right ? 23 : 26),
                  field(icdList().substr(std::size_t(c.listLine - 1) * 44), 10, right ? 23 : 26));
        // After any placement, PickSlot is reset, the search box emptied, focus set back on the
        // search box, and the block length kept.
        EXPECT_EQ(s.PickSlot, 0);
        EXPECT_EQ(win.search, "");
        EXPECT_EQ(win.focus, "search");
        EXPECT_EQ(win.block.text().size(), 7u * 82u);
    }
}

TEST_F(PickFixture, AllDiagnosisSlotsFull) {
    open(kIcd9Settings);
    for (int line = 1; line <= 7; ++line) {
        fill(line, 16, "FULL");
        fill(line, 57, "FULL");
    }
    const std::string full = win.block.text();
    listCaret(4, 44);
    pick->Place();
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{"No More Diagnosis Blanks."});
    EXPECT_EQ(win.block.text(), full);
    int f3 = vbKeyF3;
    pick->SearchKeyDown(f3, 0);
    EXPECT_EQ(f3, 0);
    EXPECT_EQ(slotText(3, 7, 8), "401.9   ");
    EXPECT_EQ(slotText(3, 16, 26), padCut("HYPERTENSION", 26));
}

TEST_F(PickFixture, EntryNumbers) {
    EXPECT_EQ(entryNumber(kIcd9Settings, 7), "7   ");
    EXPECT_EQ(entryNumber(kIcd9Settings, 12345), "1234");
    const std::pair<int, const char*> meds[] = {{5, "1  "}, {6, "1  "}, {7, "2  "}, {8, "2  "}, {2005, "100"}};
    for (auto [line, number] : meds) EXPECT_EQ(entryNumber(kMedsSettings, line), number) << line;
}

TEST_F(PickFixture, MedicationPlacing) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> filled;
        int listLine, slot;
        int expectLine, expectCol;  // block line and column of the number; 0: nothing placed
        const char* number;
    };
    const Case cases[] = {
        {"line 5 into the first blank slot", {}, 5, 0, 1, 1, "1  "},
        {"a note line gives its entry's number", {{1, 5}}, 6, 0, 2, 1, "1  "},
        {"lines 7 and 8 give 2", {}, 8, 0, 1, 1, "2  "},
        {"the right part after the left", {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}, 7, 0, 1, 20, "2  "},
        {"a right name only in column 24 is no blank", {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {1, 24}},
         9, 0, 2, 20, "3  "},
        {"F7 chooses slot 7", {}, 11, 7, 1, 20, "4  "},
        {"a heading line places nothing", {}, 3, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(kMedsSettings);
        host.boxes = ActingDialogs();
        for (auto [line, col] : c.filled) fill(line, col, "X");
        const std::string before = win.block.text();
        listCaret(c.listLine, 82);
        if (c.slot) {
            // The F-key codes are consecutive, so slot n is pressed as F1 plus n - 1.
            int key = vbKeyF1 + c.slot - 1;
            pick->SearchKeyDown(key, 0);
        } else {
            pick->Place();
        }
        if (c.expectLine == 0) {
            EXPECT_EQ(win.block.text(), before);
            EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{"Place Cursor on a Medication Line First."});
            continue;
        }
        EXPECT_EQ(slotText(c.expectLine, c.expectCol, 3), c.number);
        EXPECT_EQ(slotText(c.expectLine, c.expectCol + 4, 14),
                  field(medsList().substr(std::size_t(c.listLine - 1) * 82), 6, 14));
        EXPECT_TRUE(host.boxes.texts().empty());
    }
}

TEST_F(PickFixture, ClearingASlot) {
    struct Case {
        const PickSettings* set;
        int col;  // block caret column on block line 2
        const char* answer;
        bool quick;
        int cleared;  // 0 none, 1 left, 2 right
    };
    const Case cases[] = {
        {&kIcd9Settings, 43, "Yes", false, 1},   {&kIcd9Settings, 44, "Yes", false, 0},
        {&kIcd9Settings, 45, "Yes", false, 2},   {&kIcd9Settings, 16, "No", false, 0},
        {&kIcd9Settings, 60, "Cancel", false, 0}, {&kIcd9Settings, 60, "", true, 2},
        {&kMedsSettings, 20, "Yes", false, 1},   {&kMedsSettings, 21, "Yes", false, 1},
        {&kMedsSettings, 22, "Yes", false, 2},   {&kMedsSettings, 3, "No", false, 0},
        {&kMedsSettings, 3, "", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.set->windowName) + " column " + std::to_string(c.col) + " " + c.answer);
        open(*c.set);
        host.boxes = ActingDialogs();
        const bool icd = c.set == &kIcd9Settings;
        for (int line = 1; line <= 3; ++line) {
            for (int col : icd ? std::vector<int>{2, 7, 16, 43, 48, 57} : std::vector<int>{1, 5, 20, 24}) fill(line, col, "Z");
        }
        const std::string before = win.block.text();
        const int bll = c.set->blockWidth + 2;
        win.block.setSelStart(bll + c.col - 1);
        s.LoadState = 7;
        if (c.quick) {
            pick->QuickDelete();
            EXPECT_TRUE(host.boxes.shown().empty());
        } else {
            host.boxes.addAnswer(c.answer);
            pick->DeleteSlot();
            ASSERT_EQ(host.boxes.shown().size(), 1u);
            EXPECT_EQ(host.boxes.shown()[0].kind, BoxKind::YesNoCancel);
            EXPECT_EQ(host.boxes.shown()[0].text, icd ? " Delete Dx where Cursor Is ?" : " Delete Med where Cursor Is ?");
            EXPECT_EQ(host.boxes.shown()[0].title, icd ? " Delete Dx (Right Click for Quick Delete)"
                                                       : " Delete Medication (Right Click for Quick Delete)");
        }
        const std::string after = win.block.text();
        EXPECT_EQ(after.size(), before.size());
        // The left slot's columns and the right slot's.
        const auto left = [&](const std::string& b) { return b.substr(std::size_t(bll + (icd ? 1 : 0)), icd ? 40u : 18u); };
        const auto right = [&](const std::string& b) { return b.substr(std::size_t(bll + (icd ? 42 : 19)), icd ? 37u : 18u); };
        const std::string leftBefore = left(before), leftAfter = left(after);
        const std::string rightBefore = right(before), rightAfter = right(after);
        EXPECT_EQ(trimRight(leftAfter).empty(), c.cleared == 1) << leftAfter;
        EXPECT_EQ(trimRight(rightAfter).empty(), c.cleared == 2) << rightAfter;
        if (c.cleared != 1) {
            EXPECT_EQ(leftAfter, leftBefore);
        }
        if (c.cleared != 2) {
            EXPECT_EQ(rightAfter, rightBefore);
        }
        // Lines 1 and 3 are never touched.
        EXPECT_EQ(after.substr(0, std::size_t(bll)), before.substr(0, std::size_t(bll)));
        EXPECT_EQ(after.substr(std::size_t(2 * bll)), before.substr(std::size_t(2 * bll)));
        // LoadState is set to 7 before the action. It must become 0 after a clear, a quick delete,
        // or a Yes answer, even a Yes that cleared nothing, and stay 7 after No or Cancel.
        EXPECT_EQ(s.LoadState, c.cleared || std::string(c.answer) == "Yes" || c.quick ? 0 : 7);
    }
}

// ---- closing ----

TEST_F(PickFixture, ClosingSplicesTheBlockIntoTheEditorAsItIsNow) {
    open(kIcd9Settings);
    listCaret(2, 44);
    pick->Place();
    // Meanwhile the main window's editor changes, in and outside the block.
    host.model.setText(withField(withField(host.editorText(), 30, 11, "typed meanwhile"), 44, 60, "ALSO"));
    const std::string expected = withField(withField(withField(withField(host.editorText(), 42, 2, "2   "), 42, 7, "250.00  "), 42, 16,
                                                     padCut("DIABETES MELLITUS TYPE II", 26)),
                                           44, 60, "    ");
    s.Dirty = 0;
    pick->Close();
    EXPECT_EQ(host.editorText(), expected);
    EXPECT_FALSE(win.visible);
    EXPECT_EQ(host.selStart(), 3363);
    EXPECT_EQ(host.model.SelLength(), 1);
    EXPECT_EQ(s.LoadState, kCaretPlaced);
    EXPECT_EQ(s.Dirty, 0);  // the opening button marked the record
    EXPECT_FALSE(host.model.frozen());
    EXPECT_TRUE(s.PickBlock.empty());
}

TEST_F(PickFixture, MedicationClosingWritesItsColumnsAndTheDateEveryTime) {
    host.model.setText(withField(host.editorText(), 65, 2, "left of the block"));
    open(kMedsSettings);
    const std::string before = host.editorText();
    pick->Close();
    EXPECT_EQ(host.editorText(), withField(before, 36, 65, "12-15-26"));
    EXPECT_EQ(host.selStart(), 5249);
    EXPECT_EQ(s.LoadState, kCaretPlaced);

    // Both lists open at once: each closing writes only its own block.
    PickList icd(kIcd9Settings, s, host, win);
    ScriptedPickWindow medsWin;
    PickList meds(kMedsSettings, s, host, medsWin);
    icd.Load();
    meds.Load();
    win.list.setSelStart(3 * 44);
    icd.Place();
    medsWin.list.setSelStart(8 * 82);
    meds.Place();
    icd.Close();
    meds.Close();
    EXPECT_EQ(recordField(host.editorText(), 42, 7, 8), "401.9   ");
    EXPECT_EQ(recordField(host.editorText(), 65, 43, 18), "3   LISINOPRIL    ");
    EXPECT_EQ(recordField(host.editorText(), 65, 2, 17), "left of the block");
}

// In all three cases Close must leave the editor unchanged, show only the listed boxes, and still
// set the caret and LoadState. At the end of each case the record file, resident and read-only
// flag are restored so the next case starts from the standard record.
TEST_F(PickFixture, ClosingWritesNothingWhereTheBlockIsNotTheEditorsToTake) {
    struct Case {
        const char* name;
        bool recordMissing;
        std::function<void(RecordState&)> whileOpen;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"no record file at opening", true, {}, {}},
        {"another resident open now", false,
         [](RecordState& s) {
             s.setup.ResId = "10236";
             s.RecFile = recordPath("10236");
         },
         {kAnotherResident}},
        {"opened for reading and printing only", false, [](RecordState& s) { s.ReadOnly = true; }, {}},
    };
    const std::string recFile = s.RecFile;
    for (const PickSettings* set : {&kIcd9Settings, &kMedsSettings}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(set->windowName) + ": " + c.name);
            if (c.recordMissing) (void)deleteFile(recordPath());
            open(*set);
            host.boxes = ActingDialogs();
            listCaret(set == &kIcd9Settings ? 2 : 5, set->listLine);
            pick->PlaceInSlot(1);
            if (c.whileOpen) c.whileOpen(s);
            const std::string before = host.editorText();
            pick->Close();
            EXPECT_EQ(host.editorText(), before);
            EXPECT_EQ(host.boxes.texts(), c.boxes);
            EXPECT_EQ(host.selStart(), set->closingCaret);
            EXPECT_EQ(s.LoadState, kCaretPlaced);
            st.write(recordPath(), standardRecord());
            s.setup.ResId = "10234";
            s.RecFile = recFile;
            s.ReadOnly = false;
        }
    }
}

// ---- keys and typing ----

TEST_F(PickFixture, ListKeys) {
    open(kIcd9Settings);
    struct Step {
        int key, shift;
        int caretAfterKeyDown;  // -1: not looked at
        int lineAfterKeyUp;
    };
    const Step steps[] = {
        {vbKeyReturn, 0, 44, 2},        {vbKeyDown, 0, 88, 3},       {vbKeyTab, 0, 88 + 22, 3},
        {vbKeyTab, vbShiftMask, 66, 2}, {vbKeyBack, 0, 41, 1},       {vbKeyDelete, 0, 0, 1},
    };
    for (const auto& st : steps) {
        int key = st.key;
        pick->ListKeyDown(key, st.shift);
        EXPECT_EQ(key, 0) << st.key;
        if (st.caretAfterKeyDown >= 0) {
            EXPECT_EQ(win.list.SelStart(), st.caretAfterKeyDown) << st.key;
        }
        pick->ListKeyUp();
        EXPECT_EQ(highlightedLine(44), st.lineAfterKeyUp) << st.key;
        EXPECT_EQ(win.list.SelStart() % 44, 0);
        EXPECT_EQ(s.CurLine, st.lineAfterKeyUp);
    }
    // Enter on the last line stays there.
    listCaret(8, 44);
    int key = vbKeyReturn;
    pick->ListKeyDown(key, 0);
    EXPECT_EQ(highlightedLine(44), 8);
    // Esc closes.
    key = vbKeyEscape;
    pick->ListKeyDown(key, 0);
    EXPECT_FALSE(win.visible);
    EXPECT_FALSE(pick->isOpen());
}

// KeyPress overwrites the character under the caret and moves the caret one past it. On a CR or
// LF, it writes the first character of the next line, offset 82. Enter (13), the code 200 and the
// caret on the last line end change nothing. Every press is consumed and clears SimKey, which is
// set to 9 beforehand.
TEST_F(PickFixture, OvertypeNeverChangesTheLength) {
    open(kIcd9Settings);
    struct Case {
        int caret;
        int ch;
        int changedAt;  // -1: nothing changes
    };
    const Case cases[] = {
        {1, 'Q', 1},    // on a character
        {80, 'Q', 82},  // on the CR: the next line's first character
        {81, 'Q', 82},  // on the LF
        {5, 13, -1},    // Enter is no character
        {5, 200, -1},
        {7 * 82 - 2, 'Q', -1},  // the last line end: nothing after it
    };
    for (const auto& c : cases) {
        const std::string before = win.block.text();
        win.block.setSelStart(c.caret);
        int ascii = c.ch;
        s.SimKey = 9;
        pick->KeyPress(win.block, ascii);
        EXPECT_EQ(ascii, 0);
        EXPECT_EQ(s.SimKey, 0);
        const std::string after = win.block.text();
        ASSERT_EQ(after.size(), before.size());
        if (c.changedAt < 0) {
            EXPECT_EQ(after, before) << c.caret;
        } else {
            EXPECT_EQ(after[std::size_t(c.changedAt)], char(c.ch)) << c.caret;
            EXPECT_EQ(win.block.SelStart(), c.changedAt + 1);
        }
        // The block is restored after each case, so every caret position is tried on the same
        // text.
        win.block.setText(before);
    }
}

TEST_F(PickFixture, BlockKeysAndItsCaretOnFocus) {
    open(kIcd9Settings);
    fill(1, 16, "TAKEN");
    fill(2, 20, "X");
    win.block.setSelStart(0);
    pick->BlockGotFocus();
    EXPECT_EQ(win.block.SelStart(), 2 * 82 + 15);  // column 16 of the first line blank there
    for (int line = 1; line <= 6; ++line) fill(line, 16, "TAKEN");
    pick->BlockGotFocus();
    EXPECT_EQ(win.block.SelStart(), 5 * 82 + 1);  // none: column 2 of block line 6

    // Return moves to the start of the next block line with a one-character selection. Esc returns
    // focus to the search box without closing the list.
    int key = vbKeyReturn;
    win.block.setSelStart(10);
    pick->BlockKeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(win.block.SelStart(), 82);
    EXPECT_EQ(win.block.SelLength(), 1);
    key = vbKeyEscape;
    pick->BlockKeyDown(key, 0);
    EXPECT_EQ(win.focus, "search");
    EXPECT_TRUE(pick->isOpen());

    // The caret rests on characters only.
    win.block.setSelStart(80);  // the CR of line 1
    pick->BlockKeyUp(vbKeyRight);
    EXPECT_EQ(win.block.SelStart(), 82);
    win.block.setSelStart(80);
    pick->BlockMouseUp();
    EXPECT_EQ(win.block.SelStart(), 79);

    // Meds: Enter steps one 39-character line.
    open(kMedsSettings);
    // In the 39-character medication block, Down moves the caret from offset 0 to 39, the start of
    // the next line.
    key = vbKeyDown;
    pick->BlockKeyDown(key, 0);
    EXPECT_EQ(win.block.SelStart(), 39);
}

}  // namespace
}  // namespace ltc::record
