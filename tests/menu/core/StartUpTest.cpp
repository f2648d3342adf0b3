// The start-up in order, with the window side recorded: where it stops, what
// it has done by then, and what it leaves in the program state.
#include <gtest/gtest.h>

#include "MenuTestStation.h"
#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {
namespace {

using test::MenuStation;

struct RecordingHost : StartUpHost {
    std::vector<std::string> calls;
    bool duplicate = false;
    bool dayLoads = true;
    ScreenLayout layout;
    std::string text22, picture = "unset";
    std::vector<std::string> listed;

    bool forwardToRunningInstance() override { calls.push_back("instance"); return duplicate; }
    void sizeWindow(int w, int h) override {
        calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    void setText22(const std::string& t) override { calls.push_back("Text22"); text22 = t; }
    void showSignature(const std::string& p) override { calls.push_back("signature"); picture = p; }
    std::vector<std::string> printerNames() override {
        calls.push_back("printers");
        return {"LaserJet 4", "PDF", "Office"};
    }
    int defaultPrinterIndex() override { return 2; }
    void fillPrinterList(const std::vector<std::string>& n) override { calls.push_back("Combo1"); listed = n; }
    void layOut(const ScreenLayout& l) override { calls.push_back("layout"); layout = l; }
    bool loadDay() override { calls.push_back("loadfil"); return dayLoads; }
};

const std::vector<std::string> kAllSteps = {"instance", "size 15840x12240", "Text22", "signature",
                                            "printers", "Combo1", "layout", "loadfil"};

TEST(StartUp, StepsInOrderOnAGoodStation) {
    MenuStation station(2);
    test::ScopedEnv now("STATION_NOW", "2026-12-15T09:41:37");
    MenuState st;
    ScriptedDialogs dlg;
    RecordingHost host;
    EXPECT_EQ(runStartUp(st, dlg, host), StartUpOutcome::Running);
    EXPECT_EQ(host.calls, kAllSteps);
    EXPECT_TRUE(dlg.shown().empty());
    EXPECT_EQ(st.Setup.FacCode, "4");
    EXPECT_EQ(host.text22, "12-01-26");
    EXPECT_EQ(st.Boxes.Form1.Text22, "12-01-26");
    EXPECT_EQ(st.LineLen, 226);
    EXPECT_EQ(st.Printers, host.listed);
    EXPECT_EQ(st.PrnDefault, 2);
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
        ScriptedDialogs dlg;
        RecordingHost host;
        ASSERT_EQ(runStartUp(st, dlg, host), StartUpOutcome::Running);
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
    const Case kCases[] = {
        {"another copy runs: nothing is touched", true, true, true, true,
         StartUpOutcome::DuplicateInstance, {}, 1},
        {"no setup file", false, true, true, false, StartUpOutcome::NoSetupFile,
         {"Cannot Find Setup File"}, 2},
        {"no diet file: the fallback's path is named", true, false, true, false, StartUpOutcome::NoDietFile,
         {"c:\\qmt\\ref\\Diet1  Diet File NOT FOUND."}, 6},
        {"no template: the loader reported it", true, true, false, false, StartUpOutcome::NoTemplate, {}, 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::FixtureStation fs;
        if (c.setup) fs.write(test::kSetupPath, test::setupFile(3));
        if (c.diet) fs.write(test::kRefSlot + "\\Diet4", "");
        MenuState st;
        ScriptedDialogs dlg;
        RecordingHost host;
        host.duplicate = c.duplicate;
        host.dayLoads = c.templ;
        EXPECT_EQ(runStartUp(st, dlg, host), c.outcome);
        EXPECT_EQ(dlg.texts(), c.messages);
        EXPECT_EQ(host.calls, std::vector<std::string>(kAllSteps.begin(), kAllSteps.begin() + long(c.stepsRun)));
    }
}

TEST(StartUp, ASetupFileTooShortForTheMenuProgramStopsWithItsProblem) {
    test::FixtureStation fs;
    std::string setup = test::setupFile(2);
    setup.replace(5, 2, "20");  // 20 folder slots: the menu program needs 39
    fs.write(test::kSetupPath, setup);
    fs.write(test::kRefSlot + "\\Diet4", "");
    MenuState st;
    ScriptedDialogs dlg;
    RecordingHost host;
    EXPECT_EQ(runStartUp(st, dlg, host), StartUpOutcome::BrokenSetup);
    ASSERT_EQ(dlg.texts().size(), 1u);
    EXPECT_FALSE(dlg.texts()[0].empty());
    EXPECT_EQ(host.calls, std::vector<std::string>(kAllSteps.begin(), kAllSteps.begin() + 2));
}

TEST(StartUp, EitherDietFileWillDo) {
    struct Case { const char* name; const char* file; };
    const Case kCases[] = {{"the facility's own", "\\Diet4"}, {"the fallback", "\\Diet1"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MenuStation station(2, false);
        station.fs.write(test::kRefSlot + c.file, "");
        MenuState st;
        ScriptedDialogs dlg;
        RecordingHost host;
        EXPECT_EQ(runStartUp(st, dlg, host), StartUpOutcome::Running);
        EXPECT_TRUE(dlg.shown().empty());
    }
}

TEST(StartUp, ScreenModeSetsTheLayout) {
    struct Case { int ScrMode; int GridRows; int windowWidth; };
    const Case kCases[] = {{1, 26, 10500}, {2, 34, 15840}, {3, 50, 15840}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ScrMode);
        MenuStation station(c.ScrMode);
        MenuState st;
        ScriptedDialogs dlg;
        RecordingHost host;
        ASSERT_EQ(runStartUp(st, dlg, host), StartUpOutcome::Running);
        EXPECT_EQ(st.Setup.ScrMode, c.ScrMode);
        EXPECT_EQ(st.GridRows, c.GridRows);
        EXPECT_EQ(host.layout.windowWidth, c.windowWidth);
    }
}

}  // namespace
}  // namespace ltc::menu
