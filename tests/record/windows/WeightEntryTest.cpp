// A weight typed and Enter pressed in the program's window, then Esc: the
// record file and the unit roster as they are left, byte for byte.
#include <QTest>
#include <gtest/gtest.h>

#include "Form1Window.h"
#include "RecordFixture.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/RecordLines.h"
#include "record/windows/form1.h"

namespace ltc::record {
namespace {

using namespace test;

const char* const kUnitRoster = "c:\\qmt\\roster\\sfl1.4";

std::string rosterLine(const std::string& id) {
    std::string text(120, '.');
    text.replace(32, 7, (id + "       ").substr(0, 7));
    return text + "\r\n";
}

std::string withField(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}

using WeightEntryInWindow = Form1Window;

TEST_F(WeightEntryInWindow, EnterFlagsTheLossAndEscKeepsTheAlertInRecordAndRoster) {
    layStation(st);
    std::string record = standardRecord();
    record = withField(record, 75, 2, "01-01-02");
    record = withField(record, 75, 11, "100.0");
    record = withField(record, 76, 2, "01-31-02");
    record = withField(record, 76, 11, " 90.0");
    st.write(recordPath(), record);
    const std::string roster = rosterLine("10101") + rosterLine("10102") + rosterLine("10234") + rosterLine("10105");
    st.write(kUnitRoster, roster);

    ASSERT_NO_FATAL_FAILURE(startForm());
    form.setSelStart(int(recordOffset(76, 11)));
    form.state().CurLine = 76;
    QTest::keyClick(editor, Qt::Key_Return);
    // The next line has no date: the caret waits on its column 2.
    EXPECT_EQ(editor->SelStart(), recordOffset(77, 2));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(dialogs.shown().empty());

    std::string expected = record;
    expected = withField(expected, 4, 65, "L     ");
    expected = withField(expected, 72, 49, "100");
    expected = withField(expected, 75, 24, "45.45");
    expected = withField(expected, 76, 16, "*");
    expected = withField(expected, 76, 18, "-10. ");
    expected = withField(expected, 76, 24, "40.90");
    expected = withField(expected, 76, 33, "10.0 Lb LOSS    ");
    expected = withField(expected, 76, 53, " -10.  ");
    expected = withField(expected, 128, 2, "90   ");
    EXPECT_EQ(st.read(recordPath()), expected);

    // The roster record takes the alert, and at the save line 4's status fields.
    std::string rec3 = rosterLine("10234");
    rec3.replace(80, 6, "L     ");
    for (auto [col, width] : {std::pair{8, 1}, {88, 3}, {92, 3}, {96, 3}}) rec3.replace(std::size_t(col - 1), std::size_t(width), std::string(std::size_t(width), ' '));
    EXPECT_EQ(st.read(kUnitRoster), rosterLine("10101") + rosterLine("10102") + rec3 + rosterLine("10105"));
}

}  // namespace
}  // namespace ltc::record
