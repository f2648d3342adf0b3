// Enter and then Down on the IBW line of the running window: the range by
// the station's Hamwi method, the requirements in lines 16-18 and the caret.
#include <QTest>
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

std::string withLine(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}

TEST(IdealWeightKeys, EnterThenDownOnTheIbwLine) {
    FixtureStation st;
    layStation(st);  // the station keeps Hamwi (method 2)
    // A woman of 84 years and 62 inches weighing 141 lb; line 72 shows 115-140.
    const std::string start = withLine(standardRecord(), 128, 2, "141");
    st.write(recordPath(), start);
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");

    form.setSelStart(int(recordOffset(72, 9)));
    form.state().CurLine = 72;
    QTest::keyClick(editor, Qt::Key_Return);
    const std::string& t = form.editorText();
    EXPECT_EQ(recordField(t, 72, 9, 3), "99 ");
    EXPECT_EQ(recordField(t, 72, 17, 3), "121");
    EXPECT_EQ(recordField(t, 72, 71, 5), "128.1");
    EXPECT_EQ(recordField(t, 16, 11, 6), "1331.9");
    EXPECT_EQ(recordField(t, 17, 11, 5), "40   ");
    EXPECT_EQ(recordField(t, 18, 11, 6), "1923  ");
    EXPECT_EQ(recordField(t, 18, 70, 4), "25.8");
    EXPECT_EQ(recordField(t, 16, 50, 18), "1.3  655+(4.3*110)");
    EXPECT_EQ(recordField(t, 17, 50, 24), "1    +(4.7*62)-(4.7*84 )");
    EXPECT_EQ(recordField(t, 18, 50, 15), ".8   *1.3 *1   ");
    EXPECT_EQ(editor->SelStart(), recordOffset(72, 9));  // Enter leaves the caret where it was
    EXPECT_FALSE(editor->model().frozen());
    EXPECT_EQ(form.state().Dirty, 1);

    // Down recalculates to the same values and moves four lines down.
    const std::string afterEnter = t;
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(form.editorText(), afterEnter);
    EXPECT_EQ(editor->SelStart(), recordOffset(76, 9));
    EXPECT_EQ(form.state().CurLine, 76);
    EXPECT_FALSE(editor->model().frozen());
    EXPECT_TRUE(dialogs.shown().empty());

    // Enter on a requirement line works them out again from the factors as
    // they now stand, and the editor shows again.
    form.setSelStart(int(recordOffset(16, 50)));
    form.state().CurLine = 16;
    const std::string typed = withLine(form.editorText(), 16, 50, "1.5 ");
    form.setEditorText(typed);
    form.setSelStart(int(recordOffset(16, 50)));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(recordField(form.editorText(), 16, 11, 6), "1536.9");
    EXPECT_EQ(recordField(form.editorText(), 18, 50, 15), ".8   *1.5 *1   ");
    EXPECT_FALSE(editor->model().frozen());
}

// A station whose weight chart is empty or missing, a resident of 145 lb
// without a range: Enter and Down on her IBW line tell of the chart and leave
// the line as it was, with no %IBW against a stand-in range.
TEST(IdealWeightKeys, NoChartLeavesTheIbwLineOfARecordWithoutARange) {
    const std::string line72 =
        "\xb3IBW         -        lb   Frame L\xb3       %AmpUs      Other      %IBW 118.4Wt  \xb3";
    const struct {
        const char* name;
        const char* method;  // setup record 1 columns 14-15
        const char* chart;   // laid empty when given
        std::string box;
    } cases[] = {
        {"numeric chart empty", "1 ", "c:\\qmt\\prog\\wchart4", "c:\\qmt\\prog\\wchart4 is empty."},
        {"three-frame chart missing", "3 ", nullptr,
         "c:\\qmt\\prog\\wchart.4 Weight Chart File NOT FOUND."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        SetupOptions o;
        o.record1 = put(put(put(put("4  1 ", 6, "43"), 8, "1 3 "), 14, c.method), 16, "10234");
        layStation(st, o);
        if (c.chart) st.write(c.chart, "");
        const std::string start = withLine(withLine(standardRecord(), 128, 2, "145.0"), 72, 1, line72);
        st.write(recordPath(), start);
        ScriptedDialogs dialogs{"carebook"};
        form1 form(dialogs);
        form.onEnd = [] {};
        ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
        auto* editor = control<FixedEditView>(&form, "RichTextBox1");
        form.setSelStart(int(recordOffset(72, 9)));
        form.state().CurLine = 72;
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(recordLine(form.editorText(), 72), line72 + "\r\n");
        QTest::keyClick(editor, Qt::Key_Down);
        EXPECT_EQ(recordLine(form.editorText(), 72), line72 + "\r\n");
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{c.box, c.box}));
    }
}

// "AmpIB&WR": the amputation program (not on this station) and then the
// range and requirements from the record as it was saved and reloaded, the
// caret on line 73.
TEST(IdealWeightKeys, AmputationButton) {
    FixtureStation st;
    layStation(st);
    st.write(recordPath(), withLine(withLine(standardRecord(), 128, 2, "141"), 72, 36, "-5.9"));
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* button = control<CommandButton>(&form, "Command23");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    const std::string& t = form.editorText();
    // Hamwi's 99-121 for 62 inches, centre 110 less 5.9 % is 104: 94-114.
    EXPECT_EQ(recordField(t, 72, 9, 3) + "-" + recordField(t, 72, 17, 3), "94 -114");
    EXPECT_EQ(recordField(t, 16, 55, 13), "655+(4.3*104)");
    EXPECT_EQ(control<FixedEditView>(&form, "RichTextBox1")->SelStart(), 5912);
    EXPECT_FALSE(control<FixedEditView>(&form, "RichTextBox1")->model().frozen());
}

}  // namespace
}  // namespace ltc::record
