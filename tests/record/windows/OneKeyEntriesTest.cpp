// The one-key entries in the running window: a coded skin entry, a copy of
// skin lines, the diet verification and the lunch-to-supper button, then Esc;
// and the food-category box.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/RecordLines.h"
#include "record/windows/form1.h"

namespace ltc::record {
namespace {

using namespace test;

const char* const kRoster = "c:\\qmt\\roster\\sfl1.4";

std::string rosterRecord(const std::string& id) {
    std::string r(120, '.');
    r.replace(32, 7, (id + "       ").substr(0, 7));
    r.replace(80, 6, "      ");
    return r + "\r\n";
}

std::string at(std::string text, int line1, int col1, const std::string& value) {
    setRecordField(text, line1, col1, int(value.size()), value);
    return text;
}

class OneKeyEntries : public ::testing::Test {
protected:
    void SetUp() override {
        SetupOptions o;
        o.stationStr[1] = "12-14-26";
        o.slotPaths[6] = "c:\\qmt\\menu";
        layStation(st, o);
        st.write(kRoster, rosterRecord("10101") + rosterRecord("10102") + rosterRecord("10234"));
    }
    FixtureStation st;
    ScriptedDialogs dialogs{"carebook"};
};

TEST_F(OneKeyEntries, SkinEntryCopyVerificationAndSupperBlockThenEsc) {
    std::string onFile = at(at(standardRecord(), 266, 2, "12-01-26"), 266, 11, "x Sacrum");
    onFile = at(at(onFile, 267, 2, "12-05-26"), 267, 11, "Sacrum healed");
    onFile = at(onFile, 58, 2, "Soup at lunch");
    st.write(recordPath(), onFile);
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");

    QTest::keyClick(editor, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(editor->SelStart(), recordOffset(268, 13));
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    ASSERT_EQ(editor->SelStart() / 82 + 1, 270);
    QTest::keyClick(editor, Qt::Key_F3, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(control<CommandButton>(&form, "Command44"), Qt::LeftButton);
    EXPECT_EQ(control<CommandButton>(&form, "Command14")->palette().color(QPalette::Button), QColor(255, 255, 255));
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_TRUE(ended);

    std::string want = at(at(at(at(onFile, 268, 2, "12-14-26"), 268, 11, "x"), 268, 25, "3"), 4, 65, "3");
    // Lines 267-269 copied onto 270-272 with the working date; the copy of
    // the free line 269 loses its date again when the record is saved.
    want = at(at(want, 270, 1, recordField(want, 267, 1, 80)), 270, 2, "12-14-26");
    want = at(at(want, 271, 1, recordField(want, 268, 1, 80)), 271, 2, "12-14-26");
    want = at(want, 37, 45, "12-14-26");
    want = at(want, 65, 1, recordField(want, 58, 1, 33));
    EXPECT_EQ(st.read(recordPath()), want);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Diet Order Verified !!!!!!!!!!!!!"});
    const std::string roster = st.read(kRoster);
    ASSERT_EQ(roster.size(), 3u * 122);
    EXPECT_EQ(roster.substr(2 * 122 + 80, 6), "3     ");
    EXPECT_EQ(roster.substr(0, 2 * 122), rosterRecord("10101") + rosterRecord("10102"));
}

TEST_F(OneKeyEntries, FoodCategoriesShowAndHide) {
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* cats = control<CommandButton>(&form, "Command33");
    auto* box = form.findChild<QPlainTextEdit*>("Text3");
    ASSERT_TRUE(box);
    EXPECT_TRUE(cats->isEnabled());
    EXPECT_EQ(cats->toolTip(), " Mark Which Categories of Foods This Resident Does Not Like ");
    EXPECT_TRUE(box->isHidden());

    // Neither file: the message, the box stays hidden, the next click only resets.
    QTest::mouseClick(cats, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"c:\\qmt\\menu\\nocats.1 Food Category File NOT FOUND."});
    EXPECT_TRUE(box->isHidden());
    QTest::mouseClick(cats, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts().size(), 1u);

    st.write("c:\\qmt\\menu\\nocats.4", fixedLines({"Fish", "Pork"}, 80));
    QTest::mouseClick(cats, Qt::LeftButton);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->toPlainText().left(4), "Fish");
    QTest::mouseClick(cats, Qt::LeftButton);
    EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(box->toPlainText().isEmpty());
    EXPECT_EQ(form.state().CatFlag, 0);

    // Short lines need no bar across; a line of 80 letters, wider than the
    // box at any size its lines are drawn at, can be scrolled to its end.
    QTest::mouseClick(cats, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
    QTest::mouseClick(cats, Qt::LeftButton);
    st.write("c:\\qmt\\menu\\nocats.4", fixedLines({"Fish", std::string(80, 'W')}, 80));
    QTest::mouseClick(cats, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box->horizontalScrollBar()->isVisible());
    EXPECT_GT(box->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace ltc::record

namespace ltc::record {
namespace {

// The demo road: on 10234 a stage 3 entry on the first free skin line with
// its alert, then Enter on her stage 2 line raises her protein factor.
TEST(DemoStationSkin, StageThreeEntryAndTheStageTwoFactor) {
    FixtureStation st;
    std::filesystem::copy(std::filesystem::path(LTC_SOURCE_DIR) / "demo" / "station", st.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    ASSERT_EQ(recordField(editor->text(), 18, 50, 4), "0.8 ");
    ASSERT_EQ(recordField(editor->text(), 268, 25, 1), "2");

    QTest::keyClick(editor, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(recordField(editor->text(), 269, 25, 1), "3");
    EXPECT_EQ(recordField(editor->text(), 4, 65, 1), "3");

    form.setSelStart(int(recordOffset(268, 27)));
    form.state().CurLine = 268;
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(recordField(editor->text(), 18, 50, 4), "1   ");
    EXPECT_EQ(recordField(editor->text(), 17, 11, 5), "57.95");  // her IBW midpoint 127.5 lb at 1.0 g/kg
    EXPECT_EQ(editor->SelStart(), recordOffset(269, 27));
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace ltc::record
