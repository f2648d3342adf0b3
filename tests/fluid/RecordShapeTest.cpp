// Files the worksheet program writes record by record or reads at record
// offsets, as other tools may leave them: other line ends, none, or only the
// first lines. A file it writes is brought to shape first; the resident's
// record, which it only reads, is refused.
#include <gtest/gtest.h>

#include <filesystem>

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

// Each test starts from a laid-out station and a setup already loaded into s. Cases copy s into a
// fresh FluidState, so state from one run does not carry into the next.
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
    // One file the program writes: its path, the shape its records must keep, its content with CR
    // LF line ends, and the call that writes it.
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
             ASSERT_TRUE(saveHYD(s, h.dialogs()));
         }},
        {"HYDSet", test::kHydSetPath, kHydSetShape, padCut("Kitchen", 40) + std::string(58, '#') + "\r\n",
         [](FluidState& s, FluidHost& h) { ASSERT_TRUE(putset(s, "PDF", h.dialogs())); }},
    };
    for (const auto& k : kKinds) {
        // Holds the bytes written for the first line-end variant that keeps every line; each later
        // variant that keeps them must write the same bytes.
        std::string baseline;
        for (const auto& e : test::lineEndVariants()) {
            SCOPED_TRACE(std::string(k.name) + ", " + e.name);
            // make rewrites the line ends of the original for records of 82 bytes; some variants
            // also drop all but the first lines.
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
        // For HYDSet, 40 + 58 + 2 line-end bytes gives 100. The worksheet has a line end on each
        // record, so it must come to kHydBytes.
        EXPECT_EQ(baseline.size(), k.shape.lineEndEvery ? kHydBytes : 100u);
    }
    // Bringing a file to shape must raise no box that says it cannot be done. The host is shared,
    // so this covers both kinds and every variant.
    for (const auto& t : host.boxes.texts()) EXPECT_EQ(t.find("cannot be"), std::string::npos) << t;
}

// A worksheet or template whose line ends are all gone: whole lines of 80
// are its lines; anything else cannot be cut into lines and is refused with
// its message, the files left as they are.
TEST_F(Shapes, WorksheetAndTemplateWithoutLineEnds) {
    std::vector<std::string> lines = test::templateLines();
    lines[1] = "Worksheet kept by the nurse";
    lines[36] = test::put(lines[36], 33, "1500");
    const std::string sheet = test::joinLines(lines);
    const std::string sheetWhole = test::replaceAll(sheet, "\r\n", "");
    // 80 * 40 + 13 = 3213 bytes: 40 whole lines and 13 characters over, so the text cannot be cut
    // into lines of 80.
    const std::string sheetCut = sheetWhole.substr(0, 80 * 40 + 13);
    const std::string tmpl = test::joinLines(test::templateLines());
    const std::string tmplWhole = test::replaceAll(tmpl, "\r\n", "");
    // 80 * 77 - 1 = 6159 bytes, one short of 77 whole lines.
    const std::string tmplCut = tmplWhole.substr(0, 80 * 77 - 1);
    struct Case {
        const char* name;
        std::string worksheet;  // empty: none yet, built from the template
        std::string templ;
        std::string loadedAs;   // empty: refused
        std::string refused;    // the file named in the message
    };
    const Case kCases[] = {
        {"worksheet of whole lines", sheetWhole, tmpl, sheet, ""},
        {"worksheet not whole lines", sheetCut, tmpl, "", test::worksheetPath("10234")},
        {"template of whole lines", "", tmplWhole, "built", ""},
        {"template not whole lines", "", tmplCut, "", test::kTemplatePath},
    };
    // What the worksheet is built as from the template in its own shape.
    std::string built;
    {
        // The reference build uses its own station and the CR LF template; with no worksheet on
        // that station, loadHYD builds one, and that is what the template without line ends must
        // also build.
        test::FixtureStation ref;
        test::layStation(ref);
        FluidState r;
        ASSERT_EQ(setfac(r.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        ref.write(test::kTemplatePath, tmpl);
        ASSERT_EQ(loadHYD(r, host), LoadHyd::Loaded);
        built = r.HydText;
    }
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::ScriptedFluidHost h;
        st.write(test::kTemplatePath, c.templ);
        // The worksheet is removed first and written only when the case has one, so an empty
        // worksheet field means it is built from the template.
        std::filesystem::remove(st.hostPath(test::worksheetPath("10234")));
        if (!c.worksheet.empty()) st.write(test::worksheetPath("10234"), c.worksheet);
        FluidState run = s;
        const LoadHyd loaded = loadHYD(run, h);
        // A refused file ends the load with exactly one box naming that file, and both the
        // worksheet and the template are left as they were.
        if (c.loadedAs.empty()) {
            EXPECT_EQ(loaded, LoadHyd::End);
            EXPECT_EQ(h.boxes.texts(), std::vector<std::string>{
                                           c.refused + " is damaged: it has no line ends and is not whole lines of 80 characters."});
            EXPECT_EQ(st.read(test::worksheetPath("10234")), c.worksheet) << "nothing written";
            EXPECT_EQ(st.read(test::kTemplatePath), c.templ);
            continue;
        }
        ASSERT_EQ(loaded, LoadHyd::Loaded);
        // A worksheet of whole lines loads to the same text as its CR LF form, and a whole-lines
        // template builds the same worksheet as the reference.
        EXPECT_EQ(run.HydText, c.loadedAs == "built" ? built : c.loadedAs);
        // Saving writes HydText back as loaded, so a worksheet stored without line ends gets them
        // back.
        ASSERT_TRUE(saveHYD(run, h.dialogs()));
        EXPECT_EQ(st.read(test::worksheetPath("10234")), run.HydText);
    }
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
        // A record cut after whole lines is still read, just as a short record is; it must load
        // with no box and the name from the standard record.
        if (c.damagedLine == 0) {
            EXPECT_EQ(got, LoadHyd::Loaded);
            EXPECT_TRUE(h.boxes.texts().empty());
            EXPECT_EQ(run.ResName.substr(0, 17), "Eleanor Whitfield");
            continue;
        }
        // A damaged record ends the load with one box giving the first bad line, 1 when no line
        // has its CR LF, and the worksheet file is not created.
        EXPECT_EQ(got, LoadHyd::End);
        EXPECT_EQ(h.boxes.texts(), std::vector<std::string>{"c:\\qmt\\resdata\\data4\\10234.~4 is damaged: line " +
                                                      std::to_string(c.damagedLine) +
                                                      " is not 80 characters and CR LF."});
        EXPECT_FALSE(st.exists(test::worksheetPath("10234"))) << "no worksheet is built";
    }
}

}  // namespace
}  // namespace ltc::fluid
