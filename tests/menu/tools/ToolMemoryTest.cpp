// Each tool window's readers on files of 200 MB of line feeds: every reader
// stops at its format's size, so the window's peak memory stays far below
// the file. Each window runs in a child process of its own, stopped once it
// is done, and its high-water mark (VmHWM) is read from /proc/<pid>/status.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "EmailPagesFixture.h"
#include "PeakMemory.h"
#include "ToolsFixtures.h"
#include "UploadFixtures.h"
#include "menu/core/DayStore.h"
#include "menu/print/SpreadSheet.h"
#include "menu/print/TextSheet.h"
#include "menu/tools/CopyDays.h"
#include "menu/tools/EmailPages.h"
#include "platform/core/RecordFile.h"
#include "platform/print/RecordingSurface.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using namespace test;
using ltc::test::peakKb;

// Each window's peak may reach 102,400 KB, half of the 204,800 KB file it reads.
constexpr long kBudgetKb = 100 * 1024;
// 200 << 20 is 209,715,200 bytes, a whole number of the 1 MiB blocks written below.
constexpr std::uintmax_t kBigFile = std::uintmax_t(200) << 20;

// A day whose breakfast lines name ENTREE items, so the prints read the list.
std::string entreeDay() {
    std::string t = menuTemplate();
    for (int n = 4; n <= 9; ++n) setField(t, (n - 1) * 226 + 15, 3, "7");
    return t;
}

// One file of line feeds stands under eight station paths through hard links, so every reader
// meets the same 200 MB while the disk holds it once; M2T1.4 alone is a real day.
struct BigFiles {
    MenuStation station;
    fs::path big;

    BigFiles() {
        auto& f = station.fs;
        big = f.root() / "big";
        {
            std::ofstream out(big, std::ios::binary);
            const std::string lineFeeds(std::size_t(1) << 20, '\n');
            // Writes 200 blocks of 1 MiB; the loop ends exactly at kBigFile because it is a
            // multiple of the block size.
            for (std::uintmax_t n = 0; n < kBigFile; n += lineFeeds.size()) out << lineFeeds;
        }
        const std::string zanthe = kMenuSlot + "\\smenu4\\zanthe";
        // The empty file makes the zanthe folder before the links into it are made, since
        // create_hard_link makes no folders.
        f.write(zanthe + "\\.keep", "");
        f.write(kMenuSlot + "\\smenu4\\M2T1.4", entreeDay());
        for (const std::string& path :
             {kMenuSlot + "\\Entree.ML", kMenuSlot + "\\smart1", kMenuSlot + "\\MIndex.4", kMenuSlot + "\\spmes.4",
              kMenuSlot + "\\smenu4\\M1T1.4", zanthe + "\\N1C1S1.4", zanthe + "\\SC1S1.4", kMenuSlot + "\\VENDOR.TXT"})
            fs::create_hard_link(big, f.hostPath(path));
    }
};

TEST(ToolMemory, EveryToolWindowOnA200MBFileStaysUnder100MB) {
    BigFiles files;
    ScopedEnv browser("STATION_BROWSER", "/bin/true");
    struct Window {
        const char* name;
        std::function<void()> run;
    };
    const Window kWindows[] = {
        {"item list editor: load, search, print, close",
         [] {
             MenuState st = menuStationOf();
             ScriptedMenuHost host;
             ItemListState list;
             ListWindow window;
             ItemListEditor editor(st, host, list, window);
             editor.LoadMlist();
             list.Text2 = "BEEF";
             // A search for "BEEF" finds nothing in line feeds, so it walks all the list the
             // editor holds.
             editor.search();
             RecordingSurface surface;
             ScriptedDialogs printed;
             (void)printItemList(surface, list.MlistText, "PDF", printed);
             (void)editor.Command1_Click();
         }},
        {"smart file window: load, close",
         [] {
             MenuState st = menuStationOf();
             ScriptedMenuHost host;
             SmartState smart;
             SmartGridWindow window;
             SmartEditor editor(st, host, smart, window);
             st.Boxes.Form5.Text9 = "1";
             (void)editor.LoadSm();
             (void)editor.Command1_Click();
         }},
        {"index: load, close",
         [] {
             MenuState st = menuStationOf();
             ScriptedMenuHost host;
             IndexState index;
             IndexGridWindow window;
             MenuIndex editor(st, host, index, window);
             editor.LoadI();
             (void)editor.Command1_Click();
         }},
        {"print: the text spread sheets of the day, the other day's item list and the message",
         [] {
             MenuState st = menuStationOf();
             RecordingSurface surface;
             ScriptedDialogs dlg;
             TextSheetRange range;
             range.DayFrom = 1;
             range.DayTo = 2;
             // Day 1 is the big file; day 2 is the entree day, whose lines send the print to
             // Entree.ML, also the big file.
             range.SetTo = 1;
             (void)printTextSheets(st, surface, range, DateTime{2026, 12, 1, 9, 41, 37}, dlg, "PDF");
         }},
        {"preview: the day, and the other day with its item list",
         [] {
             MenuState st = menuStationOf();
             st.SetText = "1";
             ScriptedMenuHost host;
             RecordingSurface surface;
             // Day "1" previews the big file itself, day "2" reaches it through its item list.
             for (const char* day : {"1", "2"}) {
                 st.Boxes.Form8.Text4 = day;
                 (void)loadPv(st, host, surface);
             }
         }},
        {"e-mail: the menu day, the daily analysis and the summary",
         [] {
             MenuState st = menuStationOf();
             EmailTestHost win{st};
             EmailPages pages{st, win, win};
             setForm7(st, "1", "1", "1", "1", "1", 1, 1, 1);
             pages.Command1_Click();
         }},
        {"copy: lines and a whole day from the day",
         [] {
             MenuState st = menuStationOf();
             ScriptedMenuHost host;
             struct : CopyCaption {
                 std::string text() override { return kForm3Caption; }
                 void show(const std::string&) override {}
             } caption;
             (void)copyRun(st, host, {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "3", .Text12 = "1"}, caption);
             (void)copyRun(st, host, {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "4", .Text12 = "1"}, caption);
         }},
        {"upload: the text normalised",
         [] {
             UploadWindows w;
             // VENDOR.TXT is one of the linked names, so the upload normalises the big file.
             w.st.Boxes.Form5.Text3 = "VENDOR.TXT";
             w.st.Boxes.Form5.Text1 = "5";
             w.st.Boxes.Form5.Text2 = "5";
             w.st.Boxes.Form5.Text9 = "1";
             w.upload.Command1_Click();
         }},
    };
    for (const auto& w : kWindows) {
        SCOPED_TRACE(w.name);
        const long kb = peakKb(w.run);
        // A negative peak means the run did not end on its own.
        ASSERT_GE(kb, 0) << "the window did not come to its end";
        EXPECT_LT(kb, kBudgetKb);
    }
    // The measure itself: a reader that takes the whole file is seen.
    const std::string whole = kMenuSlot + "\\Entree.ML";
    // The check of the measure: loadFile with SIZE_MAX reads every byte, so its peak must pass
    // 204,800 KB, the file's size in KB; a measure that missed this would make the budget checks
    // above pass for nothing.
    EXPECT_GT(peakKb([&] { (void)loadFile(whole, SIZE_MAX); }), long(kBigFile / 1024));
}

}  // namespace
}  // namespace ltc::menu
