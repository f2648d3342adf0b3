// The red mark and the caret's screen row with the scripted window: Enter, Up and a click move the mark and Text10; a re-spread puts the
// whole text back and the caret line on the row it stood on.
#include <gtest/gtest.h>

#include <string>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "ScriptedMenuHost.h"
#include "menu/core/GridEditor.h"
#include "menu/core/MenuState.h"
#include "menu/core/Respread.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {
namespace {

using test::FixtureStation;

// Menu folder the grid fixture's folder tab 6 points at; the day file lies in its smenu4 folder.
const std::string kMenu = "c:\\qmt\\menu";
const std::string kDay = kMenu + "\\smenu4\\M3T1.4";

// Offset in the grid text of a 1-based line and column, each line taking 226 characters; ofs(6, 2)
// is 226 * 5 + 1 = 1131.
int ofs(int line1, int col1) { return 226 * (line1 - 1) + (col1 - 1); }

std::string day() {
    return test::menuDayText([](int n) {
        std::string l = test::separatedLine();
        if (n == 2) setField(l, 19, 3, "1");
        if (n > 3 && n != 46) {
            setField(l, 6, 8, "ENTREE");
            setField(l, 15, 3, "7");
        }
        return l;
    });
}

// Grid fixture: an ENTREE list whose six blank lines put BEEF STEW at record 7, and a state naming
// facility 4, day 3 and set 1, with the model showing the day in 26 rows.
struct Grid {
    FixtureStation fs;
    MenuState st;
    test::ScriptedMenuHost host{"mealplot"};
    FixedEditModel& model = host.model;
    // A reference into the host, so reads after a call see the count the host keeps.
    const int& focused = host.focused;
    // Declared after st and host so that both exist when the editor is built from them.
    GridEditor editor{st, host};
    Grid() {
        std::string item(200, ' ');
        setField(item, 12, 25, "BEEF STEW");
        item[53] = 'X';  // profile 1
        std::string list;
        for (int i = 1; i <= 6; ++i) list += std::string(200, ' ') + "\r\n";
        fs.write(kMenu + "\\ENTREE.ML", list + item + "\r\n");
        fs.write(kDay, day());
        st.Setup.FolderTab.assign(40, "");
        st.Setup.FolderTab[6] = kMenu;
        st.MenuFac = st.GridFac = "4";
        st.GridDay = st.DayText = "3";
        st.GridSet = st.SetText = "1";
        st.DayFile = kDay;
        st.MenuText = st.SavedText = day();
        st.GridRows = 26;
        st.GridWidthUnits = 79.4;
        model.setVisibleRows(26);
        model.setText(st.MenuText);
    }
    int markWidth() const { return 74; }  // 79.4 cells less six, rounded, plus one
};

TEST(GridEditorMark, FollowsTheCaretLineThroughEnterUpAndClicks) {
    Grid g;
    g.model.setSelStart(ofs(5, 30));
    int code = vbKeyReturn;
    g.editor.KeyDown(code, 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g.model.SelStart(), ofs(6, 2));
    EXPECT_EQ(g.st.Boxes.Form1.Text10, "6");
    const int start6 = ofs(6, 2);
    // The mark starts at column 2: red there, underlined for markWidth() characters (start6 to
    // start6 + 73), while column 1 stays black.
    EXPECT_EQ(g.model.colorAt(start6), vbRed);
    EXPECT_TRUE(g.model.underlineAt(start6 + g.markWidth() - 1));
    EXPECT_FALSE(g.model.underlineAt(start6 + g.markWidth()));
    EXPECT_EQ(g.model.colorAt(start6 - 1), vbBlack);

    // Up: the view moves the caret, key-up marks the new line.
    g.model.setSelStart(ofs(5, 2));
    g.editor.KeyUp(vbKeyUp, 0);
    EXPECT_EQ(g.st.Boxes.Form1.Text10, "5");
    EXPECT_EQ(g.model.colorAt(start6), vbBlack) << "the old mark is taken off";
    EXPECT_FALSE(g.model.underlineAt(start6));
    EXPECT_EQ(g.model.colorAt(ofs(5, 2)), vbRed);

    g.model.setSelStart(ofs(120, 7));
    g.editor.MouseUp(vbLeftButton, 0);
    EXPECT_EQ(g.st.Boxes.Form1.Text10, "120");
    EXPECT_EQ(g.model.SelStart(), ofs(120, 7)) << "the caret stays where it was clicked";
    EXPECT_GT(g.focused, 0);
    EXPECT_EQ(g.st.MenuText, g.model.text()) << "colours never touch the text";
}

TEST(GridEditorMark, ReSpreadKeepsTheCaretLineOnItsRow) {
    // firstVisible is the model's top line before the re-spread; rowAfter is caretLine minus the
    // top line after it, e.g. 45 - 36 = 9 for the second case.
    struct Case { const char* name; int firstVisible; int caretLine; int rowAfter; };
    const Case kCases[] = {
        {"mid-window: same row", 20, 30, 10},
        {"last three rows: row 9", 20, 45, 9},
        {"near the top", 0, 5, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Grid g;
        g.model.setFirstVisibleLine(c.firstVisible);
        g.model.setSelStart(ofs(c.caretLine, 3));
        // Checks that the scroll took, so the row compared after the re-spread is the one the
        // caret stood on.
        ASSERT_EQ(g.model.firstVisibleLine(), c.firstVisible);
        // F1 re-spreads the day: line caretLine then holds BEEF STEW in columns 19-27 of the file,
        // taken from record 7 of the ENTREE list.
        int code = vbKeyF1;
        g.editor.KeyDown(code, 0);
        EXPECT_EQ(field(menuRecord(g.fs.read(kDay), c.caretLine), 19, 9), "BEEF STEW");
        // After the re-spread the caret sits on column 2 of its line, where the red mark starts.
        EXPECT_EQ(g.model.SelStart(), ofs(c.caretLine, 2));
        EXPECT_EQ(c.caretLine - g.model.firstVisibleLine(), c.rowAfter);
        EXPECT_EQ(g.st.Boxes.Form1.Text10, std::to_string(c.caretLine));
        EXPECT_EQ(g.model.colorAt(ofs(c.caretLine, 2)), vbRed);
    }
}

}  // namespace
}  // namespace ltc::menu
