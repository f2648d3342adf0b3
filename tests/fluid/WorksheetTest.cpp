/*
 * Exercises building, loading, opening, resetting and saving a resident's worksheet from a
 * template, and reading the sign amounts back from the saved file. A worksheet is kHydBytes bytes:
 * 77 lines of 82 bytes, 80 columns plus CR LF. So offset n * 82 + c is line n + 1, column c + 1.
 * Tests start from a fixture station with setfac run, call the worksheet functions, and compare
 * files, FluidState fields, and the scripted host's boxes, layouts and editor model. Many tests
 * load twice to show a notice is given once a run, not again when the worksheet is opened after a
 * ReSet.
 */
#include "fluid/Worksheet.h"

#include <gtest/gtest.h>

#include "FluidFixture.h"
#include "LosingRename.h"
#include "ScriptedFluidHost.h"
#include "fluid/Resident.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"

namespace ltc::fluid {
namespace {

using test::put;

class WorksheetStation : public ::testing::Test {
protected:
    // Every test starts from the fixture's standard station, resident 10234 with its record and
    // templates.
    void SetUp() override { test::layStation(st); }

    // setfac and the paths, as the start-up leaves them for the worksheet.
    FluidState started() {
        FluidState s;
        // EXPECT rather than ASSERT, since a fatal assertion cannot leave a function that returns
        // a value.
        EXPECT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        return s;
    }
    test::FixtureStation st;
    test::ScriptedFluidHost host;
    // An alias of the host's scripted boxes, so answers and shown boxes are read from one place.
    ScriptedDialogs& dialogs = host.boxes;
};

// The template with its fill-ins, column by column.
std::vector<std::string> filledTemplate(const std::string& name, const std::string& amt, const std::string& diet) {
    // Expected contents as a list of 80-column lines, which joinLines later frames with CR LF.
    auto l = test::templateLines();
    // Takes 1-based line numbers, as the worksheet's line numbers are written in these tests.
    auto at = [&](int n) -> std::string& { return l[static_cast<std::size_t>(n - 1)]; };
    at(1) = put(std::string(80, ' '), 1, "              Fluid Restriction Worksheet for " + name);
    if (!amt.empty()) at(37) = put(at(37), 33, amt);
    // The name fills a 36-column field from column 13. The caller's name must be at most 36 bytes.
    at(39) = put(at(39), 13, name + std::string(36 - name.size(), ' '));
    // The diet is padded, then cut to 69 columns from column 9, so a longer diet order loses its
    // tail.
    at(41) = put(at(41), 9, (diet + std::string(69, ' ')).substr(0, 69));
    return l;
}

TEST_F(WorksheetStation, BuildsFromTheTemplateRowOfTheAllowance) {
    struct Case {
        const char* name;
        std::string fluid;
        std::vector<std::string> split;  // 46 diet, 46 nursing, 49, 49, 51, 51, 53, 53; empty: no row
    };
    const Case cases[] = {
        {"matching key", "1500", {"900 cc ", "600 cc ", "300 cc", "300 cc", "300 cc", "200 cc", "300 cc", "100 cc"}},
        {"800 with its blank, not ' 800' or '0800'", "800 ",
         {"480 cc ", "320 cc ", "160 cc", "160 cc", "160 cc", "120 cc", "160 cc", " 40 cc"}},
        {"no matching row", "2500", {}},
        {"no allowance at all", "", {}},
    };
    const std::string name = "Eleanor Whitfield" + std::string(8, ' ');
    const std::string longDiet = " MECHANICAL SOFT NO ADDED SALT  LOW CONCENTRATED SWEETS  THICKENED LIQUIDS NECTAR";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FluidState s = started();
        s.HydTmpl = test::kTemplatePath;
        s.HydFile = test::worksheetPath("10234");
        s.ResName = name;
        s.DietText = longDiet;
        s.FluidAmt = c.fluid;
        // An older, longer file must not keep its tail.
        st.write(s.HydFile, std::string(90 * 82, 'z'));
        // makeHYD must succeed for every case, even where no split row matches or no allowance
        // exists.
        ASSERT_TRUE(makeHYD(s, dialogs, true));

        auto expected = filledTemplate(name, c.fluid, longDiet);
        if (!c.split.empty()) {
            auto at = [&](int n) -> std::string& { return expected[static_cast<std::size_t>(n - 1)]; };
            at(46) = put(put(at(46), 14, c.split[0]), 58, c.split[1]);
            at(49) = put(put(at(49), 13, c.split[2]), 62, c.split[3]);
            at(51) = put(put(at(51), 13, c.split[4]), 62, c.split[5]);
            at(53) = put(put(at(53), 13, c.split[6]), 62, c.split[7]);
        }
        const std::string got = st.read(s.HydFile);
        // Exactly kHydBytes, though the file before held 90 lines of 82 bytes.
        EXPECT_EQ(got.size(), kHydBytes);
        EXPECT_EQ(got, test::joinLines(expected));
    }
}

TEST_F(WorksheetStation, ARowServesOnlyTheLinesBelowIt) {
    auto l = test::templateLines();
    l[59] = test::splitRow("1200", {"720", "240", "240", "240", "480", "240", "160", " 80"});  // line 60
    st.write(test::kTemplatePath, test::joinLines(l));
    FluidState s = started();
    s.HydTmpl = test::kTemplatePath;
    s.HydFile = test::worksheetPath("10234");
    s.FluidAmt = "1200";
    ASSERT_TRUE(makeHYD(s, dialogs));
    const std::string got = st.read(s.HydFile);
    EXPECT_EQ(hydLine(got, 49), hydLine(test::joinLines(l), 49));
}

TEST_F(WorksheetStation, LoadBuildsTheMissingWorksheetAndReadsTheMask) {
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    EXPECT_TRUE(dialogs.shown().empty());
    // The worksheet and template paths are filled by the load from the setup read by setfac.
    EXPECT_EQ(s.HydFile, "c:\\qmt\\fluid\\mis4\\10234F.4");
    EXPECT_EQ(s.HydTmpl, "c:\\qmt\\fluidtpl\\hyd.4");
    EXPECT_EQ(s.Caption, "Fluid Restriction for 112-A  Eleanor Whitfield        ");
    EXPECT_EQ(s.HydMask, test::templateLines()[69] + "\r\n");
    EXPECT_EQ(s.HydText, st.read(s.HydFile));
    EXPECT_EQ(field(hydLine(s.HydText, 37), 33, 4), "1500");
}

TEST_F(WorksheetStation, OpenPutsTheWorksheetInTheEditor) {
    FluidState s = started();  // screen mode 1: 22 rows
    ASSERT_EQ(openHYD(s, host), LoadHyd::Loaded);
    // Opening sets the caption once, to the loaded one.
    EXPECT_EQ(host.captions, std::vector<std::string>{s.Caption});
    // The resident's worksheet, not the template: the title names her and
    // the breakfast line holds the split of her 1500 cc.
    const std::string shown = host.model.text();
    ASSERT_EQ(shown.size(), 77u * 82u);
    EXPECT_EQ(shown.substr(0, 82), "              Fluid Restriction Worksheet for Eleanor Whitfield" +
                                       std::string(17, ' ') + "\r\n");
    EXPECT_EQ(shown.substr(48 * 82 + 11, 7), test::kSep + "300 cc");
    EXPECT_EQ(shown, s.HydText);
    // One past the line length, so an 80-column line fits before the margin.
    EXPECT_EQ(host.model.rightMargin(), kHydLineLength + 1);
    ASSERT_EQ(host.layouts.size(), 1u);
    // Mode 1 gives 10500 twips, as the screen-mode table below also shows.
    EXPECT_EQ(host.layouts[0].windowWidth, 10500);
    EXPECT_EQ(host.model.SelStart(), 48 * 82 + 11);  // before the breakfast amount
    EXPECT_EQ(host.model.firstVisibleLine(), 39);
    // Focus is given exactly once, after the text and layout are set.
    EXPECT_EQ(host.focused, 1);
}

TEST_F(WorksheetStation, LoadKeepsAnExistingWorksheetAndTrimsItToSeventySevenLines) {
    std::string kept;
    for (int n = 1; n <= 80; ++n) kept += std::string(80, n <= 77 ? 'k' : 'o') + "\r\n";
    st.write(test::worksheetPath("10234"), kept);
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    EXPECT_EQ(st.read(test::worksheetPath("10234")), kept);  // loading writes nothing
    // The three extra lines are dropped in memory, leaving kHydBytes.
    ASSERT_EQ(s.HydText.size(), kHydBytes);
    EXPECT_EQ(hydLine(s.HydText, 77), std::string(80, 'k') + "\r\n");
    EXPECT_EQ(hydLine(s.HydText, 5).substr(80), "\r\n");
}

TEST_F(WorksheetStation, TemplateFallsBackToHydOne) {
    // A facility template cut short counts as missing.
    st.write(test::kTemplatePath, test::joinLines(test::templateLines()).substr(0, 76 * 82));
    auto fallback = test::templateLines();
    fallback[69] = std::string(80, ' ');
    st.write(test::kFallbackTemplatePath, test::joinLines(fallback));
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    EXPECT_EQ(s.HydTmpl, "c:\\qmt\\fluidtpl\\hyd.1");
    EXPECT_EQ(s.HydMask, std::string(80, ' ') + "\r\n");
}

TEST_F(WorksheetStation, LoadFailuresAreToldAndEnd) {
    struct Case {
        const char* name;
        std::function<void(test::FixtureStation&)> breakIt;
        std::string message;
    };
    const Case cases[] = {
        {"blank resident id", [](test::FixtureStation& f) { f.write(test::kSetupPath, test::setupFile("")); },
         "No resident is selected in the station setup."},
        {"no template under either name",
         [](test::FixtureStation& f) { std::filesystem::remove(f.hostPath(test::kTemplatePath)); },
         "c:\\qmt\\fluidtpl\\hyd.1 NOT FOUND"},
        {"a template too short",
         [](test::FixtureStation& f) { f.write(test::kTemplatePath, test::joinLines(std::vector<std::string>(70, ""))); },
         "c:\\qmt\\fluidtpl\\hyd.1 NOT FOUND"},
        {"no record file",
         [](test::FixtureStation& f) { std::filesystem::remove(f.hostPath(test::recordPath("10234"))); },
         "c:\\qmt\\resdata\\data4\\10234.~4 NOT FOUND"},
        {"no worksheet folder",
         [](test::FixtureStation& f) { std::filesystem::remove_all(f.hostPath("c:\\qmt\\fluid\\mis4")); },
         "c:\\qmt\\fluid\\mis4\\10234F.4 cannot be written: the folder is not there."},
        {"a worksheet folder slot that leaves its folder",
         [](test::FixtureStation& f) {
             // Rewrites one slot of the setup file in place to build a folder path that climbs out
             // with "..".
             std::string setup = test::setupFile("10234");
             // The slot is 30 bytes, 12 for the path and 18 blanks. The replacement is 15 plus 15,
             // so fields after it keep their offsets.
             const std::string slot = std::string("c:\\qmt\\fluid") + std::string(18, ' ');
             setup.replace(setup.find(slot), slot.size(), std::string("c:\\qmt\\fluid\\..") + std::string(15, ' '));
             f.write(test::kSetupPath, setup);
         },
         "c:\\qmt\\fluid\\..\\mis4\\10234F.4 cannot be written: the path is not valid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh station per case, so one breakage never leaks into the next.
        test::FixtureStation fresh;
        test::layStation(fresh);
        c.breakIt(fresh);
        FluidState s;
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        test::ScriptedFluidHost h;
        // openHYD returns End and shows one box for each breakage.
        EXPECT_EQ(openHYD(s, h), LoadHyd::End);
        ASSERT_EQ(h.boxes.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(h.focused, 0);  // the window is never shown
        // No worksheet is left behind, not even a partial one.
        EXPECT_FALSE(fresh.exists(test::worksheetPath("10234")));
    }
}

TEST_F(WorksheetStation, AnAllowanceChangedSinceTheWorksheetWasMadeIsToldOnce) {
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);  // built for 1500
    st.write(test::recordPath("10234"), test::recordFile({{8, {15, "800CC"}}}));
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    // A second load, as after a ReSet, must not repeat the box.
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{
        "The record's fluid allowance is 800 cc; this worksheet was made for 1500 cc. Press ReSet to rebuild it."});
    EXPECT_EQ(field(hydLine(s.HydText, 37), 33, 4), "1500");  // nothing rebuilt on its own
}

TEST_F(WorksheetStation, AnOrderWhoseAmountCannotBeReadIsNamedOnceAndGivesNoAmount) {
    // The digits "1 500" are split by a blank, so no amount can be read from the order.
    st.write(test::recordPath("10234"), test::recordFile({{2, {15, "Ann Lee"}}, {8, {15, "1 500 cc FR"}}}));
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    // The box quotes the order only up to and including "cc", not the "FR" after it.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"The record's fluid allowance could not be read from \"1 500 cc\"."});
    // Neither the worksheet's allowance nor its split says 500.
    EXPECT_EQ(field(hydLine(s.HydText, 37), 1, 80), padCut(test::templateLines()[36], 80));
    EXPECT_EQ(field(hydLine(s.HydText, 46), 1, 80), padCut(test::templateLines()[45], 80));
    // The diet line still carries the order as written, starting at column 9.
    EXPECT_EQ(field(hydLine(s.HydText, 41), 9, 13), " 1 500 cc FR ");
}

// An allowance from an older note below the diet order is told once a run,
// with the line it came from quoted without the form's frame, before the
// worksheet made for another allowance is.
TEST_F(WorksheetStation, AnAllowanceFromAnOlderNoteIsToldOnceARun) {
    const std::string fromNote =
        "The fluid allowance 800 cc was taken from line 60 of the record: \"FLUID RESTRICTION 800 CC PER DAY\"; the "
        "diet order reads \"NO ADDED SALT NO FR\".";
    struct Case {
        const char* name;
        bool worksheetFor1500;
        std::vector<std::string> boxes;
    };
    const Case kCases[] = {
        {"the worksheet made from the note's allowance", false, {fromNote}},
        {"a worksheet made for another allowance", true,
         {fromNote,
          "The record's fluid allowance is 800 cc; this worksheet was made for 1500 cc. Press ReSet to rebuild it."}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Without a worksheet, the first load of the second case builds one from the note's
        // allowance.
        std::filesystem::remove(st.hostPath(test::worksheetPath("10234")));
        if (c.worksheetFor1500) {
            FluidState before = started();
            test::ScriptedFluidHost h;
            // This load uses the standard record, so the worksheet on disk is made for 1500 before
            // the record changes.
            ASSERT_EQ(loadHYD(before, h), LoadHyd::Loaded);  // the standard record's 1500
        }
        st.write(test::recordPath("10234"),
                 test::recordFile({{8, {15, "NO ADDED SALT"}},
                                   {8, {33, "NO FR"}},
                                   {60, {1, test::kSep + "   FLUID RESTRICTION 800 CC PER DAY"}},
                                   {60, {80, test::kSep}}}));
        FluidState s = started();
        test::ScriptedFluidHost h;
        ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);
        ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);  // opened again after a ReSet
        // The allowance keeps the four-column form, "800 " with its blank.
        EXPECT_EQ(s.FluidAmt, "800 ");
        EXPECT_EQ(h.boxes.texts(), c.boxes);
        // The shared station gets its standard record back, so the next case and later tests start
        // from it.
        st.write(test::recordPath("10234"), test::standardRecord());
    }
}

