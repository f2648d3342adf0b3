// The key map's Enter rows that run the tube feeding, meal row and lab
// procedures: the order on the meal block's last line and Enter after Enter.
#include <gtest/gtest.h>

#include "EntryTestSupport.h"
#include "ScriptedRecordHost.h"
#include "platform/core/VbKeys.h"
#include "record/core/KeyMap.h"
#include "record/entries/EntryCalls.h"

namespace ltc::record {
namespace {

using namespace test;

using Placements = std::multimap<int, std::pair<int, std::string>>;

class EntryKeys : public ::testing::Test {
protected:
    void SetUp() override {
        installEntryCalls(s);
        s.setup.StationStr[1] = "12-15-26";
    }
    void caretOn(int line1, int col1) {
        host.setSelStart(int(recordOffset(line1, col1)));
        s.CurLine = line1;  // as the caret's last move recorded it
    }
    void enter() {
        int key = vbKeyReturn, shift = 0;
        KeyDown(s, host, key, shift);
        EXPECT_EQ(key, 0);
    }
    RecordState s = entryState();
    ScriptedRecordHost host;
};

// The meal block is full: Enter on its last row totals and dates the row
// before the block scrolls it up five lines.
TEST_F(EntryKeys, LastMealRowIsTotalledBeforeTheBlockScrolls) {
    Placements p;
    for (int n = 599; n <= 723; ++n) p.insert({n, {2, "12-14-26"}});
    p.insert({724, {17, "100"}});
    p.insert({724, {22, "50"}});
    host.setEditorText(recordText(p));
    caretOn(724, 22);

    enter();

    const std::string text = host.editorText();
    const Placements typedRow = {{719, {2, "12-15-26"}}, {719, {17, "100"}}, {719, {22, "50"}}, {719, {53, "150"}}};
    EXPECT_EQ(recordLine(text, 719), recordLine(recordText(typedRow), 719));
    EXPECT_EQ(recordLine(text, 724), recordLine(s.TmplText, 724));
    EXPECT_EQ(host.selStart(), recordOffset(724, 2));
}

// Each Enter works on the row the caret stands on, the first row's and the
// next one's.
TEST_F(EntryKeys, EnterAfterEnterOnMealRows) {
    host.setEditorText(recordText({{599, {2, "12-14-26"}}, {599, {17, "50"}}, {600, {17, "60"}}}));
    caretOn(599, 17);
    enter();
    enter();
    EXPECT_EQ(recordField(host.editorText(), 599, 53, 5), "50   ");
    EXPECT_EQ(recordField(host.editorText(), 600, 2, 8), "12-15-26");
    EXPECT_EQ(recordField(host.editorText(), 600, 53, 5), "60   ");
    EXPECT_EQ(host.selStart(), recordOffset(601, 11));
}

// Enter on line 21 then on line 22: the caret goes a line down each time.
TEST_F(EntryKeys, EnterAfterEnterOnTheTubeFeedingLines) {
    host.setEditorText(recordText({}));
    caretOn(21, 53);
    enter();
    EXPECT_EQ(host.selStart(), recordOffset(22, 10));
    enter();
    EXPECT_EQ(host.selStart(), recordOffset(23, 10));
    EXPECT_FALSE(host.model.frozen());
}

}  // namespace
}  // namespace ltc::record
