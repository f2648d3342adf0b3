// The smart file editor: which file "&Load" takes, the missing file, line
// insert and delete on full and short files (the file's length kept), the
// grid's own keys, and the writes: only a changed text is written, a load
// saves a changed text first, and a close during an upload leaves the run its
// keywords.
#include <gtest/gtest.h>

#include "UploadFixtures.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {
namespace {

using namespace test;

// Zero-based offset of a 1-based line and column, with lines of kSmartLine characters. The 46
// blanks plus CR LF of a short file's empty entry show a line is 48 long, so ofs(4, 2) is 145.
int ofs(int line, int col) { return kSmartLine * (line - 1) + col - 1; }

// Entry n of the list names its own number, so a moved line shows where it
// came from.
std::string numberedSmart(int lines = kSmartTemplateLine) {
    std::vector<std::string> e;
    // Each entry's keyword carries the loop's n, so a moved line shows which entry it was. The
    // entries stop before kSmartTemplateLine, so the template keeps its own line.
    for (int n = kSmartFirstEntry; n < kSmartTemplateLine; ++n)
        e.push_back(smartEntry("KEY" + std::to_string(n), "ENTREE", "BLS", "48", "50"));
    return smartText(e, lines);
}

// A whole line, line end included.
std::string lineOf(const std::string& text, int n) { return text.substr(std::size_t(ofs(n, 1)), kSmartLine); }

struct SmartRig : UploadRig {
    void key(int code, int shift = 0) {
        int k = code;
        smartEditor.KeyDown(k, shift);
        int a = (code == vbKeyBack || code == vbKeyTab || code == vbKeyReturn || code == vbKeyEscape) ? code : 0;
        // Unlike the index rig, a key whose code KeyDown zeroes gets no KeyPress. Otherwise Back,
        // Tab, Return and Escape also reach KeyPress.
        if (k != 0 && a) smartEditor.KeyPress(a);
    }
    void type(char c) {
        // The cast through unsigned char keeps codes above 127 positive.
        int a = static_cast<unsigned char>(c);
        smartEditor.KeyPress(a);
    }
    // Smart file 1 is written, and Text9 names which file LoadSm takes. The test stops if that
    // load fails.
    void load(const std::string& text, const std::string& text9 = "1") {
        fs().write(kSmart1, text);
        st.Boxes.Form5.Text9 = text9;
        ASSERT_TRUE(smartEditor.LoadSm());
    }
    const std::string& grid() const { return smartWindow.model.text(); }
};

TEST(SmartFileLoad, TheFileTheBoxNames) {
    struct Case { const char* text9; int loaded; const char* boxAfter; };
    // "3" and "5" load their own file. "0", "6", "x" and "" fall back to file 1, and the box is
    // rewritten to "1".
    const Case kCases[] = {
        {"3", 3, "3"}, {"5", 5, "5"}, {"0", 1, "1"}, {"6", 1, "1"}, {"x", 1, "1"}, {"", 1, "1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text9);
        SmartRig r;
        // All five files exist, each with a keyword naming its number, so the loaded text shows
        // which file was read.
        for (int n = 1; n <= 5; ++n)
            r.fs().write(kMenuSlot + "\\smart" + std::to_string(n), smartText({smartEntry("FILE" + std::to_string(n))}));
        r.st.Boxes.Form5.Text9 = c.text9;
        ASSERT_TRUE(r.smartEditor.LoadSm());
        EXPECT_EQ(r.st.Boxes.Form5.Text9, c.boxAfter);
        EXPECT_EQ(r.smart.SmartPath, kMenuSlot + "\\smart" + std::to_string(c.loaded));
        EXPECT_NE(r.smart.SmartText.find("FILE" + std::to_string(c.loaded)), std::string::npos);
        EXPECT_EQ(r.smartWindow.caption, "Smart File (" + r.smart.SmartPath + ") for Analyzing Uploaded File");
        EXPECT_EQ(r.smartWindow.model.SelStart(), 145);
        EXPECT_EQ(r.smart.SmartTemplate, lineOf(r.smart.SmartText, 525));
    }
}

TEST(SmartFileLoad, AMissingFileLeavesWhatWasLoaded) {
    SmartRig r;
    // smart2 does not exist. One box names it, and the text, path and grid stay those of smart1.
    r.load(smartText({smartEntry("EGGS", "EGGS", "B", "11", "15")}));
    const std::string before = r.smart.SmartText;
    r.st.Boxes.Form5.Text9 = "2";
    EXPECT_FALSE(r.smartEditor.LoadSm());
    EXPECT_EQ(r.host.dlg.texts(), std::vector<std::string>{"c:\\qmt\\menu\\smart2 Smart File NOT FOUND."});
    EXPECT_EQ(r.smart.SmartText, before);
    EXPECT_EQ(r.smart.SmartPath, kSmart1);
    EXPECT_EQ(r.grid(), before);
}

TEST(SmartFileLines, InsertAndDeleteKeepTheLength) {
    struct Case {
        const char* what;
        int lines;       // of the file
        bool insert;
        int caretLine;
        // line -> the line of the original it holds afterwards (0: the
        // empty entry); lines not named keep their own
        std::vector<std::pair<int, int>> moved;
        int caretAfter;  // offset
    };
    std::vector<std::pair<int, int>> insertAt10, deleteAt4, shortInsert, shortDelete, headingInsert;
    insertAt10.push_back({10, 0});
    for (int k = 11; k <= 524; ++k) insertAt10.push_back({k, k - 1});
    for (int k = 4; k <= 523; ++k) deleteAt4.push_back({k, k + 1});
    deleteAt4.push_back({524, 525});
    shortInsert.push_back({10, 0});
    for (int k = 11; k <= 100; ++k) shortInsert.push_back({k, k - 1});
    for (int k = 10; k <= 99; ++k) shortDelete.push_back({k, k + 1});
    shortDelete.push_back({100, 0});
    headingInsert.push_back({2, 0});
    for (int k = 3; k <= 524; ++k) headingInsert.push_back({k, k - 1});
    const std::vector<Case> kCases = {
        {"insert on line 10 of a full list", 525, true, 10, insertAt10, ofs(10, 5)},
        {"insert on line 525 moves nothing", 525, true, 525, {{525, 525}}, ofs(525, 5)},
        // The grid holds lines 1-525 of a longer file: the caret past them
        // stands at the text's end.
        {"insert past line 525 does nothing", 530, true, 527, {}, 525 * kSmartLine},
        {"insert in the heading shifts it into the entries", 525, true, 2, headingInsert, ofs(2, 5)},
        {"delete on line 4 leaves two templates", 525, false, 4, deleteAt4, ofs(4, 2)},
        {"insert in a short file drops its last line", 100, true, 10, shortInsert, ofs(10, 5)},
        {"delete in a short file empties its last line", 100, false, 10, shortDelete, ofs(10, 2)},
        {"delete past the end of a short file does nothing", 100, false, 101, {}, ofs(101, 1)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        SmartRig r;
        const std::string file = numberedSmart(c.lines);
        r.load(file);
        const std::string original = file.substr(0, std::size_t(525 * kSmartLine));
        // The empty entry is the template on a full file and 46 blanks with CR LF on a short one.
        const std::string empty = c.lines >= 525 ? lineOf(original, 525) : std::string(46, ' ') + "\r\n";
        // The caret starts at column 5. Insert leaves it there, and delete moves it to column 2.
        r.smartWindow.model.setSelStart(ofs(c.caretLine, 5));
        // Command2_Click inserts a line at the caret and Command3_Click deletes one.
        if (c.insert) r.smartEditor.Command2_Click();
        else r.smartEditor.Command3_Click();

        std::string want = original;
        // A from of 0 puts the empty entry on that line. Lines not listed keep their own text.
        for (auto [line, from] : c.moved)
            want.replace(std::size_t(ofs(line, 1)), kSmartLine, from ? lineOf(original, from) : empty);
        // Neither insert nor delete changes the text's length.
        ASSERT_EQ(r.grid().size(), original.size());
        EXPECT_EQ(r.grid(), want);
        EXPECT_EQ(r.smart.SmartText, want);
        EXPECT_EQ(r.smartWindow.model.SelStart(), c.caretAfter);
    }
}

TEST(SmartFileLines, TheTemplateSurvivesASaveAndLoad) {
    SmartRig r;
    const std::string original = numberedSmart();
    r.load(original);
    r.smartWindow.model.setSelStart(ofs(10, 2));
    r.smartEditor.Command2_Click();
    ASSERT_TRUE(r.smartEditor.Command1_Click());
    ASSERT_TRUE(r.smartEditor.LoadSm());
    EXPECT_EQ(r.smart.SmartTemplate, lineOf(original, 525));
    EXPECT_EQ(lineOf(r.fs().read(kSmart1), 11), lineOf(original, 10));
}

TEST(SmartFileKeys, TheGridsOwnKeys) {
    const std::string original = numberedSmart();
    struct Case {
        // The keyword field is columns 2-23. 'B' passes over the separator at column 24 to column
        // 25, and Tab from column 3 reaches 25. Field delete at column 3 pulls columns 4-23 left
        // and blanks column 23.
        const char* what;
        int caret;
        std::function<void(SmartRig&)> keys;
        std::vector<Edit> edits;
        int caretAfter;
    };
    const std::string line10 = lineOf(original, 10);
    // Lines 10-12 after a delete or an insert on line 10.
    const std::vector<Edit> deleted10 = {{ofs(10, 1), lineOf(original, 11)}, {ofs(11, 1), lineOf(original, 12)},
                                         {ofs(12, 1), lineOf(original, 13)}};
    const std::vector<Edit> inserted10 = {{ofs(10, 1), lineOf(original, 525)}, {ofs(11, 1), line10},
                                          {ofs(12, 1), lineOf(original, 11)}};
    const std::vector<Case> kCases = {
        {"typing over an open column", ofs(10, 2), [](SmartRig& r) { r.type('Z'); }, {{ofs(10, 2), "Z"}}, ofs(10, 3)},
        {"the separator is passed over", ofs(10, 23), [](SmartRig& r) { r.type('A'); r.type('B'); },
         {{ofs(10, 23), "A"}, {ofs(10, 25), "B"}}, ofs(10, 26)},
        {"lines 1-4 take any column", ofs(1, 1), [](SmartRig& r) { r.type('Q'); }, {{ofs(1, 1), "Q"}}, ofs(1, 2)},
        {"Tab to the next field", ofs(10, 3), [](SmartRig& r) { r.key(vbKeyTab); }, {}, ofs(10, 25)},
        {"Enter to column 2 below", ofs(10, 30), [](SmartRig& r) { r.key(vbKeyReturn); }, {}, ofs(11, 2)},
        {"field delete pulls the keyword left", ofs(10, 3), [](SmartRig& r) { r.key(vbKeyDelete); },
         {{ofs(10, 3), line10.substr(3, 20) + " "}}, ofs(10, 3)},
        {"field delete at the keyword's first position", ofs(10, 2), [](SmartRig& r) { r.key(vbKeyDelete); }, {},
         ofs(10, 2)},
        {"Shift+Delete is swallowed", ofs(10, 2), [](SmartRig& r) { r.key(vbKeyDelete, vbShiftMask); }, {},
         ofs(10, 2)},
        {"Shift+Insert is swallowed", ofs(10, 2), [](SmartRig& r) { r.key(vbKeyInsert, vbShiftMask); }, {},
         ofs(10, 2)},
        {"Esc does nothing", ofs(10, 2), [](SmartRig& r) { r.key(vbKeyEscape); }, {}, ofs(10, 2)},
        {"Ctrl+D deletes the line at once", ofs(10, 9), [](SmartRig& r) { r.key(vbKeyD, vbCtrlMask); },
         deleted10, ofs(10, 2)},
        {"Ctrl+Delete deletes the line", ofs(10, 9), [](SmartRig& r) { r.key(vbKeyDelete, vbCtrlMask); },
         deleted10, ofs(10, 2)},
        {"Ctrl+I inserts a line", ofs(10, 9), [](SmartRig& r) { r.key(vbKeyI, vbCtrlMask); }, inserted10, ofs(10, 9)},
        {"Ctrl+Insert inserts a line", ofs(10, 9), [](SmartRig& r) { r.key(vbKeyInsert, vbCtrlMask); }, inserted10,
         ofs(10, 9)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        SmartRig r;
        r.load(original);
        r.smartWindow.model.setSelStart(c.caret);
        c.keys(r);
        const std::string got = r.grid();
        EXPECT_EQ(got.substr(0, 12 * kSmartLine), withEdits(original, c.edits).substr(0, 12 * kSmartLine));
        EXPECT_EQ(got.size(), original.size());
        EXPECT_EQ(r.smart.SmartText, got);  // the keywords the upload reads follow the grid
        EXPECT_EQ(r.smartWindow.model.SelStart(), c.caretAfter);
    }
}

// InsMode belongs to the shared MenuState, so Insert in the smart grid sets the main window's
// mode. It also writes INSERT into the caption from its second character.
TEST(SmartFileKeys, InsertTogglesTheSharedInsertMode) {
    SmartRig r;
    r.load(numberedSmart());
    r.st.Caption = " Menu for Menu Day:1   Set:1";
    r.key(vbKeyInsert);
    EXPECT_EQ(r.st.InsMode, 1);
    EXPECT_EQ(r.st.Caption.substr(1, 6), "INSERT");
}

TEST(SmartFileSave, OnlyAChangedTextIsWritten) {
    SmartRig r;
    const std::string original = numberedSmart();
    r.load(original);
    // Another station saves the file meanwhile; a close of an unchanged
    // grid leaves its save alone.
    const std::string theirs = smartText({smartEntry("THEIRS")});
    r.fs().write(kSmart1, theirs);
    // The grid is unchanged, so the close does not write over the other station's save.
    ASSERT_TRUE(r.smartEditor.Command1_Click());
    EXPECT_EQ(r.fs().read(kSmart1), theirs);
    EXPECT_EQ(r.smart.SmartText, "");  // no upload runs: the keywords go with the close

    r.load(original);
    r.smartWindow.model.setSelStart(ofs(10, 2));
    // One typed character counts as a change, so this close writes the whole grid.
    r.type('Z');
    ASSERT_TRUE(r.smartEditor.Command1_Click());
    EXPECT_EQ(r.fs().read(kSmart1), withEdits(original, {{ofs(10, 2), "Z"}}));
}

TEST(SmartFileSave, ALoadSavesAChangedTextFirst) {
    SmartRig r;
    const std::string original = numberedSmart();
    r.load(original);
    r.fs().write(kMenuSlot + "\\smart2", smartText({smartEntry("SECOND")}));
    r.smartWindow.model.setSelStart(ofs(10, 2));
    r.type('Z');
    r.st.Boxes.Form5.Text9 = "2";
    // The load of smart2 first writes the typed Z into smart1, then switches path.
    ASSERT_TRUE(r.smartEditor.LoadSm());
    EXPECT_EQ(r.fs().read(kSmart1), withEdits(original, {{ofs(10, 2), "Z"}}));
    EXPECT_EQ(r.smart.SmartPath, kMenuSlot + "\\smart2");
}

TEST(SmartFileSave, ACloseDuringAnUploadLeavesItTheKeywords) {
    SmartRig r;
    r.load(numberedSmart());
    r.smartWindow.model.setSelStart(ofs(10, 2));
    r.type('Z');
    const std::string atClose = r.grid();
    // With a run under way, the close keeps SmartText as the grid stood. A close with no run
    // empties it.
    r.smart.runUnderWay = true;
    ASSERT_TRUE(r.smartEditor.Command1_Click());
    EXPECT_EQ(r.smart.SmartText, atClose);
}

}  // namespace
}  // namespace ltc::menu
