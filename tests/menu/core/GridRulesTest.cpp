// Rules of the menu grid's search box that a dietitian meets by accident:
// blanks typed ahead of a name, and a double blank later in the box.
#include <gtest/gtest.h>

#include <string>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/ItemSearch.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::menu {
namespace {

TEST(SearchText, DoubleBlankAfterTheFirstCharacterEndsIt) {
    struct Case {
        const char* name;
        std::string text8, needle;
    };
    const Case kCases[] = {
        {"leading blanks, then a double blank later", "  pork  chop", "  PORK"},
        {"three leading blanks: cut after the first", "   stew", " "},
        {"a leading double blank alone stays", "  stew", "  STEW"},
        {"a double blank right after the first character", "a  b", "A"},
        {"a single leading blank and no double blank", " lamb stew", " LAMB STEW"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(searchNeedle(c.text8), c.needle);
    }
}

// The typed text with blanks ahead of the name still finds the item: the
// words after the double blank are not part of what is sought.
TEST(SearchText, LeadingBlanksFindTheItemBehindThem) {
    test::FixtureStation fs;
    std::string pork(200, ' ');
    setField(pork, 2, 4, "1EA");
    setField(pork, 12, 25, "PORK CHOP");
    fs.write("c:\\qmt\\menu\\ENTREE.ML", test::itemListText({pork + "\r\n"}));

    MenuState st = test::menuStationState();
    st.GridSet = "1";
    st.GridFac = "4";
    const std::string day = test::menuDayText([](int n) {
        std::string l(224, ' ');
        if (n == 5) setField(l, 6, 8, "ENTREE");
        return l;
    });
    test::ScriptedMenuHost host{"mealplot"};
    FixedEditModel& grid = host.model;
    ScriptedDialogs& dlg = host.dlg;
    grid.setText(day);
    grid.setSelStart(226 * 4 + 20);
    ItemSearch search(st, host);

    st.Boxes.Form1.Text8 = "  pork  xyz";
    search.Command4_Click();
    EXPECT_EQ(st.Boxes.Form1.Text9, "7  " + padCut("PORK CHOP", 25));
    EXPECT_EQ(st.ItemNo, 7);
    EXPECT_TRUE(dlg.shown().empty());
}

}  // namespace
}  // namespace ltc::menu
