// Files the worksheet program writes record by record or reads at record
// offsets, as other tools may leave them: other line ends, none, or only the
// first lines. A file it writes is brought to shape first; the resident's
// record, which it only reads, is refused.
#include <gtest/gtest.h>

#include "FluidFixture.h"
#include "LineEnds.h"
#include "ScriptedFluidHost.h"
#include "fluid/FluidSettings.h"
#include "fluid/Resident.h"
#include "fluid/Worksheet.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"

namespace ltc::fluid {
namespace {

class Shapes : public ::testing::Test {
protected:
    void SetUp() override {
        test::layStation(st);
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
    }
    test::FixtureStation st;
    FluidState s;
    test::ScriptedFluidHost host;
};

TEST_F(Shapes, WorksheetAndHydSetWritesLandOnTheirRecords) {
    struct Kind {
        const char* name;
        std::string path;
        RecordShape shape;
        std::string original;
        void (*run)(FluidState& s, FluidHost& h);
    };
    std::vector<std::string> lines = test::templateLines();
    lines[1] = "Worksheet kept by the nurse";
    lines[36] = test::put(lines[36], 33, "1500");  // made for the record's allowance
    const Kind kKinds[] = {
        {"worksheet loaded and saved by Esc", test::worksheetPath("10234"), kWorksheetShape, test::joinLines(lines),
         [](FluidState& s, FluidHost& h) {
             ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);
             ASSERT_TRUE(saveHYD(s));
         }},
        {"HYDSet", test::kHydSetPath, kHydSetShape, padCut("Kitchen", 40) + std::string(58, '#') + "\r\n",
         [](FluidState& s, FluidHost&) { ASSERT_TRUE(putset(s, "PDF")); }},
    };
    for (const auto& k : kKinds) {
        std::string baseline;
        for (const auto& e : test::lineEndVariants()) {
            SCOPED_TRACE(std::string(k.name) + ", " + e.name);
            const std::string stored = e.make(k.original, 82);
            st.write(k.path, stored);
            FluidState run = s;
            k.run(run, host);
            const std::string after = st.read(k.path);
            EXPECT_TRUE(recordsInShape(after, k.shape));
            if (e.sameLines) {
                if (baseline.empty()) baseline = after;
                EXPECT_EQ(after, baseline);
            } else if (k.shape.lineEndEvery) {
                EXPECT_EQ(after, shapeRecords(stored, k.shape)) << "the lines it had, each in its place";
            }
            if (k.path == test::kHydSetPath) {
                EXPECT_EQ(field(after, 1, 40), padCut("PDF", 40));
                EXPECT_EQ(field(after, 41, 58), std::string(58, '#')) << "the rest of record 1 is kept";
            }
        }
        EXPECT_EQ(baseline.size(), k.shape.lineEndEvery ? kHydBytes : 100u);
    }
    for (const auto& t : host.boxes.texts()) EXPECT_EQ(t.find("cannot be"), std::string::npos) << t;
}

TEST_F(Shapes, ADamagedRecordStopsTheProgramBeforeAnyWorksheet) {
    const std::string record = test::standardRecord();
    struct Case {
        const char* name;
        std::string bytes;
        int damagedLine;  // 0: read
    };
    std::string badLine5 = record;
    badLine5.replace(4 * 82 + 40, 1, "\n");
    const Case kCases[] = {
        {"CR LF", record, 0},
        {"LF only", test::lineEndVariants()[1].make(record, 82), 1},
        {"CR only", test::lineEndVariants()[2].make(record, 82), 1},
        {"no line ends", test::lineEndVariants()[3].make(record, 82), 1},
        {"short after whole lines", record.substr(0, 10 * 82), 0},
        {"cut inside line 9", record.substr(0, 8 * 82 + 30), 9},
        {"a line end inside line 5", badLine5, 5},
        {"empty", "", 1},
        {"zero-filled", std::string(831 * 82, '\0'), 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(st.hostPath(test::worksheetPath("10234")));
        st.write(test::recordPath("10234"), c.bytes);
        FluidState run = s;
        test::ScriptedFluidHost h;
        const LoadHyd got = loadHYD(run, h);
        if (c.damagedLine == 0) {
            EXPECT_EQ(got, LoadHyd::Loaded);
            EXPECT_TRUE(h.boxes.texts().empty());
            EXPECT_EQ(run.ResName.substr(0, 17), "Eleanor Whitfield");
            continue;
        }
        EXPECT_EQ(got, LoadHyd::End);
        EXPECT_EQ(h.boxes.texts(), std::vector<std::string>{"c:\\qmt\\resdata\\data4\\10234.~4 is damaged: line " +
                                                      std::to_string(c.damagedLine) +
                                                      " is not 80 characters and CR LF."});
        EXPECT_FALSE(st.exists(test::worksheetPath("10234"))) << "no worksheet is built";
    }
}

}  // namespace
}  // namespace ltc::fluid
