// The demo station's item lists against its menu days: a re-spread of a demo
// day puts the regular item on the regular column and its alternates on the
// pureed, renal and other columns, as the days were planned.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FixtureStation.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/GridEditor.h"
#include "menu/core/MenuState.h"
#include "menu/core/Respread.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using test::FixtureStation;

TEST(ItemListDemo, ReSpreadOfADemoDayKeepsItsPlannedColumns) {
    const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo" / "station" / "c" / "qmt" / "menu";
    ASSERT_TRUE(fs::exists(demo / "ENTREE.ML")) << "the demo item list is missing";
    ASSERT_TRUE(fs::exists(demo / "smenu4" / "M1T1.4")) << "the demo menu day is missing";
    FixtureStation station;
    fs::create_directories(station.hostPath("c:\\qmt\\menu"));
    fs::copy(demo, station.hostPath("c:\\qmt\\menu"), fs::copy_options::recursive);

    MenuState st;
    st.Setup.FolderTab.assign(40, "");
    st.Setup.FolderTab[6] = "c:\\qmt\\menu";
    st.MenuFac = st.GridFac = "4";
    st.GridDay = st.DayText = "1";
    st.GridSet = st.SetText = "1";
    st.DayFile = "c:\\qmt\\menu\\smenu4\\M1T1.4";
    st.Boxes.Form1.Text15 = "4";
    st.Boxes.Form1.Text16 = "128";
    test::ScriptedMenuHost host{"mealplot", {"Yes"}};
    FixedEditModel& grid = host.model;
    ScriptedDialogs& dlg = host.dlg;
    grid.setText(station.read(st.DayFile));
    st.MenuText = grid.text();

    const std::string before = station.read("c:\\qmt\\menu\\smenu4\\M1T1.4");
    Respread(st, host);
    const std::string after = station.read("c:\\qmt\\menu\\smenu4\\M1T1.4");
    EXPECT_EQ(dlg.shown().size(), 1u) << "only the batch question";

    // Lunch entree (line 49): regular, mechanical soft and pureed columns.
    const std::string line = menuRecord(after, 49);
    EXPECT_EQ(trimRight(field(line, 19, 25)), trimRight(field(menuRecord(before, 49), 19, 25)));
    EXPECT_EQ(trimRight(field(line, 49, 25)), "Ground Meat and Gravy");
    EXPECT_EQ(trimRight(field(line, 79, 25)), "Pureed Meat");
    // Most planned columns come back as they were.
    int same = 0, spread = 0;
    for (int n = 4; n <= 128; ++n) {
        const std::string a = menuRecord(after, n), b = menuRecord(before, n);
        if (structuralLine(b, n) || b[5] == ' ' || trimBoth(field(b, 15, 3)).empty()) continue;
        for (int c = 0; c < 7; ++c) {
            ++spread;
            if (field(a, 15 + 30 * c, 29) == field(b, 15 + 30 * c, 29)) ++same;
        }
    }
    ASSERT_GT(spread, 0);
    EXPECT_GE(same * 10, spread * 9) << same << " of " << spread << " diet columns as planned";
}

}  // namespace
}  // namespace ltc::menu
