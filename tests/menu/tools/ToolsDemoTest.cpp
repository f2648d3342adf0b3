// The demo station's index and entree list as the tools read them: a day on
// each of lines 5-32, the template on line 105, and a search for "chicken"
// that walks the entree list and comes round.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ToolsFixtures.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using namespace test;

struct DemoStation {
    FixtureStation station;
    MenuState st;
    DemoStation() {
        const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo" / "station" / "c" / "qmt" / "menu";
        for (const char* name : {"MIndex.4", "MIndex.1", "ENTREE.ML"}) {
            EXPECT_TRUE(fs::exists(demo / name)) << name;
            std::ifstream in(demo / name, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            station.write(std::string("c:\\qmt\\menu\\") + name, bytes.str());
        }
        menuStation(st);
    }
};

TEST(ToolsDemo, TheIndexNamesTheCycleDays) {
    DemoStation d;
    for (const char* fac : {"4", "1"}) {
        SCOPED_TRACE(fac);
        d.st.MenuFac = fac;
        ScriptedMenuHost host{"mealplot"};
        IndexState index;
        IndexGridWindow window;
        MenuIndex editor{d.st, host, index, window};
        editor.LoadI();
        ASSERT_TRUE(index.open);
        ASSERT_EQ(window.model.length() % kIndexLine, 0);
        for (int n = 5; n <= 32; ++n)
            EXPECT_EQ(indexLineDay(index.IndexText.substr(std::size_t((n - 1) * kIndexLine), kIndexLine)), n - 4);
        EXPECT_EQ(indexLineDay(index.IndexText.substr(0, kIndexLine)), 0);
        EXPECT_EQ(index.IndexTemplate.size(), std::size_t(kIndexLine));
        EXPECT_NE(index.IndexTemplate.find(' '), std::string::npos);
    }
}

TEST(ToolsDemo, ChickenWalksTheEntreeList) {
    DemoStation d;
    const std::string list = d.station.read("c:\\qmt\\menu\\ENTREE.ML");
    const int first = findListLine(list, "chicken", 0);
    ASSERT_GE(first, 7);
    const int second = findListLine(list, "chicken", first);
    EXPECT_GT(second, first);
    int n = second, steps = 0;
    while (n > first && steps++ < 810) n = findListLine(list, "chicken", n);
    EXPECT_EQ(n, first);  // round to the first again
}

}  // namespace
}  // namespace ltc::menu
