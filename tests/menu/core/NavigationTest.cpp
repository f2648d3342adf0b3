// Moving between menu days without a window: the day and set boxes, the
// spinners, "Fac #", "&FF" and the exit path, each from day 1 set 1 with an
// unsaved edit in the grid; what is saved, what MenuSet holds afterwards and
// which day the grid shows; a failed save that stops the move and a failed
// load that puts the boxes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "MenuTestFixtures.h"
#include "MenuTestStation.h"
#include "ScriptedMenuHost.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/Navigation.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

// Each move in the tests below starts from the day file kFirstDay, whose name follows the pattern
// the cases show: M, day, T (F once finger foods are checked), set, then a dot and the menu
// facility, inside that facility's smenu folder.
const std::string kMenu = "c:\\qmt\\menu";
const std::string kMenuSet = "c:\\qmt\\prog\\setup\\MenuSet.4";
const std::string kFirstDay = kMenu + "\\smenu4\\M1T1.4";

// Templates of sets 1-4 (none of set 5); menu facility 3 has a folder and
// finds the .1 fallback. Day 1 set 1 is in the grid with "EDIT" typed on
// line 5, not yet saved.
struct Navigator {
    test::FixtureStation fs;
    MenuState st = test::menuStationState();
    test::ScriptedMenuHost host;
    std::string edited;

    // Sets up the shared starting point: it writes the templates, makes the smenu4, smenu3 and
    // setup folders through placeholder .keep files, stores MenuSet, loads day 1 set 1 and then
    // types the unsaved edit.
    Navigator() {
        for (int set = 1; set <= 4; ++set)
            fs.write(kMenu + "\\stemp" + std::to_string(set) + ".4", test::menuTemplate(std::to_string(set)));
        // The "F" text sets this template apart from the set templates written just above.
        fs.write(kMenu + "\\stemp1.1", test::menuTemplate("F"));
        fs.write(kMenu + "\\smenu4\\.keep", "");
        fs.write(kMenu + "\\smenu3\\.keep", "");
        // No smenu2 folder is made, so the failed-load test can ask for menu facility 2 and get a
        // day file that cannot be written.
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");
        // putset writes MenuSet from the boxes, so stored() has a record to read before any move.
        EXPECT_TRUE(putset(st, host.dialogs()));
        EXPECT_EQ(loadfil(st, host), LoadStatus::Loaded);
        host.model.setSelStart(226 * 4 + 18);
        host.model.setSelLength(4);
        host.model.setSelText("EDIT");
        // The edit is copied into MenuText and Dirty is set, which forces every move to save day 1
        // before it does anything else.
        st.MenuText = host.model.text();
        st.Dirty = 1;
        edited = host.model.text();
        // The setup calls are cleared, so calls.back() and count() see only what the move itself
        // did.
        host.calls.clear();
    }
    // Day/set/facility/finger foods as MenuSet holds them.
    std::string stored() const {
        // Fields are 1-based: the day is in columns 51-53 with trailing blanks trimmed, the set in
        // 54, the facility in 64 and finger foods in 65; an unset facility reads back as a blank,
        // as in "1/1/ /0".
        const std::string r = fs.read(kMenuSet);
        return trimRight(field(r, 51, 3)) + "/" + field(r, 54, 1) + "/" + field(r, 64, 1) + "/" + field(r, 65, 1);
    }
    std::string boxes() const {
        const Form1Boxes& b = st.Boxes.Form1;
        return b.Text1 + "/" + b.Text2 + "/" + b.Text7 + "/" + std::to_string(b.Check3) + " spinners " +
               std::to_string(b.UpDown1) + "/" + std::to_string(b.UpDown2);
    }
    // The day 1 folder is renamed on the host, so every write into smenu4, including the save of
    // the edit, fails.
    void breakSaves() {
        const auto folder = fs.hostPath(kMenu + "\\smenu4");
        std::filesystem::rename(folder, folder.string() + ".away");
    }
};

using Move = std::function<void(MenuState&, MenuHost&)>;

struct NavCase {
    const char* name;
    Move move;
    std::string loaded;  // the grid's day file afterwards
    std::string stored;  // day/set/facility/finger foods in MenuSet
    bool quits;
    const char* says = "";  // how the message ends
};

