/*
 * Tests setfac, which reads a station's setup file from a fixture file system and fills
 * RecordState with the facility code, resident id, record and template paths, screen mode, working
 * date and overtype flag, or ends with a message. Each test builds a FixtureStation, usually laid
 * out as the standard station by layStation, then changes or removes files before running setfac
 * through a ScriptedRecordHost. The message boxes the host was asked to show are checked as exact
 * texts. The file also covers the MDS marker path and FixRoot's rewriting of flag-file paths under
 * the root in folder slot 37.
 */
#include "record/core/StationContext.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/Fields.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Shorthand so each test reads as one call on the state and host it builds.
SetfacOutcome run(RecordState& s, ScriptedRecordHost& host) { return setfac(s, host); }

TEST(RecordSetfac, StationContextOfTheStandardStation) {
    FixtureStation st;
    layStation(st);
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(s.FacCode(), "4");
    EXPECT_EQ(s.ResId(), "10234");
    EXPECT_EQ(s.setup.UnitNo, 1);
    EXPECT_EQ(s.setup.RosRec, 3);
    EXPECT_EQ(s.setup.IbwMethod, 2);
    // The record path joins the data slot, "data" plus the facility code, and the id with ".~"
    // plus the code: "c:\\qmt\\resdata" becomes "c:\\qmt\\resdata\\data4\\10234.~4".
    EXPECT_EQ(s.RecPath, "c:\\qmt\\resdata\\data4\\10234.~4");
    EXPECT_EQ(s.RecFile, s.RecPath);
    EXPECT_EQ(s.TmplPath, kTemplatePath);
    EXPECT_EQ(s.CTmplPath, "c:\\qmt\\ref\\ctempl.1");  // the facility has none
    EXPECT_EQ(s.VisLines, 18);
    EXPECT_EQ(s.LineWidth, 80);
    EXPECT_EQ(s.LineCount, 831);
    // The failure tests in WaysItEnds expect LoadState to differ from this value, so it marks a
    // completed setfac.
    EXPECT_EQ(s.LoadState, 333);
    EXPECT_EQ(s.OvType, 0);
}

