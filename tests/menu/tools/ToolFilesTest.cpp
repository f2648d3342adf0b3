// The tool windows' files as the windows hold them: a grid keeps no more than
// its format's lines and its save leaves the rest of the file as it was; and
// every message that names a file shows the name's bytes as text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EmailPagesFixture.h"
#include "LineEnds.h"
#include "ToolsFixtures.h"
#include "UploadFixtures.h"
#include "menu/print/SpreadSheet.h"
#include "menu/tools/CopyDays.h"
#include "platform/print/RecordingSurface.h"

namespace ltc::menu {
namespace {

using namespace test;

// A grid edit of one character, as typing makes it.
void typeAt(FixedEditModel& m, int offset, char c) {
    m.setSelStart(offset);
    m.setSelLength(1);
    m.setSelText(std::string(1, c));
}

// Lines of 300 characters and CR LF, each naming its number.
std::string longLines(int count) {
    std::string out;
    for (int n = 1; n <= count; ++n) {
        std::string l = " long line " + std::to_string(n);
        l.resize(300, char('a' + n % 26));
        out += l + "\r\n";
    }
    return out;
}

// 50 MB without a line end: a list pasted as one line, and a tail.
std::string noLineEnds() {
    std::string out;
    out.reserve(50u << 20);
    for (int n = 0; out.size() < (50u << 20); ++n) out += "item " + std::to_string(n) + "; ";
    return out;
}

// Every grid over every file shape: the grid holds the file's first bytes
// (its lines, up to its read limit), and a save of one typed character
// leaves every other byte of the file as it was, what lies past the grid
// whatever its length.
TEST(ToolGrids, AGridHoldsItsLinesAndItsSaveKeepsTheRest) {
    struct Grid {
        const char* name;
        std::string path;
        int lines, width;
        std::size_t formatBytes;  // the format's lines
        std::size_t readLimit;    // the most a load reads: the format and 64 KB
        // Loads, types at the offset, closes; the grid's text after the load.
        std::function<std::string(MenuState&, ScriptedMenuHost&, int offset)> edit;
    };
    const Grid kGrids[] = {
        {"item list", kMenuSlot + "\\Entree.ML", 810, 202, 163'620, 229'156,
         [](MenuState& st, ScriptedMenuHost& host, int offset) {
             ItemListState list;
             ListWindow window;
             ItemListEditor editor(st, host, list, window);
             editor.LoadMlist();
             const std::string held = window.model.text();
             typeAt(window.model, offset, 'Z');
             EXPECT_TRUE(editor.Command1_Click());
             return held;
         }},
        {"smart file", kMenuSlot + "\\smart1", 525, 48, 25'200, 90'736,
         [](MenuState& st, ScriptedMenuHost& host, int offset) {
             SmartState smart;
             SmartGridWindow window;
             SmartEditor editor(st, host, smart, window);
             st.Boxes.Form5.Text9 = "1";
             EXPECT_TRUE(editor.LoadSm());
             const std::string held = window.model.text();
             typeAt(window.model, offset, 'Z');
             EXPECT_TRUE(editor.Command1_Click());
             return held;
         }},
        {"index", kMenuSlot + "\\MIndex.4", kIndexLines, 82, 164'000, 229'536,
         [](MenuState& st, ScriptedMenuHost& host, int offset) {
             IndexState index;
             IndexGridWindow window;
             MenuIndex editor(st, host, index, window);
             editor.LoadI();
             const std::string held = window.model.text();
             typeAt(window.model, offset, 'Z');
             EXPECT_TRUE(editor.Command1_Click());
             return held;
         }},
    };
    struct Shape {
        const char* name;
        std::function<std::string(const Grid&)> file;
        // How much of the file the grid holds.
        std::function<std::size_t(const Grid&)> held;
    };
    const Shape kShapes[] = {
        {"the format's lines, 40 more and a tail",
         [](const Grid& g) {
             return linesOf(g.lines, g.width, [](int n) { return " line " + std::to_string(n); }) +
                    linesOf(40, g.width, [](int n) { return " beyond " + std::to_string(n); }) + "tail";
         },
         [](const Grid& g) { return g.formatBytes; }},
        {"815 lines of 300 characters",
         [](const Grid&) { return longLines(815); },
         // 246,130 bytes: more than any grid reads.
         [](const Grid& g) { return g.readLimit; }},
        {"2003 lines of the format's width",
         [](const Grid& g) { return linesOf(2003, g.width, [](int n) { return " line " + std::to_string(n); }); },
         [](const Grid& g) { return g.formatBytes; }},
        {"50 MB without line ends", [](const Grid&) { return noLineEnds(); },
         [](const Grid& g) { return g.readLimit; }},
    };
    for (const auto& g : kGrids) {
        for (const auto& shape : kShapes) {
            SCOPED_TRACE(std::string(g.name) + ", " + shape.name);
            MenuStation station;
            const std::string file = shape.file(g);
            station.fs.write(g.path, file);
            MenuState st = menuStationOf();
            ScriptedMenuHost host;
            const int offset = 3 * g.width + 1;
            const std::string held = g.edit(st, host, offset);
            EXPECT_EQ(held.size(), shape.held(g));
            EXPECT_TRUE(held == file.substr(0, shape.held(g))) << "the grid holds the file's first bytes";
            std::string edited = file;
            edited[std::size_t(offset)] = 'Z';
            const std::string now = station.fs.read(g.path);
            EXPECT_EQ(now.size(), file.size());
            EXPECT_TRUE(now == edited) << "only the typed character changed";
            EXPECT_TRUE(host.dlg.texts().empty());
        }
    }
}

// Slot 6 of a station whose setup file holds a control byte in the folder's
// name (files can lie there, the name is only odd): every box that names one
// of its files shows the byte as a blank.
TEST(ToolMessages, FileNamesShowTheirBytesAsText) {
    const std::string slot6 = "c:\\qmt\\me\x01nu";
    struct Operation {
        const char* name;
        // Runs the operation; the boxes it showed.
        std::function<std::vector<std::string>(MenuState&, ScriptedMenuHost&)> run;
    };
    const Operation kOperations[] = {
        {"item list not found",
         [](MenuState& st, ScriptedMenuHost& host) {
             ItemListState list;
             ListWindow window;
             ItemListEditor(st, host, list, window).LoadMlist();
             return host.dlg.texts();
         }},
        {"index not found",
         [](MenuState& st, ScriptedMenuHost& host) {
             IndexState index;
             IndexGridWindow window;
             MenuIndex(st, host, index, window).LoadI();
             return host.dlg.texts();
         }},
        {"preview's day not found",
         [](MenuState& st, ScriptedMenuHost& host) {
             RecordingSurface surface;
             st.SetText = "1";
             st.Boxes.Form8.Text4 = "9";
             (void)loadPv(st, host, surface);
             return host.dlg.texts();
         }},
        {"copy into a day of a set without a template",
         [](MenuState& st, ScriptedMenuHost& host) {
             struct : CopyCaption {
                 std::string text() override { return kForm3Caption; }
                 void show(const std::string&) override {}
             } caption;
             (void)copyRun(st, host, {.Text1 = "1", .Text3 = "4", .Text5 = "8", .Text11 = "2", .Text12 = "2"},
                           caption);
             return host.dlg.texts();
         }},
        {"e-mail summary not found",
         [](MenuState& st, ScriptedMenuHost&) {
             EmailTestHost win{st};
             EmailPages pages{st, win, win};
             setForm7(st, "1", "1", "1", "1", "1", 0, 0, 1);
             pages.Command1_Click();
             return win.dlg.texts();
         }},
    };
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        MenuStation station;
        station.fs.write(slot6 + "\\smenu4\\M1T2.4", menuTemplate());
        station.fs.write(slot6 + "\\smenu4\\zanthe\\.keep", "");
        MenuState st = menuStationOf(slot6);
        ScriptedMenuHost host;
        ScopedEnv browser("STATION_BROWSER", "/bin/true");
        const std::vector<std::string> texts = op.run(st, host);
        ASSERT_FALSE(texts.empty()) << "a box names the file";
        for (const auto& t : texts) {
            EXPECT_NE(t.find("c:\\qmt\\me nu"), std::string::npos) << t;
            // A message of two lines keeps its own line end.
            for (char c : replaceAll(t, "\r\n", "")) EXPECT_FALSE(static_cast<unsigned char>(c) < 32) << t;
        }
    }
}

}  // namespace
}  // namespace ltc::menu
