// The demo station's menu data loads as the program expects it: every day
// and template in shape, the templates' masks open on the item fields, and
// the demo day of the station's facility comes up in the grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FixtureStation.h"
#include "ScriptedMenuHost.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
// The demo station's menu folder in the source tree; each test below stops with a message if it is
// not there.
const fs::path kDemoMenu = fs::path(LTC_SOURCE_DIR) / "demo/station/c/qmt/menu";

// Reads the host file whole and in binary mode, so CR LF and any stray bytes reach the shape check
// unchanged; a file that cannot be opened reads as an empty string.
std::string readHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DemoMenuData, DaysAndTemplatesAreInShape) {
    ASSERT_TRUE(fs::exists(kDemoMenu)) << "the demo menu data is missing: " << kDemoMenu;
    int files = 0;
    // Recursive, so the day files in the facility subfolders are checked along with the templates
    // beside them.
    for (const auto& e : fs::recursive_directory_iterator(kDemoMenu)) {
        const std::string name = e.path().filename().string();
        // Day files and templates; the menu index (MIndex) is no day.
        if (!e.is_regular_file() || (name[0] != 'M' && name.rfind("stemp", 0) != 0)) continue;
        if (name.rfind("MIndex", 0) == 0) continue;
        SCOPED_TRACE(e.path().string());
        ++files;
        const std::string bytes = readHost(e.path());
        // A file already equal to what normalizeMenuText makes of it needs no reshaping when it is
        // loaded.
        ASSERT_EQ(bytes, normalizeMenuText(bytes));
        for (int n : {2, 46, 83, 123}) {
            const std::string header = menuLine(bytes, n);
            EXPECT_EQ(header[5], ' ') << "a header line holds no category";
            for (int c = 1; c <= 7; ++c) {
                // Column c's 3-character field starts at 19 + 30·(c−1): 19 for column 1, 199 for
                // column 7.
                long profile = readLeadingDigits(field(header, 19 + 30 * (c - 1), 3));
                EXPECT_GE(profile, 1);
                EXPECT_LE(profile, 19);
            }
        }
        if (name.rfind("stemp", 0) == 0) {
            const std::string mask = fieldMaskOf(bytes);
            for (int c = 1; c <= 7; ++c)
                EXPECT_EQ(field(mask, 15 + 30 * (c - 1), 29), std::string(29, ' ')) << "column " << c;
            EXPECT_EQ(mask[13], kSeparator);
        }
    }
    // At least 9 + 3·28·2 = 177 files must have been checked.
    EXPECT_GE(files, 9 + 3 * 28 * 2);
}

TEST(DemoMenuData, StationDayLoads) {
    ASSERT_TRUE(fs::exists(kDemoMenu)) << "the demo menu data is missing: " << kDemoMenu;
    test::FixtureStation station;
    fs::copy(fs::path(LTC_SOURCE_DIR) / "demo/station/c", station.root() / "c",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    MenuState st;
    st.Setup.FacCode = "4";
    st.Setup.FolderTab.assign(44, "");
    st.Setup.FolderTab[6] = "c:\\qmt\\menu";
    st.Setup.FolderTab[23] = "c:\\qmt\\prog";
    st.Setup.FolderTab[39] = "c:\\qmt\\ref";
    test::ScriptedMenuHost host{""};
    ScriptedDialogs& dlg = host.dlg;
    // Passes when Diet4 or Diet1 is in slot 39's folder.
    EXPECT_TRUE(dietFileCheck(st, dlg));
    ASSERT_EQ(loadfil(st, host), LoadStatus::Loaded);
    EXPECT_TRUE(dlg.shown().empty());
    // No putset has run, so the boxes are at their start values, and these give day 1 of set 1.
    EXPECT_EQ(st.DayFile, "c:\\qmt\\menu\\smenu4\\M1T1.4");
    EXPECT_EQ(st.TmpFile, "c:\\qmt\\menu\\stemp1.4");
    EXPECT_NE(st.MsgPath, "");
    EXPECT_EQ(st.SigInfo, "RD LD #4471");
    // Set 4 has only the .1 fallback template.
    st.Boxes.Form1.Text2 = "4";
    // putset stores set 4 so that the next loadfil reads it; stemp4.1 is the second place of the
    // template search.
    ASSERT_TRUE(putset(st, host.dialogs()));
    ASSERT_EQ(loadfil(st, host), LoadStatus::Loaded);
    EXPECT_EQ(st.TmpFile, "c:\\qmt\\menu\\stemp4.1");
}

}  // namespace
}  // namespace ltc::menu
