// Enter on the tube-feeding lines, a meal row and a lab line of the running
// window, then Esc: the record file as saved.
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

std::string withLine(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}

// Formula 1 of the list: 1.2 kcal/ml, 55.5 g protein and 810 ml water a litre.
std::string formulaList() {
    std::string out;
    // Four heading records come before the formula, so formula 1 is the fifth record, each 180
    // wide.
    for (const char* head : {"FORMULAS", "", "", ""}) out += ltc::test::record(head, 180);
    return out + ltc::test::record(put(put(put("FORMULA ONE", 33, "1.2"), 38, "55.5"), 56, "810"), 180);
}

// Women's limits of HCT 36-46 and glucose 70-110; the rest wide open.
std::string rangeFile() {
    // After five heading rows come four limit rows in the order low, high, low, high; cols gives
    // the starting column of each of the ten tests.
    std::vector<std::string> rows(5, "LAB RANGES");
    const std::vector<std::string> low = {"1", "1", "36", "70", "1", "1", "1", "1", "1", "1"};
    const std::vector<std::string> high = {"999", "999", "46", "110", "999", "999", "999", "999", "999", "999"};
    const int cols[10] = {11, 16, 22, 28, 34, 40, 46, 51, 56, 62};
    for (const auto* limits : {&low, &high, &low, &high}) {
        std::string r;
        for (int i = 0; i < 10; ++i) r = put(r, cols[i], (*limits)[std::size_t(i)]);
        rows.push_back(r);
    }
    return fixedLines(rows, 80);
}

using EntryKeysInWindow = Form1Window;

TEST_F(EntryKeysInWindow, TubeFeedingMealRowAndLabLineThenEsc) {
    // STATION_NOW is set only for this test's scope.
    ScopedEnv now("STATION_NOW", "2026-12-15T09:30:00");
    layStation(st);
    st.write("c:\\qmt\\ref\\drovik", formulaList());
    st.write("c:\\qmt\\ref\\nlab.4", rangeFile());
    std::string start = standardRecord();
    for (auto [line1, col1, text] : {std::tuple{128, 2, "150"}, {20, 5, "1"}, {21, 53, "60   x 20"},
                                     {22, 53, "30   x 6"}, {131, 2, "12-01-26"}, {131, 22, "35"}, {131, 28, "96"}})
        start = withLine(start, line1, col1, text);
    st.write(recordPath(), start);
    ASSERT_NO_FATAL_FAILURE(startForm());

    form.setSelStart(int(recordOffset(21, 53)));
    form.state().CurLine = 21;
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->SelStart(), recordOffset(22, 10));
    EXPECT_FALSE(editor->model().frozen());

    form.setSelStart(int(recordOffset(599, 17)));
    form.state().CurLine = 599;
    QTest::keyClicks(editor, "240");
    form.setSelStart(int(recordOffset(599, 22)));
    QTest::keyClicks(editor, "120");
    QTest::keyClick(editor, Qt::Key_Return);
    // The meal row sums its entries when Enter is pressed: 240 + 120 gives the 360 expected at
    // column 53.
    EXPECT_EQ(editor->SelStart(), recordOffset(600, 11));

    form.setSelStart(int(recordOffset(131, 22)));
    form.state().CurLine = 131;
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter on the lab line keeps the column and moves down one line.
    EXPECT_EQ(editor->SelStart(), recordOffset(132, 22));

    // The requirements are worked out on the same Enter; what they write in
    // lines 16-18 and the %IBW of line 72 are taken as they came.
    const std::string shown = form.editorText();
    std::string expected = start;
    for (int line1 : {16, 17, 18, 72}) expected = withLine(expected, line1, 1, recordLine(shown, line1).substr(0, 80));
    for (auto [line1, col1, text] :
         {std::tuple{16, 29, "1440   21.12"}, {17, 29, "66.6  "}, {18, 29, "1152  "}, {21, 73, "1200   "},
          {22, 73, "180    "}, {24, 73, "0     "}, {25, 73, "0     "}, {26, 73, "0     "}, {26, 33, "0    "},
          {596, 17, "60   60   60"}, {596, 38, "480  240  480  1380"}, {599, 2, "12-01-26"}, {599, 17, "240  120"},
          {599, 53, "360"}, {131, 25, "L"}})
        expected = withLine(expected, line1, col1, text);
    EXPECT_EQ(recordField(shown, 16, 29, 12), "1440   21.12");

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    const std::string saved = st.read(recordPath());
    // The size is checked first so a shorter or longer file stops the test before the per-line
    // compare, which reports each differing line by number.
    ASSERT_EQ(saved.size(), expected.size());
    for (int n = 1; n <= 831; ++n) EXPECT_EQ(recordLine(saved, n), recordLine(expected, n)) << "line " << n;
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace ltc::record