// Record 1's cut rules: a blank cuts unless it stands in the first column.
TEST(RecordSetfac, CutRulesOfCodeIdAndSlots) {
    struct Case {
        const char* name;
        std::string record1;
        std::string slot2;
        std::string facCode, resId, recPath;
    };
    // put writes text into a base line at a column. The cases show where cuts fall: "1  1 43"
    // yields code "1", " 12" keeps its leading blank even into the folder and extension, "102 34"
    // yields "102", and the slot "c:\\qmt\\res data" loses everything from its blank.
    const Case cases[] = {
        {"code 1 and two blanks", put(put("1  1 43", 16, "10234"), 8, "1 3 "), "c:\\qmt\\resdata", "1", "10234",
         "c:\\qmt\\resdata\\data1\\10234.~1"},
        {"leading blank kept", put(put(" 12 143", 16, "10234"), 8, "1 3 "), "c:\\qmt\\resdata", " 12", "10234",
         "c:\\qmt\\resdata\\data 12\\10234.~ 12"},
        {"id cut before its blank", put("4  1 43", 16, "102 34"), "c:\\qmt\\resdata", "4", "102",
         "c:\\qmt\\resdata\\data4\\102.~4"},
        {"slot cut before a blank, later part dropped", put("4  1 43", 16, "10234"), "c:\\qmt\\res data",
         "4", "10234", "c:\\qmt\\res\\data4\\10234.~4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        SetupOptions o;
        o.record1 = c.record1;
        o.slotPaths[2] = c.slot2;
        st.write(kSetupPath, setupFile(o));
        RecordState s;
        ScriptedRecordHost host;
        run(s, host);
        EXPECT_EQ(s.FacCode(), c.facCode);
        EXPECT_EQ(s.ResId(), c.resId);
        EXPECT_EQ(s.RecPath, c.recPath);
    }
}

TEST(RecordSetfac, ScreenModesAndTheirLayout) {
    struct Case {
        std::string mode;
        int scrMode, visLines, width;
        double fontSize;
    };
    // Modes 1, 2 and 3 each have their own layout, while "7" and a blank both fall back to mode
    // 1's 20 lines and width 9600; mode 2 alone expects a font size of 0.
    const Case cases[] = {{"1", 1, 20, 9600, 12}, {"2", 2, 18, 12050, 0}, {"3", 3, 27, 15800, 18},
                          {"7", 1, 20, 9600, 12}, {" ", 1, 20, 9600, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + c.mode);
        FixtureStation st;
        layStation(st);
        std::string setup = setupFile();
        // Overwrites a single byte of the standard setup file to choose the screen mode.
        setup[std::size_t(199 * 32 + 8)] = c.mode[0];
        st.write(kSetupPath, setup);
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
        EXPECT_EQ(s.ScrMode(), c.scrMode);
        EXPECT_EQ(s.VisLines, c.visLines);
        EXPECT_EQ(screenLayout(s.ScrMode()).windowWidth, c.width);
        EXPECT_EQ(screenLayout(s.ScrMode()).fontSize, c.fontSize);
    }
}

TEST(RecordSetfac, WorkingDateIsTodayWhenBlank) {
    FixtureStation st;
    layStation(st);
    // The STATION_NOW variable fixes the clock; a blank working date becomes that day written as
    // month-day-year, "12-15-26".
    ScopedEnv now("STATION_NOW", "2026-12-15T08:00:00");
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
    EXPECT_EQ(s.setup.StationStr[1], "12-15-26");
}

TEST(RecordSetfac, PointerFileWithAndWithoutTheSetupFileInItsFolder) {
    {
        SCOPED_TRACE("pointer to a folder holding f.vkt");
        FixtureStation st;
        layStation(st);
        fs::remove(st.hostPath(kSetupPath));
        // The pointer's text is cut at its first blank, so "g:\\sites\\maple station one" names
        // the folder "g:\\sites\\maple". The setup file found there becomes setupPath and slot 1.
        st.write("a:\\find.vkt", "g:\\sites\\maple station one");
        st.write("g:\\sites\\maple\\f.vkt", setupFile());
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
        EXPECT_EQ(s.setup.setupPath, "g:\\sites\\maple\\f.vkt");
        EXPECT_EQ(s.slot(1), "g:\\sites\\maple");
    }
    {
        SCOPED_TRACE("pointer file that is itself the setup file");
        FixtureStation st;
        layStation(st);
        fs::remove(st.hostPath(kSetupPath));
        // Record 1 begins "4" and a blank: the pointer names the folder "4".
        st.write("a:\\find.vkt", setupFile());
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(run(s, host), SetfacOutcome::Ready) << ::testing::PrintToString(host.boxes.texts());
        EXPECT_EQ(s.setup.setupPath, "a:\\find.vkt");
        EXPECT_EQ(s.slot(1), "4");
        EXPECT_EQ(s.RecPath, "c:\\qmt\\resdata\\data4\\10234.~4");
    }
}

// Nothing is laid on c:, only a setup file, template and record on e:. Finding the record there
// turns every one of the 43 slots to e:, and the template path follows.
TEST(RecordSetfac, RecordFoundOnTheSetupFilesDriveRewritesTheSlots) {
    FixtureStation st;
    st.write("e:\\qmt\\setup\\F.VKT", setupFile());
    st.write("e:\\qmt\\ref\\templ.4", templateText());
    st.write("e:\\qmt\\resdata\\data4\\10234.~4", standardRecord());
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
    EXPECT_EQ(s.RecPath, "e:\\qmt\\resdata\\data4\\10234.~4");
    for (int i = 1; i <= 43; ++i) EXPECT_EQ(s.slot(i)[0], 'e') << "slot " << i;
    EXPECT_EQ(s.TmplPath, "e:\\qmt\\ref\\templ.4");
}

TEST(RecordSetfac, TemplateFallbacks) {
    struct Case {
        const char* name;
        std::function<void(FixtureStation&)> change;
        std::string tmpl, ctmpl;
    };
    const Case cases[] = {
        {"facility's own", [](FixtureStation& f) { f.write("c:\\qmt\\ref\\ctempl.4", "x"); }, kTemplatePath,
         "c:\\qmt\\ref\\ctempl.4"},
        {"missing: .1", [](FixtureStation& f) { fs::remove(f.hostPath(kTemplatePath)); }, kFallbackTemplatePath,
         "c:\\qmt\\ref\\ctempl.1"},
        {"damaged counts as missing", [](FixtureStation& f) { f.write(kTemplatePath, templateText().substr(82)); },
         kFallbackTemplatePath, "c:\\qmt\\ref\\ctempl.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        layStation(st);
        c.change(st);
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
        EXPECT_EQ(s.TmplPath, c.tmpl);
        EXPECT_EQ(s.CTmplPath, c.ctmpl);
    }
}

TEST(RecordSetfac, OvertypeMarkers) {
    struct Case {
        bool oneOverTwo, noOv;
        int ovType;
    };
    // OvType is 1 only when the 1O2O flag exists and NoOV does not; NoOV wins when both are
    // present.
    for (const Case c : {Case{false, false, 0}, Case{true, false, 1}, Case{false, true, 0}, Case{true, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.oneOverTwo) + std::to_string(c.noOv));
        FixtureStation st;
        layStation(st);
        if (c.oneOverTwo) st.write("c:\\qmt\\prog\\setup\\1O2O", "");
        if (c.noOv) st.write("c:\\qmt\\prog\\NoOV", "");
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
        EXPECT_EQ(s.OvType, c.ovType);
    }
}

TEST(RecordSetfac, WaysItEnds) {
    struct Case {
        const char* name;
        std::function<void(FixtureStation&)> station;
        std::vector<std::string> boxes;
    };
    // The standard station with another id in the setup file, and a record
    // where that id's path leads when asked for.
    auto withId = [](std::string id, bool recordThere = false) {
        return [id, recordThere](FixtureStation& f) {
            SetupOptions o;
            o.resId = id;
            layStation(f);
            f.write(kSetupPath, setupFile(o));
            // With recordThere set, a record file really exists where the id's path leads, so the
            // refusal cannot come from a missing file.
            if (recordThere) f.write(recordPath(id), standardRecord());
        };
    };
    const Case cases[] = {
        {"no setup file", [](FixtureStation&) {}, {"Cannot Find Setup File"}},
        {"42 folder slots",
         [](FixtureStation& f) {
             SetupOptions o;
             o.slotCount = 42;
             layStation(f, o);
         },
         {"c:\\qmt\\setup\\F.VKT is incomplete: it names 42 folders, 43 are needed."}},
        {"no record file: silent",
         [](FixtureStation& f) {
             layStation(f);
             fs::remove(f.hostPath(recordPath()));
         },
         {}},
        // An id that is a path of its own is refused by name, even where a
        // file stands at the path it makes: that file is no resident's record.
        {"an id up two folders", withId("..\\..\\x"),
         {"Resident ..\\..\\x named in c:\\qmt\\setup\\F.VKT is not a valid resident id."}},
        {"an id up one folder, forward", withId("../x"),
         {"Resident ../x named in c:\\qmt\\setup\\F.VKT is not a valid resident id."}},
        {"an id of a folder below the data", withId("a\\b", true),
         {"Resident a\\b named in c:\\qmt\\setup\\F.VKT is not a valid resident id."}},
        {"an id with a drive mark", withId("c:x", true),
         {"Resident c:x named in c:\\qmt\\setup\\F.VKT is not a valid resident id."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        c.station(st);
        RecordState s;
        ScriptedRecordHost host;
        EXPECT_EQ(run(s, host), SetfacOutcome::End);
        EXPECT_EQ(host.boxes.texts(), c.boxes);
        // No ended run may reach the LoadState value that a completed setfac leaves.
        EXPECT_NE(s.LoadState, 333);
    }
}

TEST(RecordSetfac, MdsMarker) {
    FixtureStation st;
    layStation(st);
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(run(s, host), SetfacOutcome::Ready);
    // The marker path is built from the facility code and resident id. mdsMarked looks at the file
    // system each time it is called, so writing the file after setfac turns it true.
    EXPECT_EQ(mdsMarkerPath(s), "c:\\qmt\\mds\\RMDS4\\10234M.4");
    EXPECT_FALSE(mdsMarked(s));
    st.write("c:\\qmt\\mds\\RMDS4\\10234M.4", "");
    EXPECT_TRUE(mdsMarked(s));
}

// Cases show FixRoot replacing the root folder of a drive path with slot 37's root in upper case,
// keeping the path's own drive: "f:\\vkt\\email" turns "c:\\qmt\\prog\\..." into
// "c:\\VKT\\prog\\...". A slot root of qmt in any case, a four-letter slot root, a slot without a
// separator after its root, a two-letter path root, a path without a drive and an empty slot all
// leave the path as it was.
TEST(FixRootTest, MovesFlagFilesUnderSlot37sRoot) {
    struct Case {
        const char* name;
        std::string slot37, path, expected;
    };
    const Case cases[] = {
        {"standard root: unchanged", "c:\\qmt\\email", "c:\\qmt\\prog\\setup\\autop.4", "c:\\qmt\\prog\\setup\\autop.4"},
        {"standard root in lower case: unchanged", "c:\\Qmt\\email", "c:\\abc\\setup\\autop.4", "c:\\abc\\setup\\autop.4"},
        {"other root: upper case, drive kept", "f:\\vkt\\email", "c:\\qmt\\prog\\setup\\autop.4",
         "c:\\VKT\\prog\\setup\\autop.4"},
        {"slot 37 of a longer root: unchanged", "f:\\vktx\\email", "c:\\qmt\\prog\\setup\\autop.4",
         "c:\\qmt\\prog\\setup\\autop.4"},
        {"slot 37 just the root, no separator: unchanged", "f:\\vkt", "c:\\qmt\\prog\\setup\\autop.4",
         "c:\\qmt\\prog\\setup\\autop.4"},
        {"path of a shorter root: unchanged", "f:\\vkt\\email", "c:\\qm\\setup\\autop.4", "c:\\qm\\setup\\autop.4"},
        {"path without a drive: unchanged", "f:\\vkt\\email", "qmtprog\\setup\\autop.4", "qmtprog\\setup\\autop.4"},
        {"empty slot 37: unchanged", "", "c:\\qmt\\prog\\setup\\autop.4", "c:\\qmt\\prog\\setup\\autop.4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordState s;
        // 44 entries so that slot numbers, which start at 1, can index FolderTab directly up to
        // slot 43.
        s.setup.FolderTab.assign(44, "");
        s.setup.FolderTab[37] = c.slot37;
        std::string path = c.path;
        FixRoot(s, path);
        EXPECT_EQ(path, c.expected);
    }
}

}  // namespace
}  // namespace ltc::record