// Every case gets a fresh Navigator. With the exit path the grid's file stays kFirstDay, because
// the program quits instead of loading a day.
const NavCase kMoves[] = {
    {"Enter in the day box",
     [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text1 = "7"; dayOrSetEntered(st, h); },
     kMenu + "\\smenu4\\M7T1.4", "7/1/ /0", false},
    {"Enter in the set box",
     [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text2 = "3"; dayOrSetEntered(st, h); },
     kMenu + "\\smenu4\\M1T3.4", "1/3/ /0", false},
    {"day spinner released on 12", [](MenuState& st, MenuHost& h) { spinnerReleased(st, h, true, 12); },
     kMenu + "\\smenu4\\M12T1.4", "12/1/ /0", false},
    {"set spinner released on 4", [](MenuState& st, MenuHost& h) { spinnerReleased(st, h, false, 4); },
     kMenu + "\\smenu4\\M1T4.4", "1/4/ /0", false},
    {"Enter in Fac #",
     [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text7 = "3"; facilityEntered(st, h); },
     kMenu + "\\smenu3\\M1T1.3", "1/1/3/0", false},
    {"&FF checked", [](MenuState& st, MenuHost& h) { fingerFoodsToggled(st, h, 1); },
     kMenu + "\\smenu4\\M1F1.4", "1/1/ /1", false},
    {"the exit path", [](MenuState& st, MenuHost& h) { (void)exitPath(st, h); }, kFirstDay, "1/1/ /0", true},
};

// A move that does not quit shows the main window once and leaves quitCode at -1. The exit path
// quits with 0 and shows nothing. No case may bring up a dialog.
TEST(Navigation, EachMoveSavesStoresAndLoads) {
    for (const auto& c : kMoves) {
        SCOPED_TRACE(c.name);
        Navigator n;
        c.move(n.st, n.host);
        EXPECT_EQ(n.fs.read(kFirstDay), n.edited) << "the edit is saved before anything else";
        EXPECT_EQ(n.stored(), c.stored);
        EXPECT_EQ(n.st.DayFile, c.loaded);
        EXPECT_EQ(n.host.count("showMainWindow"), c.quits ? 0 : 1);
        EXPECT_EQ(n.host.quitCode, c.quits ? 0 : -1);
        EXPECT_TRUE(n.host.dlg.shown().empty());
        if (!c.quits) {
            EXPECT_EQ(n.host.model.text(), n.fs.read(c.loaded));
            EXPECT_EQ(n.host.calls.back(), "caption") << "the window shows the new day's name last";
            EXPECT_EQ(n.st.Dirty, 0);
        }
    }
}

// The day spinner moves Text1, UpDown1 and the preview's UpDown1 to 12. The set spinner then keeps
// day 12, so the grid ends on M12T4.4.
TEST(Navigation, SpinnersMoveTheirBoxesAndThePreviewsDay) {
    Navigator n;
    spinnerReleased(n.st, n.host, true, 12);
    EXPECT_EQ(n.boxes(), "12/1//0 spinners 12/1");
    EXPECT_EQ(n.st.Boxes.Form8.UpDown1, 12);
    spinnerReleased(n.st, n.host, false, 4);
    EXPECT_EQ(n.boxes(), "12/4//0 spinners 12/4");
    EXPECT_EQ(n.st.DayFile, kMenu + "\\smenu4\\M12T4.4");
}

struct FailCase {
    const char* name;
    Move move;
    std::string boxes;   // the boxes afterwards
    std::string stored;  // MenuSet afterwards
    bool quits;
    const char* says = "";  // how the message ends
};