// A worksheet made for an allowance the template has no split row for above
// lines 46-53 keeps the template's text there, and the sign prints blank
// shift amounts: said once each time the worksheet is made, never when it
// is only opened.
TEST_F(WorksheetStation, AnAllowanceWithoutASplitIsToldWhenTheWorksheetIsMade) {
    struct Case {
        const char* name;
        std::string order;             // line 8 columns 33-45
        int rowAt;                     // a template row for the order's allowance at this line; 0: none
        bool houseTemplate;            // the facility template removed, hyd.1 in its place
        std::vector<std::string> boxes;  // at the first load
    };
    const Case kCases[] = {
        {"no row", "2000 CC FR", 0, false,
         {"c:\\qmt\\fluidtpl\\hyd.4 has no split for 2000 cc: the sign's shift amounts are blank."}},
        {"three digits", "500 CC FR", 0, false,
         {"c:\\qmt\\fluidtpl\\hyd.4 has no split for 500 cc: the sign's shift amounts are blank."}},
        {"the house template", "2000 CC FR", 0, true,
         {"c:\\qmt\\fluidtpl\\hyd.1 has no split for 2000 cc: the sign's shift amounts are blank."}},
        {"a row below the split lines fills none of them", "2000 CC FR", 60, false,
         {"c:\\qmt\\fluidtpl\\hyd.4 has no split for 2000 cc: the sign's shift amounts are blank."}},
        {"a row above them", "2000 CC FR", 12, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::FixtureStation fresh;
        test::layStation(fresh);
        auto tmpl = test::templateLines();
        // Index rowAt - 1 is line rowAt. The 2000 row replaces that template line.
        if (c.rowAt) tmpl[std::size_t(c.rowAt - 1)] = test::splitRow("2000", {"1200", "400", "400", "400", "800", "400", "250", "150"});
        fresh.write(c.houseTemplate ? test::kFallbackTemplatePath : test::kTemplatePath, test::joinLines(tmpl));
        // The facility template is removed after hyd.1 is written, so only the house template is
        // found.
        if (c.houseTemplate) std::filesystem::remove(fresh.hostPath(test::kTemplatePath));
        fresh.write(test::recordPath("10234"), test::recordFile({{8, {15, "NO ADDED SALT"}}, {8, {33, c.order}}}));
        FluidState s;
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        test::ScriptedFluidHost h;
        ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);
        EXPECT_EQ(h.boxes.texts(), c.boxes);
        // Where a row serves the split lines, there is no notice and nothing more to check.
        if (c.boxes.empty()) continue;
        for (int n : {46, 49, 51, 53}) EXPECT_EQ(hydLine(s.HydText, n), hydLine(test::joinLines(tmpl), n)) << n;

        ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);  // opened, not made: nothing more
        EXPECT_EQ(h.boxes.texts(), c.boxes);
        h.boxes.addAnswer("Yes");
        bool end = false;
        // Making the worksheet again, after the Yes, gives the notice once more.
        ASSERT_TRUE(resetHYD(s, h, end));  // made again
        // Expected boxes: the first notice, the ReSet question, then the same notice again.
        std::vector<std::string> again = c.boxes;
        again.push_back(kResetQuestion);
        again.push_back(c.boxes.back());
        EXPECT_EQ(h.boxes.texts(), again);
    }
}

