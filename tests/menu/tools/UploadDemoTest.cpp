// The demo station's upload as its README walks through it: the boxes as
// MenuSet keeps them, "&UpLoad Now" on VENDOR.TXT with smart file 1, the
// first dish of each meal block that its keywords cannot place waiting for a
// category button, and days 29-35 filled; then the copy mode on the other
// installation's days.
#include <gtest/gtest.h>

#include <filesystem>

#include "UploadFixtures.h"
#include "common/StationSetup.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The upload's rig on a copy of the demo station, the main window on the
// day its settings name.
struct DemoRig : UploadRig {
    DemoRig() {
        const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo" / "station" / "c";
        EXPECT_TRUE(fs::exists(demo / "qmt" / "menu" / "VENDOR.TXT"));
        fs::copy(demo, fs().root() / "c", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        EXPECT_EQ(setfac(st.Setup, SetupFlavour::Menu, 43), SetupStatus::Ok);
        readBoxes(st, host);
        loadDay(st, host);
    }
    std::string dish(int day, int line) const { return trimRight(item(day, line)); }
};

TEST(UploadDemo, VendorWeekIntoDays29To35) {
    DemoRig r;
    EXPECT_EQ(trimRight(r.st.Boxes.Form5.Text3), "VENDOR.TXT");
    r.upload.Command1_Click();
    int waits = 0;
    while (r.upload.phase() == TextUpload::Phase::Waiting && waits < 40) {
        ++waits;
        const std::string line = r.st.Boxes.Form5.Text8;
        // Juice opens breakfast; the lunch soups are chicken noodle,
        // vegetable beef and cream of potato; the others open supper.
        const bool juice = line.find("Juice") != std::string::npos;
        const bool lunch = line.find("Noodle Soup") != std::string::npos ||
                           line.find("Beef Soup") != std::string::npos || line.find("Potato Soup") != std::string::npos;
        r.upload.categoryClick(categoryButton(juice ? "Command6" : lunch ? "Command12" : "Command29"));
    }
    EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(waits, 20);  // three meal openings a day, but the first breakfast
    EXPECT_TRUE(r.host.dlg.texts().empty());
    EXPECT_EQ(r.st.GridDay, "35");
    struct Want { int day, line; const char* dish; };
    const Want kWant[] = {
        {29, 4, "Orange Juice"},   {29, 11, "Coffee"},         {29, 48, "Chicken Noodle Soup"},
        {29, 49, "Baked Chicken"}, {29, 85, "Tomato Soup"},    {29, 90, "Chocolate Pudding"},
        {30, 4, "Apple Juice"},    {32, 86, "Turkey and Gravy"}, {35, 86, "Grilled Cheese"},
        {35, 90, "Sugar Cookie"},
    };
    for (const auto& w : kWant) EXPECT_EQ(r.dish(w.day, w.line), w.dish) << w.day << " " << w.line;
}

TEST(UploadDemo, CopyModeBringsInTheOtherInstallation) {
    DemoRig r;
    Form5Boxes& b = r.st.Boxes.Form5;
    b.Text3 = "c:\\qmt\\revazer";
    b.Text4 = "1";
    b.Text7 = "3";
    b.Text5 = "2";
    b.Text1 = "40";
    b.Text2 = "42";
    r.upload.Command1_Click();
    EXPECT_TRUE(r.host.dlg.texts().empty());
    for (int d = 1; d <= 3; ++d)
        for (int s = 1; s <= 2; ++s)
            EXPECT_EQ(r.fs().read("c:\\qmt\\menu\\smenu4\\M" + std::to_string(39 + d) + "T" + std::to_string(s) + ".4"),
                      r.fs().read("c:\\qmt\\revazer\\M" + std::to_string(d) + "T" + std::to_string(s) + ".2"));
}

}  // namespace
}  // namespace ltc::menu
