// The item search: the walk through the caret line's list, the wrap after
// item 810, the reset after Up and Down, the messages, and the search box's
// keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/ItemSearch.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {
namespace {

using test::FixtureStation;
using test::itemListText;

const std::string kMenu = "c:\\qmt\\menu";

// Item line with portion 1C, the name in columns 12-36 and an optional tail in columns 150-169,
// text outside the name that the search still reads.
std::string item(const std::string& name, const std::string& tail = "") {
    std::string r(200, ' ');
    setField(r, 2, 4, "1C");
    setField(r, 12, 25, name);
    setField(r, 150, 20, tail);
    return r + "\r\n";
}

// Line 5 is an ENTREE line, line 6 has no category.
std::string day() {
    return test::menuDayText([](int n) {
        std::string l(224, ' ');
        if (n == 5) setField(l, 6, 8, "entree");
        if (n == 7) setField(l, 6, 8, "SOUP");
        return l;
    });
}

// Search fixture: a list of four items that the tests find as records 7 to 10, with Pork Chop
// matching "stew" only through its tail.
struct Search {
    FixtureStation fs;
    MenuState st;
    test::ScriptedMenuHost host{"mealplot"};
    FixedEditModel& grid = host.model;
    ItemSearch search{st, host};
    explicit Search(bool ff = false) {
        // The finger-food variant writes ENTREE.FF instead, the name itemListPath gives when the
        // .FF flag is set.
        fs.write(kMenu + (ff ? "\\ENTREE.FF" : "\\Entree.ML"),
                 itemListText({item("Beef Stew"), item("Baked Chicken"), item("LAMB STEW"), item("Pork Chop", "stew base")}));
        st.Setup.FolderTab.assign(40, "");
        st.Setup.FolderTab[6] = kMenu;
        st.GridSet = "1";
        st.GridFac = "4";
        st.GridFF = ff ? 1 : 0;
        // Both flags are set so the search reads the .FF list when ff is true.
        st.FFFlag = st.GridFF;
        grid.setText(day());
        grid.setSelStart(226 * 4 + 20);  // line 5
    }
    // Types text into the search box, clicks the search button and returns Text9, which shows
    // "record  name".
    std::string find(const std::string& text) {
        st.Boxes.Form1.Text8 = text;
        search.Command4_Click();
        return st.Boxes.Form1.Text9;
    }
};

TEST(ItemSearch, WalksTheListAndStartsAgainAfter810) {
    Search s;
    // From a fresh start the walk begins at record 7 and finds Beef Stew; each later click goes on
    // past the last hit.
    EXPECT_EQ(s.find("stew"), "7  " + padCut("Beef Stew", 25));
    EXPECT_EQ(s.st.ItemNo, 7);
    EXPECT_EQ(s.st.MlFile, kMenu + "\\ENTREE.ML");
    EXPECT_EQ(s.find("stew"), "9  " + padCut("LAMB STEW", 25));
    // The hit comes from the tail in columns 150-169, not from the name.
    EXPECT_EQ(s.find("stew"), "10  " + padCut("Pork Chop", 25)) << "the whole line is searched";
    // Nothing more up to 810: the hit stays, the walk starts again at 7.
    EXPECT_EQ(s.find("stew"), "10  " + padCut("Pork Chop", 25));
    EXPECT_EQ(s.st.ItemNo, 10);
    // After a walk that finds nothing, SrchNext is 811, past item 810, so the next click wraps to
    // record 7.
    EXPECT_EQ(s.search.SrchNext, 811);
    EXPECT_EQ(s.find("stew"), "7  " + padCut("Beef Stew", 25));
    EXPECT_TRUE(s.host.dlg.shown().empty());
}

// The search text is upper-cased and cut at the first double blank unless that double blank leads
// the text.
TEST(ItemSearch, TheSearchText) {
    struct Case { const char* name; std::string text8; std::string needle; };
    const Case kCases[] = {
        {"upper case", "Beef", "BEEF"},
        {"cut before a double blank", "lamb  stew", "LAMB"},
        {"a leading double blank stays", "  STEW", "  STEW"},
        {"a single blank stays", "LAMB STEW", "LAMB STEW"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(searchNeedle(c.text8), c.needle);
    }
    Search s;
    EXPECT_EQ(s.find("lamb  stew"), "9  " + padCut("LAMB STEW", 25));
    // An empty text matches every record, the header's too, from 7 on.
    s.search.SrchNext = 1;
    EXPECT_EQ(s.find(""), "7  " + padCut("Beef Stew", 25));
    EXPECT_EQ(s.find(""), "8  " + padCut("Baked Chicken", 25));
    // Record 500 lies past the list's fourth item; its name reads as 25 blanks.
    s.search.SrchNext = 500;
    EXPECT_EQ(s.find(""), "500  " + std::string(25, ' ')) << "a record past the list's end reads as blanks";
}

// With SrchReset set, a click only clears the boxes, zeroes the flag and puts the walk back to 1,
// keeping ItemNo.
TEST(ItemSearch, UpOrDownMakesTheNextRequestOnlyClear) {
    Search s;
    s.find("stew");
    s.find("stew");
    s.st.SrchReset = 1;  // Up or Down in the grid
    s.st.Boxes.Form1.Text8 = "chicken";
    s.search.Command4_Click();
    EXPECT_EQ(s.st.SrchReset, 0);
    EXPECT_TRUE(s.st.Boxes.Form1.Text8.empty());
    EXPECT_TRUE(s.st.Boxes.Form1.Text9.empty());
    EXPECT_EQ(s.st.ItemNo, 9) << "the hit is kept";
    EXPECT_EQ(s.search.SrchNext, 1);
    EXPECT_EQ(s.find("stew"), "7  " + padCut("Beef Stew", 25)) << "the walk starts again at 7";
}

// Three ends: a set other than 1 shows the set message; a category without a list shows NOT FOUND
// and makes no file; a line with no category ends silently with an empty Text9.
TEST(ItemSearch, MessagesAndSilentEnds) {
    {
        Search s;
        s.st.GridSet = "3";
        s.find("stew");
        EXPECT_EQ(s.host.dlg.texts(), std::vector<std::string>{
                      " You Must Be on Set Number 1 to Search and Spread Using the Menu Item Lists"});
        EXPECT_EQ(s.st.ItemNo, 0);
    }
    {
        Search s;
        s.grid.setSelStart(226 * 6 + 30);  // line 7: SOUP has no list
        s.find("stew");
        EXPECT_EQ(s.host.dlg.texts(), std::vector<std::string>{kMenu + "\\SOUP.ML Menu Item List NOT FOUND."});
        EXPECT_FALSE(s.fs.exists(kMenu + "\\SOUP.ML"));
    }
    {
        Search s;
        s.grid.setSelStart(226 * 5 + 30);  // line 6: no category
        EXPECT_EQ(s.find("stew"), "");
        EXPECT_TRUE(s.host.dlg.shown().empty());
        EXPECT_EQ(s.st.ItemNo, 0);
    }
}

// A category with bytes no message can show still names its list as the
// station shows it: the bytes as blanks, never raw in the box.
TEST(ItemSearch, TheMissingListOfACategoryWithControlBytesIsShown) {
    // shown is the category with every control byte and byte 255 turned to a blank, as the message
    // must carry it.
    struct Case { const char* name; std::string category; std::string shown; };
    const Case kCases[] = {
        {"a NUL", std::string("SO\0UP", 5), "SO UP"},
        {"a tab and a CR", "SO\tU\rP", "SO U P"},
        {"byte 255", "SOUP\xff", "SOUP "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Search s;
        std::string text = s.grid.text();
        setField(text, 226 * 8 + 6, 8, c.category);  // line 9
        s.grid.setText(text);
        s.grid.setSelStart(226 * 8 + 30);
        s.find("stew");
        EXPECT_EQ(s.host.dlg.texts(), std::vector<std::string>{kMenu + "\\" + c.shown + ".ML Menu Item List NOT FOUND."});
    }
}

TEST(ItemSearch, FingerFoodsSearchTheirOwnList) {
    Search s(true);
    // The .FF list is searched, so MlFile names ENTREE.FF.
    EXPECT_EQ(s.find("chicken"), "8  " + padCut("Baked Chicken", 25));
    EXPECT_EQ(s.st.MlFile, kMenu + "\\ENTREE.FF");
}

TEST(ItemSearch, KeysOfTheSearchBox) {
    Search s;
    // Left, Right and Backspace are not keys that select one item; letters, Enter, Delete and Home
    // are.
    for (int k : {vbKeyLeft, vbKeyRight, vbKeyBack}) EXPECT_FALSE(ItemSearch::Text8SelectsOne(k)) << k;
    for (int k : {vbKeyA, vbKeyReturn, vbKeyDelete, vbKeyHome}) EXPECT_TRUE(ItemSearch::Text8SelectsOne(k)) << k;

    s.st.SrchReset = 1;
    int code = vbKeyA;
    // A letter is left in the code for the box to take.
    s.search.Text8KeyDown(code, 0);
    EXPECT_EQ(code, vbKeyA);
    EXPECT_EQ(s.st.SrchReset, 0) << "typing in the box cancels the reset";

    s.st.Boxes.Form1.Text8 = "lamb";
    code = vbKeyReturn;
    s.search.Text8KeyDown(code, 0);
    EXPECT_EQ(s.st.Boxes.Form1.Text9, "9  " + padCut("LAMB STEW", 25));

    // Cleared so only the calls made by Escape are compared.
    s.host.calls.clear();
    code = vbKeyEscape;
    s.search.Text8KeyDown(code, 0);
    // The grid takes the focus, then the red mark moves to the caret line
    // (its number shown, the grid focused again).
    EXPECT_EQ(s.host.calls, (std::vector<std::string>{"focusGrid", "boxes", "focusGrid"}));
    // Text10 is the caret's 1-based line, SelStart / 226 + 1.
    EXPECT_EQ(s.st.Boxes.Form1.Text10, std::to_string(s.grid.SelStart() / 226 + 1));
    // The mark starts at column 2 of the caret line, offset 226 * line + 1.
    EXPECT_EQ(s.grid.colorAt(226 * (s.grid.SelStart() / 226) + 1), vbRed);

    // F1 re-spreads; from another set that is the re-spread's own message.
    s.st.GridSet = "2";
    code = vbKeyF1;
    s.search.Text8KeyDown(code, 0);
    // The text compared is the re-spread's own message as it stands, which differs from the
    // search's message.
    EXPECT_EQ(s.host.dlg.texts().back(),
              " You Must Be on Set Number 1 to Search and Spread Unsing the Menu Item Lists");
    // The dialog count before Shift+F1, so any new dialog would show.
    const auto shown = s.host.dlg.shown().size();
    code = vbKeyF1;
    s.search.Text8KeyDown(code, vbShiftMask);
    EXPECT_EQ(s.host.dlg.shown().size(), shown) << "Shift+F1 is no re-spread";
}

}  // namespace
}  // namespace ltc::menu