// No amount above 400 anywhere in the record: the worksheet and its sign
// would read "cc Fluid Restriction" with no word. The nurse is told once a
// run, whether the worksheet is made or opened, with the order's text.
TEST_F(WorksheetStation, ARecordWithoutAnAllowanceIsToldOnce) {
    struct Case {
        const char* name;
        std::multimap<int, std::pair<int, std::string>> record;
        bool worksheetThere;
        std::string notice;
    };
    const Case kCases[] = {
        {"an order without an amount, the worksheet made",
         {{8, {15, "NO ADDED SALT"}}, {8, {33, "2 GM NA"}}, {52, {11, "Juice 240cc"}}}, false,
         "No fluid allowance could be read from the record; its diet order reads \"NO ADDED SALT 2 GM NA\"."},
        {"the same, the worksheet opened", {{8, {15, "NO ADDED SALT"}}, {8, {33, "2 GM NA"}}}, true,
         "No fluid allowance could be read from the record; its diet order reads \"NO ADDED SALT 2 GM NA\"."},
        {"a small amount before cc in the order", {{8, {15, "240CC JUICE"}}, {55, {11, "Prune juice 120cc"}}}, false,
         "No fluid allowance could be read from the record; its diet order reads \"240CC JUICE\"."},
        {"no diet order at all", {{2, {15, "Ann Lee"}}}, false,
         "No fluid allowance could be read from the record; it holds no diet order."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        st.write(test::recordPath("10234"), test::recordFile(c.record));
        // Each case starts without a worksheet unless one is written for it just below.
        std::filesystem::remove(st.hostPath(test::worksheetPath("10234")));
        // The template written as a worksheet makes the load open it instead of making it.
        if (c.worksheetThere) st.write(test::worksheetPath("10234"), test::joinLines(test::templateLines()));
        FluidState s = started();
        test::ScriptedFluidHost h;
        ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);
        ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);  // opened again after a ReSet
        // FluidAmt stays empty, so the worksheet and its sign have no amount.
        EXPECT_EQ(s.FluidAmt, "");
        EXPECT_EQ(h.boxes.texts(), std::vector<std::string>{c.notice});
    }
}

