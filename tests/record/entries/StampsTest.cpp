// The verification stamps of line 37 and the risk assessment date of lines
// 152-154, through their keys.
#include "record/entries/Stamps.h"

#include <gtest/gtest.h>

#include "EntryStation.h"

namespace ltc::record {
namespace {

using namespace test;

constexpr Rgb kWhite = Rgb::fromVb(0xFFFFFF);

class Stamps : public EntryStation {
protected:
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
        for (const std::string before : {"        ", "06-14-02"}) {
            SCOPED_TRACE(std::string(c.name) + " over \"" + before + "\"");
            s = RecordState{};
            host.boxes = ActingDialogs{};
            host.buttonColors.clear();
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
    key(vbKeyF1 + 5, 0);
    EXPECT_EQ(fieldOf(152, 69, 2), "06");
    EXPECT_EQ(fieldOf(153, 69, 2), "14");
    EXPECT_EQ(fieldOf(154, 69, 2), "02");
    EXPECT_EQ(host.selStart(), recordOffset(156, 69));
    EXPECT_EQ(s.Dirty, 1);
    EXPECT_EQ(host.buttonColors["Command6"], kWhite);

    const std::string dated = text();
    s.Dirty = 0;
    s.setup.StationStr[1] = "07-01-02";
    key(vbKeyF1 + 5, 0);
    EXPECT_EQ(text(), dated);
    EXPECT_EQ(host.selStart(), recordOffset(152, 69));
    EXPECT_EQ(s.Dirty, 1);
}

TEST_F(Stamps, F6WithOnlyTheMonthBlankRedatesAll) {
    openOn({{153, {69, "28"}}, {154, {69, "01"}}});
    key(vbKeyF1 + 5, 0);
    EXPECT_EQ(fieldOf(152, 69, 2), "06");
    EXPECT_EQ(fieldOf(153, 69, 2), "14");
    EXPECT_EQ(fieldOf(154, 69, 2), "02");
    EXPECT_EQ(host.selStart(), recordOffset(156, 69));
}

}  // namespace
}  // namespace ltc::record
