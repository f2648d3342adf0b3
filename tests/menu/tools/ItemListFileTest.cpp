// The item list editor on a station: loading a category in the version the
// main window names, a missing list, saving only what changed, the search's
// walks and the print's pages on the recording surface.
#include <gtest/gtest.h>

#include "ToolsFixtures.h"
#include "platform/core/VbKeys.h"
#include "platform/print/RecordingSurface.h"

namespace ltc::menu {
namespace {

using namespace test;

int ofs(int line, int col) { return kListLine * (line - 1) + col - 1; }

// These are the two versions of the Entree category: the .ML list and the .FF list, which the main
// window's FFFlag selects.
const std::string kEntree = "c:\\qmt\\menu\\Entree.ML";
const std::string kEntreeFF = "c:\\qmt\\menu\\Entree.FF";

// Lines 1-6 head, then items by name ("" for a blank item).
std::string listOf(const std::vector<std::string>& items, int lines = 0) {
    if (lines == 0) lines = 6 + int(items.size());
    return linesOf(lines, kListLine, [&](int n) -> std::string {
        if (n == 1) return "MAPLE GROVE ENTREES";
        if (n == 2) return "  LUNCH  ITEMS";
        if (n <= 6) return "HEAD " + std::to_string(n);
        const std::size_t i = std::size_t(n - 7);
        return i < items.size() ? itemLine(items[i]) : itemLine("");
    });
}

// This host lets a test make its print surfaces fail their jobs or fail to reach the printer, and
// keeps what a surface recorded after the surface is gone.
struct SurfaceHost : ScriptedMenuHost {
    using ScriptedMenuHost::ScriptedMenuHost;
    bool failing = false;
    bool unreachable = false;
    RecordingSurface* last = nullptr;
    std::vector<RecordedDocument> docs;  // what the last print's surface was given
    // A recording surface that leaves its documents to the host.
    struct Kept : RecordingSurface {
        explicit Kept(SurfaceHost& h) : host(h) {}
        // The documents are copied to the host when the surface is destroyed, so a test can still
        // check them after print() has released the surface. Each destroyed surface overwrites
        // docs.
        ~Kept() override { host.docs = documents(); }
        SurfaceHost& host;
    };
    // Every call builds a new surface that carries the failing and unreachable flags set on the
    // host at that moment.
    std::unique_ptr<PrintSurface> surfaceForCurrent() override {
        auto s = std::make_unique<Kept>(*this);
        s->failJobs(failing);
        s->unreachable(unreachable);
        last = s.get();
        return s;
    }
};

// Members are built in declaration order, so st, host, list and window exist before editor takes
// references to them. Entree.ML holds three items and Entree.FF holds one.
struct Station {
    FixtureStation fs;
    MenuState st;
    SurfaceHost host{"mealplot"};
    ItemListState list;
    ListWindow window;
    ItemListEditor editor{st, host, list, window};
    Station() {
        menuStation(st);
        fs.write(kEntree, listOf({"CHICKEN PARMESAN", "MEATLOAF", "BAKED CHICKEN"}));
        fs.write(kEntreeFF, listOf({"CHICKEN FINGERS"}));
    }
};

TEST(ItemListFile, LoadsTheVersionTheMainWindowNames) {
    Station s;
    // FFFlag 1 makes the load pick the .FF file and tick Check1 again, whatever Check1 held.
    s.st.FFFlag = 1;
    s.list.Check1 = 0;  // the box unticked by hand: the main window's version still counts
    s.editor.LoadMlist();
    EXPECT_EQ(s.list.MlistPath, kEntreeFF);
    EXPECT_EQ(s.list.Check1, 1);
    EXPECT_EQ(s.window.model.text(), s.fs.read(kEntreeFF));
    EXPECT_EQ(s.list.MlistText, s.window.model.text());
    EXPECT_EQ(s.window.model.SelStart(), 1249);
    // Text1 shows the caret's line, which is 7, the first item line.
    EXPECT_EQ(s.list.Text1, "7");
    EXPECT_TRUE(s.host.dlg.shown().empty());
}

TEST(ItemListFile, ANameMatchingNoCategoryLoadsTheFirst) {
    Station s;
    s.list.MlistCat = 3;
    // Index -1 names no category, so the load falls back to category 0, which is Entree, and the
    // combo is set to 0.
    s.list.Combo1Index = -1;
    s.editor.categoryChosen();
    EXPECT_EQ(s.list.MlistCat, 0);
    EXPECT_EQ(s.list.MlistPath, kEntree);
    EXPECT_EQ(s.list.Combo1Index, 0);
}

TEST(ItemListFile, AMissingListKeepsTheOneShownAndItsOwnName) {
    Station s;
    s.editor.LoadMlist();
    s.window.model.setSelStart(ofs(8, 12));
    int a = 'Z';
    s.editor.KeyPress(a);
    s.list.Combo1Index = 1;  // Starch: no file
    s.editor.categoryChosen();
    // The missing Starch list is reported once. The shown list, its path and its text stay as they
    // were, but the combo keeps the new index.
    ASSERT_EQ(s.host.dlg.texts(), std::vector<std::string>{"c:\\qmt\\menu\\Starch.ML Menu List File NOT FOUND."});
    EXPECT_EQ(s.list.MlistPath, kEntree);
    EXPECT_EQ(s.list.Combo1Index, 1);
    EXPECT_EQ(s.window.model.text().substr(std::size_t(ofs(8, 12)), 8), "ZEATLOAF");
    // The edit was kept before the other list was looked for.
    EXPECT_EQ(s.fs.read(kEntree).substr(std::size_t(ofs(8, 12)), 8), "ZEATLOAF");
    EXPECT_FALSE(s.fs.exists("c:\\qmt\\menu\\Starch.ML"));
}

TEST(ItemListFile, AnUnchangedCloseWritesNothing) {
    Station s;
    s.editor.LoadMlist();
    // Another station edits the list meanwhile.
    const std::string theirs = listOf({"ROAST TURKEY"});
    // The file changes under the editor. Because the text was not edited, closing must not
    // overwrite theirs.
    s.fs.write(kEntree, theirs);
    EXPECT_TRUE(s.editor.Command1_Click());
    EXPECT_EQ(s.fs.read(kEntree), theirs);
    EXPECT_EQ(s.window.calls.back(), "hide");
    EXPECT_EQ(s.host.calls.back(), "focusGrid");
}

TEST(ItemListFile, EscSavesAChangedListAndCloses) {
    Station s;
    s.editor.LoadMlist();
    s.window.model.setSelStart(ofs(7, 12));
    int a = 'X';
    s.editor.KeyPress(a);
    int esc = vbKeyEscape;
    s.editor.KeyDown(esc, 0);
    EXPECT_EQ(s.fs.read(kEntree), s.window.model.text());
    EXPECT_EQ(s.fs.read(kEntree).substr(std::size_t(ofs(7, 12)), 7), "XHICKEN");
    // After the save the saved copy matches the text, so changed() turns false.
    EXPECT_FALSE(s.editor.changed());
}

TEST(ItemListFile, SearchWalks) {
    std::vector<std::string> items(804, "");
    items[0] = "CHICKEN PARMESAN";    // line 7
    items[2] = "BAKED CHICKEN";       // line 9
    items[3] = "BEEF STEW";           // line 10
    items[803] = "TAPIOCA";           // line 810
    const std::string text = listOf(items, 812);
    struct Case {
        const char* what;
        std::string s;
        int caretLine;
        int found;
    } cases[] = {
        {"the next line that holds it", "chicken", 7, 9},
        {"the second pass from the top", "chicken", 9, 7},
        {"only the caret's own line: the second pass", "parmesan", 7, 7},
        {"from line 810 the second pass at once", "beef", 810, 10},
        {"line 810 is searched", "tapioca", 7, 810},
        {"a double blank cuts the text", "beef  pie", 7, 10},
        {"a leading double blank stays", "  items", 7, 2},
        {"nothing found", "lasagna", 7, 0},
        {"a blank text", "   ", 7, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(findListLine(text, c.s, c.caretLine), c.found) << c.what;
    // The key is uppercased and cut at its first double blank after some text. A leading double
    // blank is kept.
    EXPECT_EQ(listSearchKey("beef  pie"), "BEEF");
    EXPECT_EQ(listSearchKey("  items"), "  ITEMS");
}

TEST(ItemListFile, SearchPutsTheCaretOnTheFoundLineAndTheFocusBack) {
    Station s;
    s.editor.LoadMlist();
    s.list.Text2 = "chicken";
    s.editor.search();
    EXPECT_EQ(s.window.model.SelStart(), ofs(9, 39));
    EXPECT_EQ(s.list.Text1, "9");
    EXPECT_EQ(s.window.calls.back(), "focusText2");
    s.editor.search();  // the next Enter: round to line 7
    EXPECT_EQ(s.list.Text1, "7");
    const int before = s.window.model.SelStart();
    s.list.Text2 = "lasagna";
    s.window.calls.clear();
    s.editor.search();
    // When nothing is found the caret stays put, the window is not called and no dialog is shown.
    EXPECT_EQ(s.window.model.SelStart(), before);
    EXPECT_TRUE(s.window.calls.empty());
    EXPECT_TRUE(s.host.dlg.shown().empty());
    s.list.Text2 = "  ";
    s.editor.search();
    // A search text that is only blanks does nothing but return the focus to the search box.
    EXPECT_EQ(s.window.calls, std::vector<std::string>{"focusText2"});
}

TEST(ItemListFile, PrintPagesOfNinetyTwoItems) {
    auto named = [](int count) {
        std::vector<std::string> v;
        for (int i = 0; i < count; ++i) v.push_back("ITEM " + std::to_string(i + 7));
        return v;
    };
    struct Case {
        int items;
        int pages;
        std::size_t lastPageTexts;
    } cases[] = {{92, 1, 98}, {93, 2, 7}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        // Each list ends with three blank items, which print as nothing.
        const std::string text = listOf(named(c.items), 6 + c.items + 3);
        RecordingSurface surface;
        ScriptedDialogs printed;
        EXPECT_EQ(printItemList(surface, text, "PDF", printed), c.pages);
        // A page left with its head only is thrown away.
        std::vector<RecordedDocument> docs;
        for (const auto& d : surface.documents()) {
            if (d.end == DocumentEnd::Ended) docs.push_back(d);
            else EXPECT_EQ(d.end, DocumentEnd::Discarded);
        }
        // When the item count divides by 92, including 0, the last page opened holds only its head
        // and is discarded.
        EXPECT_EQ(surface.documents().back().end, c.items % 92 == 0 ? DocumentEnd::Discarded : DocumentEnd::Ended);
        ASSERT_EQ(int(docs.size()), c.pages);
        if (c.pages == 0) continue;
        for (const auto& d : docs) {
            EXPECT_EQ(d.orientation, Orientation::Portrait);
            // A row is a three-character prefix followed by the first 180 characters of its line.
            // The 19-character title is padded with 161 blanks.
            EXPECT_EQ(d.texts()[0], "   MAPLE GROVE ENTREES" + std::string(180 - 19, ' '));
            // Rows are 140 units apart. The sixth row, calls[5], sits at 700, and the first item
            // row at 840.
            EXPECT_EQ(d.calls[5].y1, 5 * 140);
            EXPECT_EQ(d.calls[0].font.name, "MonoG");
            EXPECT_EQ(d.calls[0].font.size, 7);
        }
        EXPECT_EQ(docs.back().texts().size(), c.lastPageTexts);
        const auto& first = docs[0].calls[6];
        // An item row's prefix is its line number followed by blanks.
        EXPECT_EQ(first.bytes, "7  " + text.substr(std::size_t(ofs(7, 1)), 180));
        EXPECT_EQ(first.y1, 6 * 140);
        EXPECT_EQ(first.x1, 0);
    }
}

TEST(ItemListFile, PrintSkipsBlankItemsAndLinesPast800) {
    std::vector<std::string> items(804, "");
    items[0] = "SOUP";
    items[2] = "STEW";
    for (int n = 801; n <= 810; ++n) items[std::size_t(n - 7)] = "LATE";
    RecordingSurface surface;
    ScriptedDialogs printed;
    EXPECT_EQ(printItemList(surface, listOf(items, 810), "PDF", printed), 1);
    const auto texts = surface.documents()[0].texts();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[6].substr(0, 3), "7  ");
    EXPECT_EQ(texts[7].substr(0, 3), "9  ");
}

TEST(ItemListFile, AFailedJobIsReportedOnceAndThePrintStops) {
    Station s;
    std::vector<std::string> items;
    for (int i = 0; i < 200; ++i) items.push_back("ITEM");
    // 200 items make more than one page, so the test shows that the print stops after the first
    // failure.
    s.fs.write(kEntree, listOf(items));
    s.editor.LoadMlist();
    s.st.PrnName = "Office LaserJet";
    s.host.failing = true;
    s.editor.print();
    EXPECT_EQ(s.host.dlg.texts(), std::vector<std::string>{"Printing failed on Office LaserJet."});
    // After the print the caption is back to its plain text.
    EXPECT_EQ(s.list.Caption, "Menu Item Lists");
}

// Every page of the list is its own job: at a printer that cannot be
// reached the first is asked about once, and the answer holds for the rest.
TEST(ItemListFile, APrinterThatCannotBeReachedIsAskedAboutOnceForTheWholeList) {
    struct Case {
        const char* answer;
        std::size_t pages;
        QueueFate fate;
    };
    // 200 items make three pages: 92, then 92, then 16. Answering Yes leaves all three waiting in
    // the queue. Answering No cancels the first page and prints no more.
    const Case cases[] = {{"Yes", 3, QueueFate::Waiting}, {"No", 1, QueueFate::Cancelled}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer);
        Station s;
        std::vector<std::string> items;
        for (int i = 0; i < 200; ++i) items.push_back("ITEM " + std::to_string(i));  // three pages
        s.fs.write(kEntree, listOf(items));
        s.editor.LoadMlist();
        s.st.PrnName = "Office LaserJet";
        s.host.unreachable = true;
        s.host.dlg.addAnswer(k.answer);
        s.editor.print();
        ASSERT_EQ(s.host.dlg.shown().size(), 1u);
        EXPECT_EQ(s.host.dlg.shown()[0].kind, BoxKind::YesNo);
        EXPECT_EQ(s.host.dlg.shown()[0].text,
                  "Printing failed on Office LaserJet.\nThe printer does not answer.\n"
                  "Leave the job in the queue to print when the printer answers?");
        // host.docs holds what the destroyed surface recorded, through Kept's destructor.
        ASSERT_EQ(s.host.docs.size(), k.pages);
        for (const auto& d : s.host.docs) {
            EXPECT_EQ(d.end, DocumentEnd::Ended);
            EXPECT_EQ(d.queued, k.fate);
        }
        EXPECT_EQ(s.list.Caption, "Menu Item Lists");
    }
}

}  // namespace
}  // namespace ltc::menu
