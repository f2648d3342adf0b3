// The start-up in order, with the window side recorded: where it stops, what
// it has done by then, and what it leaves in the program state.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuTestStation.h"
#include "ScriptedMenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {
namespace {

using test::MenuStation;

// The scripted window with three printers, the third the default; steps()
// are its calls of the start-up's own steps, "loadfil" where the loader began
// (its first caption).
struct RecordingHost : test::ScriptedMenuHost {
    RecordingHost() {
        printers = {"LaserJet 4", "PDF", "Office"};
        // Index 2 makes the third printer, "Office", the default.
        defaultPrinter = 2;
    }
    // Filters the host's recorded calls down to the start-up's own steps, in call order. The first
    // caption stands for the loader; later captions add nothing, so "loadfil" appears at most
    // once.
    std::vector<std::string> steps() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            if (c == "caption") {
                if (std::find(out.begin(), out.end(), "loadfil") == out.end()) out.push_back("loadfil");
            } else if (c == "instance" || c.rfind("size ", 0) == 0 || c == "Text22" || c == "signature" ||
                       c == "printers" || c == "Combo1" || c == "layout" || c == "openPreview") {
                out.push_back(c);
            }
        }
        return out;
    }
};

// The full order of a start-up that runs to the end. The size step comes second, before the setup
// file is read (the no-setup case below runs it), so its value is the same on every station.
const std::vector<std::string> kAllSteps = {"instance", "size 15840x12240", "Text22", "signature",
                                            "printers", "Combo1", "layout", "loadfil",
                                            "openPreview"};

TEST(StartUp, StepsInOrderOnAGoodStation) {
    MenuStation station(2);
    // The clock is fixed at 9:41:37 on 12-15-2026.
    test::ScopedEnv now("STATION_NOW", "2026-12-15T09:41:37");
    MenuState st;
    RecordingHost host;
    ScriptedDialogs& dlg = host.dlg;
    EXPECT_EQ(runStartUp(st, host), StartUpOutcome::Running);
    EXPECT_EQ(host.steps(), kAllSteps);
    // A good station shows no dialog at all.
    EXPECT_TRUE(dlg.shown().empty());
    EXPECT_EQ(st.Setup.FacCode, "4");
    EXPECT_EQ(host.text22, "12-01-26");
    EXPECT_EQ(st.Boxes.Form1.Text22, "12-01-26");
    EXPECT_EQ(st.LineLen, 226);
    EXPECT_EQ(st.Printers, host.listed);
    EXPECT_EQ(st.PrnDefault, 2);
    // This station has no signa file, so there is no signature and no picture.
    EXPECT_EQ(st.SigOK, 0);
    EXPECT_EQ(host.picture, "");
    EXPECT_EQ(st.GridRows, 34);
    EXPECT_EQ(host.layout.gridWidth, 11940);
}

