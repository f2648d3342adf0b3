// The skin section's one-key entries: coded entries with their stage alerts,
// the protein factor raised on Enter, and copies of the lines above the caret.
#include "record/entries/Skin.h"

#include <gtest/gtest.h>

#include "EntryStation.h"
#include "SizeFixture.h"

namespace ltc::record {
namespace {

using namespace test;

// Ctrl and Alt together with a digit key enter a skin code.
constexpr int kCtrlAlt = vbCtrlMask | vbAltMask;

// Station string 1 is the working date and string 5 the skin entry date. Left empty, string 5 lets
// the working date stamp new entries, and PutSkc then copies that date into it.
SetupOptions workingDate(const std::string& date, const std::string& skinDate = "") {
    SetupOptions o;
    o.stationStr[1] = date;
    o.stationStr[5] = skinDate;
    return o;
}

class SkinEntry : public EntryStation {
protected:
    // Expects KeyDown to clear the key code for every key these tests press.
    void key(int code, int shift) {
        int k = code, sh = shift;
        KeyDown(s, host, k, sh);
        EXPECT_EQ(k, 0);
    }
    // Sets the selection and CurLine to the same line so the two never disagree.
    void caretOn(int line1, int col1) {
        host.setSelStart(int(recordOffset(line1, col1)));
        host.setSelLength(1);
        s.CurLine = line1;
    }
};

// ---- PutSkc ----

struct CodeCase {
    int code;
    std::string stage, mark, description, alert;
};

// Codes 0-3 keep their digit as the stage; only 0 leaves the mark blank and only 3 raises an
// alert. Codes 5-7 store stage X and a fixed description.
const CodeCase kCodeCases[] = {
    {0, "0", " ", std::string(26, ' '), "      "},
    {1, "1", "x", std::string(26, ' '), "      "},
    {3, "3", "x", std::string(26, ' '), "3     "},
    {5, "X", "x", "Surgical Incision         ", "      "},
    {6, "X", "x", "Stasis Ulcer              ", "      "},
    {7, "X", "x", "Skin Tear                 ", "      "},
};

TEST_F(SkinEntry, EachCodeFillsTheFirstFreeLine) {
    for (const CodeCase& c : kCodeCases) {
        SCOPED_TRACE(c.code);
        // State and boxes are reset each pass so one code's result cannot carry into the next.
        s = RecordState{};
        host.boxes = ActingDialogs{};
        // Lines 266-268 hold entries; 269 is the first free one.
        open(recordText({{266, {2, "01-02-02"}}, {266, {11, "healed heel"}}, {267, {11, "sacrum"}}, {268, {11, "hip"}}}),
             true, workingDate("05-06-02"));
        caretOn(100, 11);
        key(vbKey0 + c.code, kCtrlAlt);
        EXPECT_EQ(fieldOf(269, 2, 8), "05-06-02");
        EXPECT_EQ(fieldOf(269, 11, 1), c.mark);
        EXPECT_EQ(fieldOf(269, 25, 1), c.stage);
        EXPECT_EQ(fieldOf(269, 54, 26), c.description);
        EXPECT_EQ(fieldOf(4, 65, 6), c.alert);
        EXPECT_EQ(alertsOnDisk(), c.alert) << "a stage alert lasts past the save";
        EXPECT_EQ(alertsInRoster(), c.alert);
        EXPECT_EQ(s.setup.StationStr[5], "05-06-02") << "the working date stands for the skin date from now on";
        EXPECT_EQ(host.selStart(), recordOffset(269, 13));
        EXPECT_EQ(s.SkcCode, 0);
        EXPECT_EQ(s.Dirty, 1);
        EXPECT_TRUE(host.boxes.shown().empty());
        EXPECT_EQ(fieldOf(270, 1, 80), recordField(templateText(), 270, 1, 80));
    }
}

TEST_F(SkinEntry, TheSkinEntryDateWinsOverTheWorkingDate) {
    open(recordText({}), true, workingDate("05-06-02", "04-30-02"));
    s.SkcCode = 2;
    // Sets SkcCode and calls PutSkc directly, with no key.
    s.entry.PutSkc(s, host);  // as the completion test calls it
    EXPECT_EQ(fieldOf(266, 2, 8), "04-30-02");
    EXPECT_EQ(fieldOf(266, 25, 1), "2");
    EXPECT_EQ(fieldOf(4, 65, 6), "2     ");
}

TEST_F(SkinEntry, AFullSectionWritesNothing) {
    Placements p;
    for (int n = 266; n <= 330; ++n) p.insert({n, {11, "entry " + std::to_string(n)}});
    p.insert({331, {3, std::string(1, char(196))}});  // the section's bottom border
    const std::string record = recordText(p);
    open(record, true, workingDate("05-06-02"));
    caretOn(100, 11);
    key(vbKey0 + 3, kCtrlAlt);
    EXPECT_EQ(text(), record);
    ASSERT_EQ(host.boxes.texts().size(), 1u);
    EXPECT_EQ(host.boxes.texts()[0], " Bedfolio Section is Full.  Delete Some Lines from the Top.");
    EXPECT_EQ(alertsOnDisk(), "      ");
    // The caret goes to column 13 of the section's first line even though nothing was written.
    EXPECT_EQ(host.selStart(), recordOffset(266, 13));
}

// ---- PutSkin ----

// The woman of the requirements: 80 years, 65 inches, 150 lb, IBW 112-138.
Placements woman(const std::string& protein) {
    Placements p = resident("F", "80", "65", "150");
    p += IbwLine{.low = "112", .high = "138"};
    return with(with(with(with(p, 16, 50, "1.2"), 17, 50, "1.0"), 18, 50, protein), 18, 8, "30");
}

struct SkinCase {
    const char* name;
    std::string stage, protein, date;
    std::string wantFactor, wantProtein, wantDate;
};

// Stage 2 lifts a factor below 1.0 to 1.0 (0.95 included) and stage 3 lifts one below 1.2 to 1.2;
// neither lowers a factor. The factor is rewritten left-aligned without trailing zeros, and a date
// that cannot exist is blanked.
const SkinCase kSkinCases[] = {
    {"stage 2 raises 0.8 to 1.0", "2", "0.8", "05-06-02", "1   ", "56.81", "05-06-02"},
    {"stage 3 raises 1.0 to 1.2", "3", "1.0", "05-06-02", "1.2 ", "68.18", "05-06-02"},
    {"stage 3 leaves 1.2", "3", "1.2", "05-06-02", "1.2 ", "68.18", "05-06-02"},
    {"stage 2 leaves a higher factor", "2", "1.5", "05-06-02", "1.5 ", "85.22", "05-06-02"},
    {"a stage X raises nothing", "X", "0.8", "05-06-02", ".8  ", "45.45", "05-06-02"},
    {"a colon before the factor", "3", ":1.5", "05-06-02", "1.5 ", "85.22", "05-06-02"},
    {"two decimals read whole", "2", "0.95", "05-06-02", "1   ", "56.81", "05-06-02"},
    {"an impossible date is emptied", "1", "1.0", "02-30-02", "1   ", "56.81", "  -  -  "},
};

TEST_F(SkinEntry, EnterOnASkinLine) {
    for (const SkinCase& c : kSkinCases) {
        SCOPED_TRACE(c.name);
        s = RecordState{};
        Placements p = with(with(with(woman(c.protein), 280, 2, c.date), 280, 11, "x"), 280, 25, c.stage);
        open(recordText(p), true, workingDate("05-06-02"));
        caretOn(280, 30);
        key(vbKeyReturn, 0);
        EXPECT_EQ(fieldOf(18, 50, 4), c.wantFactor);
        EXPECT_EQ(fieldOf(17, 11, 5), c.wantProtein);
        EXPECT_EQ(fieldOf(280, 2, 8), c.wantDate);
        EXPECT_EQ(host.selStart(), recordOffset(281, 30)) << "one line down, same column";
        EXPECT_EQ(s.Dirty, 1);
    }
}

// ---- dupsk ----

Placements skinLines() {
    Placements p;
    for (int n = 266; n <= 330; ++n) {
        p.insert({n, {2, "01-02-02"}});
        p.insert({n, {11, "entry of line " + std::to_string(n)}});
    }
    p.insert({331, {11, "vital signs"}});
    return p;
}

struct CopyCase {
    const char* name;
    int fkey, line;
    int firstWritten, lastWritten;  // 0, 0: nothing written
};

// Ctrl+Fn on line L rewrites lines L to L+n-1, each from the line n above it with the working date
// in columns 2-9. For example, Ctrl+F3 on 300 copies 297-299 onto 300-302.
const CopyCase kCopyCases[] = {
    {"Ctrl+F3 on 300", 3, 300, 300, 302},
    {"Ctrl+F10 on 280", 10, 280, 280, 289},
    {"Ctrl+F1 on 267", 1, 267, 267, 267},
    {"Ctrl+F3 on 267 would copy a heading", 3, 267, 0, 0},
    {"Ctrl+F10 on 325 stops at 330", 10, 325, 325, 330},
    {"Ctrl+F3 on 326", 3, 326, 0, 0},
    {"Ctrl+F2 above the section", 2, 250, 0, 0},
};

TEST_F(SkinEntry, CopiesOfTheLinesAbove) {
    const std::string record = recordText(skinLines());
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.name);
        s = RecordState{};
        open(record, true, workingDate("05-06-02"));
        caretOn(c.line, 30);
        // Maps fkey 1 to F1 and 10 to F10.
        key(vbKeyF1 + c.fkey - 1, vbCtrlMask);
        if (c.firstWritten == 0) {
            EXPECT_EQ(text(), record);
            EXPECT_EQ(s.Dirty, 0);
            continue;
        }
        // Every line is compared, so a copy that spills past its range fails too.
        for (int n = 1; n <= kLineCount; ++n) {
            std::string want = recordField(record, n, 1, 80);
            if (n >= c.firstWritten && n <= c.lastWritten) {
                want = recordField(record, n - c.fkey, 1, 80);
                // Index 1 is column 2: the copied line's date is replaced by the working date.
                want.replace(1, 8, "05-06-02");
            }
            ASSERT_EQ(fieldOf(n, 1, 80), want) << "line " << n;
        }
        EXPECT_EQ(host.selStart(), recordOffset(c.line, 13));
        EXPECT_EQ(s.Dirty, 1) << "a copy followed by Esc is saved";
    }
}

}  // namespace
}  // namespace ltc::record