// An empty facility template is told, once a run, before the house
// template stands in for it; a template merely cut short is not a list
// left empty and goes over to hyd.1 without a word.
TEST_F(WorksheetStation, AnEmptyFacilityTemplateIsToldOnce) {
    struct Case {
        const char* name;
        std::string facility;
        bool houseTemplate;
        std::vector<std::string> boxes;
    };
    const Case kCases[] = {
        {"no byte", "", true, {"c:\\qmt\\fluidtpl\\hyd.4 is empty."}},
        {"an old copy's end mark", "\x1a", true, {"c:\\qmt\\fluidtpl\\hyd.4 is empty."}},
        {"no house template either", "", false,
         {"c:\\qmt\\fluidtpl\\hyd.4 is empty.", "c:\\qmt\\fluidtpl\\hyd.1 NOT FOUND"}},
        {"cut short", test::joinLines(test::templateLines()).substr(0, 40 * 82), true, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::FixtureStation fresh;
        test::layStation(fresh);
        // The facility template is written even when it has no bytes, so it exists yet holds
        // nothing.
        fresh.write(test::kTemplatePath, c.facility);
        if (c.houseTemplate) fresh.write(test::kFallbackTemplatePath, test::joinLines(test::templateLines()));
        FluidState s;
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        test::ScriptedFluidHost h;
        // Without the house template, the load cannot go on and ends.
        const LoadHyd want = c.houseTemplate ? LoadHyd::Loaded : LoadHyd::End;
        ASSERT_EQ(loadHYD(s, h), want);
        if (c.houseTemplate) {
            EXPECT_EQ(s.HydTmpl, "c:\\qmt\\fluidtpl\\hyd.1");
            // A second load, as after a ReSet, must not tell of the empty template again.
            ASSERT_EQ(loadHYD(s, h), want);  // opened again after a ReSet
        }
        EXPECT_EQ(h.boxes.texts(), c.boxes);
    }
}

// A write the disk refuses for want of room says so, as the other savers'
// boxes do; the worksheet on the disk stays as it was.
TEST_F(WorksheetStation, AFullDiskIsSaidSo) {
    const std::string full = "c:\\qmt\\fluid\\mis4\\10234F.4 cannot be written: the disk is full.";
    {
        SCOPED_TRACE("the worksheet made at the start");
        FluidState s = started();
        test::ScriptedFluidHost h;
        {
            // 1000 bytes is less than one worksheet (77 * 82 = 6314), so the write fails for want
            // of room.
            test::FileSizeLimit limit(1000);
            EXPECT_EQ(loadHYD(s, h), LoadHyd::End);
        }
        EXPECT_EQ(h.boxes.texts(), std::vector<std::string>{full});
        // The failed write leaves no worksheet file, not even a short one.
        EXPECT_FALSE(st.exists(test::worksheetPath("10234")));
    }
    {
        SCOPED_TRACE("ReSet");
        FluidState s = started();
        ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
        const std::string before = st.read(s.HydFile);
        // The answer to the ReSet question; the rebuild then meets the size cap.
        dialogs.addAnswer("Yes");
        bool end = false;
        {
            test::FileSizeLimit limit(1000);
            // resetHYD returns false and sets end, so the window closes after the box.
            EXPECT_FALSE(resetHYD(s, host, end));
        }
        EXPECT_TRUE(end);
        EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{" ERASE and Setup Worksheet ?", full}));
        // The worksheet on disk is the one loaded before the ReSet.
        EXPECT_EQ(st.read(s.HydFile), before);
    }
}