// Every case fails on saving kFirstDay, so the one message is that path followed by
// kCouldNotSaveSuffix. The grid, DayFile, Dirty and FFFlag all keep their state from before the
// move.
TEST(Navigation, AFailedSaveStopsTheMoveAndTheBoxesNameTheGridsDay) {
    const FailCase kCases[] = {
        {"Enter in the day box",
         [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text1 = "7"; dayOrSetEntered(st, h); },
         "1/1//0 spinners 1/1", "1/1/ /0", false},
        {"day spinner", [](MenuState& st, MenuHost& h) { spinnerReleased(st, h, true, 12); },
         "1/1//0 spinners 1/1", "1/1/ /0", false},
        {"Enter in Fac #",
         [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text7 = "3"; facilityEntered(st, h); },
         "1/1//0 spinners 1/1", "1/1/ /0", false},
        {"&FF checked", [](MenuState& st, MenuHost& h) { fingerFoodsToggled(st, h, 1); },
         "1/1//0 spinners 1/1", "1/1/ /0", false},
        // The exit stores the boxes first; the window stays open.
        {"the exit path",
         [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text1 = "7"; EXPECT_FALSE(exitPath(st, h)); },
         "7/1//0 spinners 1/1", "7/1/ /0", false},
    };
    // For the exit case the day box keeps its 7, and MenuSet holds 7/1 while the spinners still
    // read 1/1, because the boxes are stored before the save fails.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Navigator n;
        n.breakSaves();
        c.move(n.st, n.host);
        EXPECT_EQ(n.host.dlg.texts(), std::vector<std::string>{kFirstDay + kCouldNotSaveSuffix});
        EXPECT_EQ(n.boxes(), c.boxes);
        EXPECT_EQ(n.stored(), c.stored);
        EXPECT_EQ(n.st.FFFlag, 0);
        EXPECT_EQ(n.host.count("showMainWindow"), 0) << "nothing replaces the unsaved grid";
        EXPECT_EQ(n.host.quitCode, -1);
        EXPECT_EQ(n.host.model.text(), n.edited);
        EXPECT_EQ(n.st.DayFile, kFirstDay);
        EXPECT_EQ(n.st.Dirty, 1);
    }
}

// smenu4 is left in place here, so the save works and only the load fails. The boxes and MenuSet
// go back to day 1 set 1, and the grid keeps the edited text under kFirstDay.
TEST(Navigation, AFailedLoadPutsTheBoxesBack) {
    const FailCase kCases[] = {
        {"set 5 has no template",
         [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text2 = "5"; dayOrSetEntered(st, h); },
         "1/1//0 spinners 1/1", "1/1/ /0", false, kNotFoundSuffix},
        {"menu facility 2 has no folder: its day file cannot be made",
         [](MenuState& st, MenuHost& h) { st.Boxes.Form1.Text7 = "2"; facilityEntered(st, h); },
         "1/1//0 spinners 1/1", "1/1/ /0", false, kCannotBeWrittenSuffix},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Navigator n;
        c.move(n.st, n.host);
        EXPECT_EQ(n.fs.read(kFirstDay), n.edited) << "the save came first";
        ASSERT_EQ(n.host.dlg.texts().size(), 1u);
        EXPECT_TRUE(n.host.dlg.texts()[0].ends_with(c.says)) << n.host.dlg.texts()[0];
        EXPECT_EQ(n.boxes(), c.boxes);
        EXPECT_EQ(n.stored(), c.stored);
        EXPECT_EQ(n.st.DayFile, kFirstDay);
        EXPECT_EQ(n.host.model.text(), n.edited);
        EXPECT_EQ(n.host.calls.back(), "caption") << "the window shows the boxes and caption again";
    }
}

// Text15 "12" goes into columns 78-80 as "12 ", and Text16 "9999" is cut to the three columns
// 81-83 as "999". That is why the six columns read "12 999" and the box shows "999".
TEST(Navigation, RespreadLinesAreStoredAndReadBackWithoutALoad) {
    Navigator n;
    n.st.Boxes.Form1.Text15 = "12";
    n.st.Boxes.Form1.Text16 = "9999";
    respreadLinesEntered(n.st, n.host);
    EXPECT_EQ(field(n.fs.read(kMenuSet), 78, 6), "12 999");
    EXPECT_EQ(n.st.Boxes.Form1.Text16, "999");
    // Only a redraw of the boxes happens: nothing is loaded, and day 1 still holds its template
    // because the typed edit is never saved.
    EXPECT_EQ(n.host.calls, std::vector<std::string>{"boxes"});
    EXPECT_EQ(n.fs.read(kFirstDay), test::menuTemplate("1")) << "no save";
}

}  // namespace
}  // namespace ltc::menu
