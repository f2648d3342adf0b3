// The demo station's residents as the demo shows them: Enter on the tube-fed
// resident's volume line, on a lab line of the first resident and on the
// undated meal row of the third, with the demo's formula list and ranges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EntryTestSupport.h"
#include "ScriptedRecordHost.h"
#include "record/entries/LabFlags.h"
#include "record/entries/MealRows.h"
#include "record/entries/TubeFeeding.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Folder of the demo station in the source tree; every file the tests read is named relative to
// it.
const fs::path kDemo = fs::path(LTC_SOURCE_DIR) / "demo/station/c/qmt";

// Reads the file's bytes unchanged. A missing file fails the test through the EXPECT but the test
// goes on, and the stream gives an empty text.
std::string demoFile(const char* rel) {
    const fs::path p = kDemo / rel;
    EXPECT_TRUE(fs::exists(p)) << p;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class DemoStation : public ::testing::Test {
protected:
    // Copies the demo's reference files to the station paths the entry procedures open, and puts
    // the demo's templ.4 straight into the record state, so each test runs on the demo's own
    // formula list and ranges.
    void SetUp() override {
        st.write("c:\\qmt\\ref\\drovik", demoFile("ref/drovik"));
        st.write("c:\\qmt\\ref\\nlab.4", demoFile("ref/nlab.4"));
        s.TmplText = demoFile("ref/templ.4");
        s.setup.StationStr[1] = "12-15-26";
    }
    // The fixture's station, state and host are built anew for each test, so no test sees
    // another's edits.
    FixtureStation st;
    RecordState s = entryState();
    ScriptedRecordHost host;
};

TEST_F(DemoStation, TubeFedResidentsVolumeLine) {
    host.setEditorText(demoFile("resdata/data4/10238.~4"));
    s.CurLine = 20;  // the caret on line 21
    CalcTF(s, host);
    const std::string& t = host.editorText();
    EXPECT_EQ(recordField(t, 16, 29, 12), "1440   26.84");
    EXPECT_EQ(recordField(t, 17, 29, 6), "66.6  ");
    EXPECT_EQ(recordField(t, 18, 29, 6), "1152  ");
    EXPECT_EQ(recordField(t, 596, 17, 40), "60   60   60   feed  480  240  480  1380");
    EXPECT_TRUE(host.boxes.shown().empty());
}

TEST_F(DemoStation, FirstResidentsLabLines) {
    host.setEditorText(demoFile("resdata/data4/10234.~4"));
    s.CaretSel = recordOffset(150, 11);
    FlagLabs(s, host);
    const std::string& t = host.editorText();
    EXPECT_EQ(recordField(t, 131, 11, 15), "3.9  24    38  ");
    EXPECT_EQ(recordField(t, 148, 11, 33), "3.4      L             22  H 1.1 ");
    EXPECT_EQ(recordField(t, 149, 2, 78),
              "11-15-26" + recordField(t, 149, 10, 1) + "3.4  18  L 35 L  128 H 22  H 1.0   4.1  7.5  141   182   305.H 8.5  L");
    EXPECT_EQ(recordField(t, 150, 11, 62), "3.5  20    37    96    18    .9    4.3  6.8  139   175   298. ");
}

TEST_F(DemoStation, ThirdResidentsMealRow) {
    host.setEditorText(demoFile("resdata/data4/10236.~4"));
    // The caret goes on the undated meal row 601, column 17. putio then fills in the row's date
    // and the totals at columns 53 and 74.
    host.setSelStart(int(recordOffset(601, 17)));
    putio(s, host);
    const std::string& t = host.editorText();
    EXPECT_EQ(recordField(t, 601, 2, 8), "12-10-26");
    EXPECT_EQ(recordField(t, 601, 53, 5), "570  ");
    EXPECT_EQ(recordField(t, 601, 74, 5), "675  ");
}

}  // namespace
}  // namespace ltc::record
