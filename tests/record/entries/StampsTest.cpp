// The verification stamps of line 37 and the risk assessment date of lines
// 152-154, through their keys.
#include "record/entries/Stamps.h"

#include <gtest/gtest.h>

#include "EntryStation.h"
#include "TwoStations.h"

namespace ltc::record {
namespace {

using namespace test;

// The colour a button takes once its stamp is made.
constexpr Rgb kWhite = Rgb::fromVb(0xFFFFFF);

class Stamps : public EntryStation {
protected:
    // Station string 1 holds the date every stamp in these tests writes.
    void openOn(const Placements& p) {
        SetupOptions o;
        o.stationStr[1] = "06-14-02";
        open(recordText(p), true, o);
    }
    void key(int code, int shift) {
        host.setSelStart(int(recordOffset(40, 11)));
        s.CurLine = 40;
        int k = code, sh = shift;
        KeyDown(s, host, k, sh);
        EXPECT_EQ(k, 0);
        EXPECT_EQ(sh, 0);
    }
};

struct VerifyCase {
    const char* name;
    int key, col;
    const char* button;
    std::string message;
};

const VerifyCase kVerifyCases[] = {
    {"Ctrl+V", vbKeyV, 45, "Command14", "Diet Order Verified !!!!!!!!!!!!!"},
    {"Ctrl+Y", vbKeyY, 65, "Command15", "Cognition & Feeding Skill Verified !!!!!!!!!!!!!"},
};

TEST_F(Stamps, VerificationsStampLine37) {
    for (const VerifyCase& c : kVerifyCases) {
        // A blank field and one already holding the date must give the same outcome.
        for (const std::string before : {"        ", "06-14-02"}) {
            SCOPED_TRACE(std::string(c.name) + " over \"" + before + "\"");
            s = RecordState{};
            host.boxes = ActingDialogs{};
            host.buttonColors.clear();
            // The text at column 2 checks that the stamp touches only its own columns.
            openOn({{37, {c.col, before}}, {37, {2, "Diet order"}}});
            key(c.key, vbCtrlMask);
            EXPECT_EQ(fieldOf(37, c.col, 8), "06-14-02");
            EXPECT_EQ(fieldOf(37, 2, 10), "Diet order");
            EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(s.Dirty, 1) << "a stamp counts even when the date was there";
            ASSERT_EQ(host.buttonColors.count(c.button), 1u);
            EXPECT_EQ(host.buttonColors[c.button], kWhite);
        }
    }
}

TEST_F(Stamps, F6DatesTheRiskAssessmentOnce) {
    openOn({{156, {69, "Y"}}});
    // vbKeyF1 + 5 is F6.
    key(vbKeyF1 + 5, 0);
    EXPECT_EQ(fieldOf(152, 69, 2), "06");
    EXPECT_EQ(fieldOf(153, 69, 2), "14");
    EXPECT_EQ(fieldOf(154, 69, 2), "02");
    EXPECT_EQ(host.selStart(), recordOffset(156, 69));
    EXPECT_EQ(s.Dirty, 1);
    EXPECT_EQ(host.buttonColors["Command6"], kWhite);

    const std::string dated = text();
    // Dirty is cleared so the second press is seen to set it again.
    s.Dirty = 0;
    s.setup.StationStr[1] = "07-01-02";
    key(vbKeyF1 + 5, 0);
    EXPECT_EQ(text(), dated);
    EXPECT_EQ(host.selStart(), recordOffset(152, 69));
    EXPECT_EQ(s.Dirty, 1);
}

TEST_F(Stamps, F6WithOnlyTheMonthBlankRedatesAll) {
    // Day and year are present and the month is blank, yet all three are rewritten.
    openOn({{153, {69, "28"}}, {154, {69, "01"}}});
    key(vbKeyF1 + 5, 0);
    EXPECT_EQ(fieldOf(152, 69, 2), "06");
    EXPECT_EQ(fieldOf(153, 69, 2), "14");
    EXPECT_EQ(fieldOf(154, 69, 2), "02");
    EXPECT_EQ(host.selStart(), recordOffset(156, 69));
}

// Two stations on one record: the one holding it stamps and says so; the one
// that opened it for reading and printing only shows no box, keeps its
// buttons orange and writes nothing.
TEST_F(TwoStations, OnlyTheHoldingStationStampsAndSaysSo) {
    RecordState s1, s2;
    ScriptedRecordHost h1, h2;
    on(first, [&] {
        ASSERT_EQ(setfac(s1, h1), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s1, h1), LoadOutcome::Done);
        installEntryCalls(s1);
    });
    on(second, [&] {
        ASSERT_EQ(setfac(s2, h2), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s2, h2), LoadOutcome::Done);
        // The second station gets the record read-only because the first loaded it before.
        ASSERT_TRUE(s2.ReadOnly);
        installEntryCalls(s2);
    });
    const auto press = [](RecordState& s, ScriptedRecordHost& h, int code) {
        s.LoadState = kNothingPending;
        h.boxes = ActingDialogs{};
        h.setSelStart(int(recordOffset(40, 11)));
        s.CurLine = 40;
        int k = code, sh = vbCtrlMask;
        KeyDown(s, h, k, sh);
    };
    // The date the stamps write is the first station's working date after setfac.
    const std::string date = s1.setup.StationStr[1];
    for (const VerifyCase& c : kVerifyCases) {
        SCOPED_TRACE(c.name);
        on(second, [&] {
            const std::string before = h2.editorText();
            press(s2, h2, c.key);
            EXPECT_TRUE(h2.boxes.texts().empty());
            EXPECT_EQ(h2.editorText(), before);
            EXPECT_EQ(h2.buttonColors.count(c.button), 0u);
            EXPECT_EQ(SaveRec(s2, h2), SaveOutcome::ReadOnly);
        });
        // The first station's file still has a blank field after the second's press: nothing of
        // that press reached disk.
        EXPECT_EQ(recordField(first.read(recordPath()), 37, c.col, 8), "        ");
        on(first, [&] {
            press(s1, h1, c.key);
            EXPECT_EQ(h1.boxes.texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(recordField(h1.editorText(), 37, c.col, 8), date);
            EXPECT_EQ(h1.buttonColors[c.button], kWhite);
        });
    }
    // Only the save of the holding station puts both stamps in the file.
    on(first, [&] { EXPECT_EQ(SaveRec(s1, h1), SaveOutcome::Saved); });
    const std::string saved = first.read(recordPath());
    EXPECT_EQ(recordField(saved, 37, 45, 8), date);
    EXPECT_EQ(recordField(saved, 37, 65, 8), date);
}

}  // namespace
}  // namespace ltc::record
