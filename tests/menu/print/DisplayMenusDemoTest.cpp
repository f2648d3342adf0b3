// The display menus of the demo station as it ships, week 2 (days 8-14) of
// set 1: diet column 5 ("CCHO 1800"), whose headings ask for portions, shows
// its dishes with their portions, never a portion alone; diet column 1,
// without portions, prints line for line as its journal fixture holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "ScriptedMenuHost.h"
#include "SheetFixtures.h"
#include "common/StationSetup.h"
#include "menu/core/MenuSettings.h"
#include "menu/print/DisplayMenus.h"
#include "platform/print/PrintJournal.h"

namespace ltc::menu {
namespace {
using namespace ltc::menu::test;
namespace fs = std::filesystem;

const DateTime kClock{2026, 12, 15, 9, 41, 37};  // the demo's signature is dated this day

struct DemoWeek {
    FixtureStation station;
    MenuState st;
    RecordingSurface surface;

    explicit DemoWeek(int dietColumn) {
        const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo/station";
        EXPECT_TRUE(fs::exists(demo / "c/qmt/setup/F.VKT")) << "the demo station is missing";
        fs::copy(demo / "c", station.root() / "c",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        EXPECT_EQ(setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots), SetupStatus::Ok);
        ScriptedDialogs unasked;
        getset(st, unasked);
        // The week and the column as the test names them, whatever the
        // demo's settings were left at.
        Form1Boxes& b = st.Boxes.Form1;
        b.Text3 = "8";
        b.Text4 = "14";
        b.Text12 = "2";
        b.Text13 = std::to_string(dietColumn);
        b.Text14 = "";
        b.Text17 = "";
        b.Text18 = "";
        b.Check1 = 0;
        st.SetNo = 1;
        st.SetText = "1";
        st.FFFlag = 0;
        st.PgLeft = 200;
        st.PgTop = 400;
        st.PgRight = 15140;
        st.PgBottom = 11240;
        ScriptedMenuHost host("mealplot", {}, &st);
        host.clock = kClock;
        PrFancy(st, host, surface);
        EXPECT_TRUE(host.dlg.shown().empty());
    }

    std::vector<std::string> journal() const {
        std::vector<std::string> lines;
        for (const auto& d : surface.documents())
            for (const auto& c : d.calls) lines.push_back(journalLine(c));
        return lines;
    }

    // The item texts of the page: not bold, in the meal blocks.
    std::vector<const RecordedCall*> items() const {
        std::vector<const RecordedCall*> out;
        for (const auto& d : surface.documents())
            for (const auto& c : d.calls)
                if (c.kind == CallKind::Text && !c.font.bold && c.y1 >= 400 + 530 && c.y1 < 11240)
                    out.push_back(&c);
        return out;
    }
};

TEST(DisplayMenusDemo, PortionedColumnShowsTheDishes) {
    DemoWeek week(5);
    ASSERT_EQ(week.surface.documents().size(), 1u);
    EXPECT_EQ(week.surface.documents()[0].end, DocumentEnd::Ended);
    const auto items = week.items();
    ASSERT_GT(items.size(), 250u);

    // The portions of the demo's item lists, as the portion field holds them
    // with its blanks dropped.
    const std::set<std::string> portions = {"1/2c", "1/4c", "1c",  "1ea", "1oz", "1pat", "1pkt", "1sl",
                                            "1sq",  "2ea",  "2sl", "3/4c", "3ea", "3oz",  "4ea",  "4oz",
                                            "6ea",  "6oz",  "8oz"};
    std::set<std::string> texts;
    for (const RecordedCall* c : items) {
        EXPECT_EQ(portions.count(c->bytes), 0u) << "a portion alone at " << c->x1 << "," << c->y1;
        texts.insert(c->bytes);
    }
    // Day 8 (Sunday) opens breakfast with its juice, portion and name whole.
    const RecordedCall* first = nullptr;
    for (const RecordedCall* c : items)
        if (c->x1 == 250 && c->y1 == 930) first = c;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bytes, "4oz  Grape Juice");
    EXPECT_EQ(first->font.size, 10);
    for (const char* whole : {"4oz  Grape Juice", "1c   Tossed Salad", "8oz  2% Milk", "1/2c Applesauce"})
        EXPECT_EQ(texts.count(whole), 1u) << whole;
}

TEST(DisplayMenusDemo, ColumnWithoutPortionsPrintsAsItsFixture) {
    const fs::path fixture = fs::path(LTC_SOURCE_DIR) / "tests/menu/print/fixtures/demo-week2-column1.journal";
    std::ifstream in(fixture, std::ios::binary);
    ASSERT_TRUE(in) << fixture << " is missing";
    std::vector<std::string> want;
    for (std::string l; std::getline(in, l);) want.push_back(l);
    ASSERT_GT(want.size(), 200u);

    DemoWeek week(1);
    const auto got = week.journal();
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "journal line " << i + 1;
}

}  // namespace
}  // namespace ltc::menu