// A client that took the worksheet away and refused the new one leaves the
// nurse's edit only in the copy the save kept: Esc's box names it, and the
// next start says so before it builds the worksheet anew from the template.
TEST_F(WorksheetStation, AWorksheetMissingBesideItsKeptCopyIsToldBeforeItIsBuiltAnew) {
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    s.HydText.replace(std::size_t(48 * 82 + 12), 6, "450 cc");
    SharedSaveOutcome out;
    {
        // The file-size cap is gone when the scope closes, so the checks below read the real
        // files.
        test::LosingRename losing("10234F.4");
        out = saveHYD(s, dialogs);
    }
    ASSERT_EQ(out.status, SharedSaveOutcome::Status::Failed);
    const std::string words = s.HydFile + " cannot be written.  What was to be saved is kept in ";
    const std::string box = cannotWriteMessage(s.HydFile, out.failure);
    // rfind at position 0 is true only when the box starts with words.
    ASSERT_EQ(box.rfind(words, 0), 0u) << box;
    // The kept copy's path is read out of the box: as long as the worksheet path plus 12 bytes.
    const std::string kept = box.substr(words.size(), s.HydFile.size() + 12);
    EXPECT_EQ(box, words + kept + ".");
    EXPECT_EQ(st.read(kept).substr(48 * 82 + 12, 6), "450 cc");
    // The worksheet itself is gone; only the kept copy holds the edit.
    ASSERT_FALSE(st.exists(s.HydFile));

    FluidState next = started();
    test::ScriptedFluidHost h;
    // The next start still loads: it tells of the kept copy and then builds the worksheet anew.
    ASSERT_EQ(loadHYD(next, h), LoadHyd::Loaded);
    EXPECT_EQ(h.boxes.texts(), std::vector<std::string>{s.HydFile + " is not there, but what was to be saved in it is kept in " +
                                                       kept + ".  It is made anew from " + test::kTemplatePath +
                                                       "; the kept copy stays as it is."});
    EXPECT_EQ(st.read(next.HydFile).substr(48 * 82 + 12, 6), "300 cc") << "built anew from the template";
    EXPECT_EQ(st.read(kept).substr(48 * 82 + 12, 6), "450 cc") << "the kept copy is left as it is";
}