TEST(StartUp, SignatureOfTheDayAtTheClockOfTheStart) {
    MenuStation station(1);
    station.fs.write(test::kProgSlot + "\\setup\\signa.4", "mw     12-15-2026");
    station.fs.write(test::kPicsSlot + "\\SIG\\mw7.bmp", "B");
    station.fs.write(test::kPicsSlot + "\\SIG\\mw3.jpg", "J");
    // One facility-4 signa dated 12-15-2026 and two pictures. Each case's clock picks the digit:
    // 9:41:37 gives 7, "4:20:03 PM" gives 3, and 8:00:05 gives 5, which has no picture. On 12-16
    // the signa date no longer matches.
    struct Case { const char* name; const char* now; int SigOK; std::string picture; };
    const Case kCases[] = {
        {"digit 7 has a bmp", "2026-12-15T09:41:37", 1, test::kPicsSlot + "\\SIG\\mw7.bmp"},
        {"digit 3 has a jpg", "2026-12-15T16:20:03", 1, test::kPicsSlot + "\\SIG\\mw3.jpg"},
        {"digit 5 has none", "2026-12-15T08:00:05", 0, ""},
        {"the next day the signa date is stale", "2026-12-16T09:41:37", 0, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnv now("STATION_NOW", c.now);
        MenuState st;
        RecordingHost host;
        ASSERT_EQ(runStartUp(st, host), StartUpOutcome::Running);
        EXPECT_EQ(st.SigOK, c.SigOK);
        EXPECT_EQ(st.SigPicture, c.picture);
        EXPECT_EQ(host.picture, c.picture);
    }
}

TEST(StartUp, StopsWithItsMessageBeforeTheGridLoads) {
    struct Case {
        const char* name;
        bool setup, diet, templ, duplicate;
        StartUpOutcome outcome;
        std::vector<std::string> messages;
        std::size_t stepsRun;  // of kAllSteps
    };
    // Each case stops one stage further on. A duplicate stops after instance, a missing setup
    // after size, a missing diet after Combo1 (before layout), and a missing template once the
    // loader has begun (before openPreview).
    const Case kCases[] = {
        {"another copy runs: nothing is touched", true, true, true, true,
         StartUpOutcome::DuplicateInstance, {}, 1},
        {"no setup file", false, true, true, false, StartUpOutcome::NoSetupFile,
         {"Cannot Find Setup File"}, 2},
        {"no diet file: the fallback's path is named", true, false, true, false, StartUpOutcome::NoDietFile,
         {"c:\\qmt\\ref\\Diet1  Diet File NOT FOUND."}, 6},
        {"no template: the loader reported it", true, true, false, false, StartUpOutcome::NoTemplate,
         {"c:\\qmt\\menu\\smenu1\\stemp1.1 NOT FOUND"}, 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::FixtureStation fs;
        if (c.setup) fs.write(test::kSetupPath, test::setupFile(3));
        // Diet4 is the facility's own diet file. Without it, and without the Diet1 fallback, the
        // message names Diet1.
        if (c.diet) fs.write(test::kRefSlot + "\\Diet4", "");
        if (c.templ) fs.write(test::kMenuSlot + "\\stemp1.4", test::menuTemplate());
        MenuState st;
        RecordingHost host;
        ScriptedDialogs& dlg = host.dlg;
        host.duplicate = c.duplicate;
        EXPECT_EQ(runStartUp(st, host), c.outcome);
        EXPECT_EQ(dlg.texts(), c.messages);
        EXPECT_EQ(host.steps(), std::vector<std::string>(kAllSteps.begin(), kAllSteps.begin() + long(c.stepsRun)));
    }
}

TEST(StartUp, ASetupFileTooShortForTheMenuProgramStopsWithItsProblem) {
    test::FixtureStation fs;
    std::string setup = test::setupFile(2);
    setup.replace(5, 2, "20");  // 20 folder slots: the menu program needs 39
    fs.write(test::kSetupPath, setup);
    fs.write(test::kRefSlot + "\\Diet4", "");
    MenuState st;
    RecordingHost host;
    ScriptedDialogs& dlg = host.dlg;
    // The start-up stops after instance and size with a single message, whose wording this test
    // does not fix.
    EXPECT_EQ(runStartUp(st, host), StartUpOutcome::BrokenSetup);
    ASSERT_EQ(dlg.texts().size(), 1u);
    EXPECT_FALSE(dlg.texts()[0].empty());
    EXPECT_EQ(host.steps(), std::vector<std::string>(kAllSteps.begin(), kAllSteps.begin() + 2));
}

TEST(StartUp, EitherDietFileWillDo) {
    struct Case { const char* name; const char* file; };
    // Each case writes one diet file, Diet4 or Diet1; either one lets the start-up run on with no
    // dialog.
    const Case kCases[] = {{"the facility's own", "\\Diet4"}, {"the fallback", "\\Diet1"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MenuStation station(2, false);
        station.fs.write(test::kRefSlot + c.file, "");
        MenuState st;
        RecordingHost host;
        ScriptedDialogs& dlg = host.dlg;
        EXPECT_EQ(runStartUp(st, host), StartUpOutcome::Running);
        EXPECT_TRUE(dlg.shown().empty());
    }
}

TEST(StartUp, ScreenModeSetsTheLayout) {
    struct Case { int ScrMode; int GridRows; int windowWidth; };
    // Screen mode gives 26, 34 or 50 grid rows and a window 10500 or 15840 wide.
    const Case kCases[] = {{1, 26, 10500}, {2, 34, 15840}, {3, 50, 15840}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ScrMode);
        MenuStation station(c.ScrMode);
        MenuState st;
        RecordingHost host;
        ASSERT_EQ(runStartUp(st, host), StartUpOutcome::Running);
        EXPECT_EQ(st.Setup.ScrMode, c.ScrMode);
        EXPECT_EQ(st.GridRows, c.GridRows);
        EXPECT_EQ(host.layout.windowWidth, c.windowWidth);
    }
}

}  // namespace
}  // namespace ltc::menu
