// The day store and the settings file against what the dietitians rely on,
// case by case: what a load tells the print buttons even when its day cannot
// come into the grid.
#include <gtest/gtest.h>

#include <filesystem>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"

namespace ltc::menu {
namespace {

using test::FixtureStation;
using test::menuStationState;

const std::string kMenu = "c:\\qmt\\menu";
const std::string kProg = "c:\\qmt\\prog";
const std::string kPrNet = kProg + "\\PrNet1.net";

// An empty menu of 130 blank lines with its field separators.
std::string blankTemplate() {
    return test::menuDayText([](int) { return test::separatedLine(); });
}

// Facility 4 with its menu folder; menu facility 3 has a template but no
// folder, so none of its days can be made.
struct MarkerStation {
    FixtureStation fs;
    MenuState st = menuStationState();
    test::ScriptedMenuHost host;
    ScriptedDialogs& dlg = host.dlg;
    FixedEditModel& grid = host.model;

    MarkerStation() {
        std::filesystem::create_directories(fs.hostPath(kProg + "\\setup"));
        std::filesystem::create_directories(fs.hostPath(kMenu + "\\smenu4"));
        fs.write(kMenu + "\\stemp1.4", blankTemplate());
        fs.write(kMenu + "\\stemp1.1", blankTemplate());
        grid.setVisibleRows(st.GridRows);
    }
    LoadStatus go(const std::string& day, const std::string& fac) {
        st.Boxes.Form1.Text1 = day;
        st.Boxes.Form1.Text2 = "1";
        st.Boxes.Form1.Text7 = fac;
        EXPECT_TRUE(putset(st));
        return loadfil(st, host);
    }
    void setMarker(bool present) {
        if (present) fs.write(kPrNet, "");
        else std::filesystem::remove(fs.hostPath(kPrNet));
    }
};

TEST(LoadfilPrintMarker, LookedAtAlsoWhenTheDayCannotBeMade) {
    struct Case { const char* name; bool before, after; };
    const Case kCases[] = {
        {"marker put in place meanwhile", false, true},
        {"marker taken away meanwhile", true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MarkerStation s;
        s.setMarker(c.before);
        ASSERT_EQ(s.go("1", ""), LoadStatus::Loaded);
        ASSERT_EQ(s.st.NetPrn, c.before ? 1 : 0);
        s.setMarker(c.after);
        ASSERT_EQ(s.go("2", "3"), LoadStatus::DayFileMissing);
        EXPECT_EQ(s.st.NetPrn, c.after ? 1 : 0);
        // The grid still holds its own day.
        EXPECT_EQ(s.st.GridDay, "1");
    }
}

}  // namespace
}  // namespace ltc::menu