TEST_F(WorksheetStation, ResetAsksThenRebuilds) {
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    // Overwritten with 'e' bytes, so a rebuild is seen and a refused one is too.
    st.write(s.HydFile, std::string(kHydBytes, 'e'));
    bool end = true;
    // "No" leaves the file alone, returns false and leaves end false.
    dialogs.addAnswer("No");
    EXPECT_FALSE(resetHYD(s, host, end));
    EXPECT_FALSE(end);
    EXPECT_EQ(st.read(s.HydFile), std::string(kHydBytes, 'e'));
    dialogs.addAnswer("Yes");
    EXPECT_TRUE(resetHYD(s, host, end));
    EXPECT_EQ(hydLine(st.read(s.HydFile), 49).substr(12, 6), "300 cc");
    // Two questions in all, one for each resetHYD call; the first is a Yes/No box with the erase
    // text.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].kind, BoxKind::YesNo);
    EXPECT_EQ(dialogs.shown()[0].text, " ERASE and Setup Worksheet ?");
}

TEST_F(WorksheetStation, SaveWritesTheEditorsTextWhole) {
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    // One byte, the breakfast amount's first digit, turning 300 into 400.
    s.HydText[48 * 82 + 12] = '4';
    ASSERT_TRUE(saveHYD(s, host.dialogs()));
    EXPECT_EQ(st.read(s.HydFile), s.HydText);

    // With the folder gone, the same save fails and returns false.
    std::filesystem::remove_all(st.hostPath("c:\\qmt\\fluid\\mis4"));
    EXPECT_FALSE(saveHYD(s, host.dialogs()));
}

TEST_F(WorksheetStation, SignAmountsComeFromTheSavedWorksheet) {
    FluidState s = started();
    ASSERT_EQ(loadHYD(s, host), LoadHyd::Loaded);
    // A nurse typed a four-digit nursing total over "600 cc " and a new
    // supper amount; the editor text is not what is read, the file is.
    std::string text = s.HydText;
    text.replace(45 * 82 + 57, 4, "1000");
    text.replace(52 * 82 + 12, 3, " 50");
    st.write(s.HydFile, text);
    // The editor text is blanked, so every amount below can only have come from the file.
    s.HydText = std::string(kHydBytes, ' ');
    ASSERT_TRUE(getHYD(s));
    EXPECT_EQ(s.SignAmt, "1500");
    EXPECT_EQ(s.DietTot, "900");
    EXPECT_EQ(s.NursTot, "1000");
    EXPECT_EQ(s.BrkAmt, "300");
    EXPECT_EQ(s.DayAmt, "300");
    EXPECT_EQ(s.LchAmt, "300");
    EXPECT_EQ(s.EveAmt, "200");
    // The blank before 50 is dropped.
    EXPECT_EQ(s.SupAmt, "50");
    EXPECT_EQ(s.NightAmt, "100");
}

TEST(Worksheet, AmountOfAField) {
    // Leading and trailing blanks and the "cc" suffix are dropped in either case; a blank field
    // gives "".
    EXPECT_EQ(amountOf("300 cc"), "300");
    EXPECT_EQ(amountOf(" 900 cc "), "900");
    EXPECT_EQ(amountOf("1000cc"), "1000");
    EXPECT_EQ(amountOf("      "), "");
    EXPECT_EQ(amountOf(" 250 CC"), "250");
}

TEST(Worksheet, EditorLayoutByScreenMode) {
    struct Case { int mode, rows, width; };
    // Modes 0 and 1 share one layout. Mode 4 gives 0 rows and width 0, and the scripted host's
    // layoutEditor skips setVisibleRows for 0 rows.
    for (const Case c : {Case{0, 22, 10500}, Case{1, 22, 10500}, Case{2, 30, 15840}, Case{3, 40, 15840}, Case{4, 0, 0}}) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(editorLayout(c.mode).rows, c.rows);
        EXPECT_EQ(editorLayout(c.mode).windowWidth, c.width);
    }
}

}  // namespace
}  // namespace ltc::fluid
