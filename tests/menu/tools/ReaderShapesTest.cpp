// mealplot's readers of its own files read by line, over every shape another
// tool may leave a file in: each gives what the file in CR LF gives (its lines
// brought to shape for this reading only), or shows the file's "is damaged"
// box and goes on as for a missing file; the file is never changed by it, and
// on a file of 200 MB no reader's memory follows the file.
// (The copy window's files: CopyShapes; the tool windows on 200 MB of line
// feeds: ToolMemory; carebook's and sipcalc's readers: their ReaderShapes.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EmailPagesFixture.h"
#include "LineEnds.h"
#include "MenuTestStation.h"
#include "PeakMemory.h"
#include "ScriptedMenuHost.h"
#include "ToolsFixtures.h"
#include "menu/core/DayStore.h"
#include "menu/core/ItemList.h"
#include "menu/print/DisplayMenus.h"
#include "menu/print/SpreadSheet.h"
#include "menu/print/TextSheet.h"
#include "menu/tools/EmailPages.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/print/RecordingSurface.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using namespace test;
using ltc::test::readerShapes;

constexpr long kBudgetKb = 100 * 1024;
constexpr std::uintmax_t kBigFile = std::uintmax_t(200) << 20;
// More than any of these formats holds: a reader that stops at its format's
// size reads a file of 200 MB as the same file cut here.
constexpr std::uintmax_t kPastTheFormat = std::uintmax_t(1) << 20;
const DateTime kNow{2026, 12, 1, 9, 41, 37};

// Every line of a CR LF text with a blank as its last character.
std::string blankLast(const std::string& crlf) {
    return ltc::test::eachLine(crlf, [](std::string l) {
        if (!l.empty()) l.back() = ' ';
        return l;
    });
}

// Day 1 of set 1: the e-mail fixture's day, breakfast lines 4-9 of the
// ENTREE list (their diet-1 items 4-9).
std::string day() {
    std::string t;
    for (int n = 1; n <= 130; ++n) {
        std::string l = test::menuLine(n, 1, 1);
        if (n >= 4 && n <= 9) setField(l, 6, 8, "ENTREE");
        t += l + "\r\n";
    }
    return blankLast(t);
}

std::string itemList() {
    std::string t;
    for (int n = 1; n <= 20; ++n)
        t += (n == 1 ? std::string(200, '=') : n <= 6 ? std::string(200, ' ')
                                                       : itemLine("Item " + std::to_string(n))) + "\r\n";
    return blankLast(t);
}

std::string message() {
    std::string t;
    for (int n = 1; n <= 10; ++n) t += padCut("Message line " + std::to_string(n), 130) + "\r\n";
    return t;
}

const std::string kDay = kMenuSlot + "\\smenu4\\M1T1.4";
const std::string kList = kMenuSlot + "\\ENTREE.ML";
const std::string kMessage = kMenuSlot + "\\spmes.4";
const std::string kDaily = kMenuSlot + "\\smenu4\\zanthe\\N1C1S1.4";
const std::string kSummary = kMenuSlot + "\\smenu4\\zanthe\\SC1S1.4";

// A station with every file sound, then the one file under test as given.
struct Station {
    MenuStation station;
    FixtureStation& fs = station.fs;
    MenuState st = menuStationOf();
    Station(const std::string& path, const std::string& bytes) {
        fs.write(kDay, day());
        fs.write(kList, itemList());
        fs.write(kMessage, message());
        fs.write(kDaily, blankLast(dailyAnalysis(1, 1)));
        fs.write(kSummary, blankLast(summaryAnalysis(1, 3)));
        fs.write(path, bytes);
        st.SetText = "1";
        st.NonCalc = 1;
    }
    void grow(const std::string& path, std::uintmax_t size) const { fs::resize_file(fs.hostPath(path), size); }
};

std::string drawn(const RecordingSurface& surface) {
    std::string out;
    for (const auto& d : surface.documents())
        for (const auto& t : d.texts()) out += t + "\n";
    return out;
}

struct Outcome {
    std::string result;
    std::vector<std::string> boxes;
};

struct Reader {
    const char* name;
    std::string path;
    std::string crlf;
    std::function<Outcome(Station&)> run;
};

Outcome textSheets(Station& s) {
    RecordingSurface surface;
    ScriptedDialogs dlg;
    TextSheetRange range;
    range.DayFrom = range.DayTo = 1;
    range.SetTo = 1;
    range.sizes = true;
    (void)printTextSheets(s.st, surface, range, kNow, dlg, "PDF");
    return {drawn(surface), dlg.texts()};
}

Outcome preview(Station& s) {
    ScriptedMenuHost host("mealplot", {}, &s.st);
    RecordingSurface surface;
    s.st.Boxes.Form8.Text4 = "1";
    s.st.PvMode = 1;
    (void)loadPv(s.st, host, surface);
    return {drawn(surface), host.dlg.texts()};
}

Outcome displayMenus(Station& s) {
    ScriptedMenuHost host("mealplot", {}, &s.st);
    RecordingSurface surface;
    s.st.PrnName = "PDF";
    s.st.Boxes.Form1.Text3 = s.st.Boxes.Form1.Text4 = "1";
    // The grid, loaded again after the print, shows another day.
    s.st.Boxes.Form1.Text1 = "2";
    PrFancy(s.st, host, surface);
    return {drawn(surface), host.dlg.texts()};
}

// The page's file of an e-mail run of one kind (menu, daily, summary).
Outcome email(Station& s, int menu, int daily, int summary) {
    ScopedEnv browser("STATION_BROWSER", "/bin/true");
    EmailTestHost win{s.st};
    EmailPages pages{s.st, win, win};
    setForm7(s.st, "1", "1", "1", "1", "1", menu, daily, summary);
    pages.Command1_Click();
    const std::string page = menu ? emailMenuPagePath(s.st, 1, "1")
                             : daily ? analDayPagePath(s.st, 1, 1, "1")
                                     : analSumPagePath(s.st, 1, 1, "1");
    return {s.fs.read(page), win.dlg.texts()};
}

Outcome gridMessage(Station& s) {
    ScriptedMenuHost host("mealplot", {}, &s.st);
    s.st.Boxes.Form1.Text1 = "1";
    s.st.Boxes.Form1.Text2 = "1";
    EXPECT_TRUE(putset(s.st, host.dialogs()));
    (void)loadfil(s.st, host);
    // The box saved with nothing changed leaves the file as it stands.
    (void)savecpl(s.st, host.dlg, host.grid());
    return {s.st.Boxes.Form1.Text5, host.dlg.texts()};
}

Outcome listRecords(Station&) {
    std::string damaged;
    const auto list = ItemList::open(kList, &damaged);
    std::string out;
    if (list)
        for (long n = 1; n <= list->recordCount(); ++n) out += list->record(n);
    return {out, damaged.empty() ? std::vector<std::string>{} : std::vector<std::string>{damaged}};
}

const std::vector<Reader>& readers() {
    static const std::vector<Reader> kReaders = {
        {"text sheet: the day", kDay, day(), textSheets},
        {"text sheet: the special message", kMessage, message(), textSheets},
        {"text sheet: the item list of the serving sizes", kList, itemList(), textSheets},
        {"preview: the day", kDay, day(), preview},
        {"preview: the item list of the serving sizes", kList, itemList(), preview},
        {"display menus: the day", kDay, day(), displayMenus},
        {"e-mail: the menu day", kDay, day(), [](Station& s) { return email(s, 1, 0, 0); }},
        {"e-mail: the daily analysis", kDaily, blankLast(dailyAnalysis(1, 1)),
         [](Station& s) { return email(s, 0, 1, 0); }},
        {"e-mail: the summary analysis", kSummary, blankLast(summaryAnalysis(1, 3)),
         [](Station& s) { return email(s, 0, 0, 1); }},
        {"grid: the special message", kMessage, message(), gridMessage},
        {"item list as the re-spread and the search read it", kList, itemList(), listRecords},
    };
    return kReaders;
}

TEST(ReaderShapes, EveryReaderGivesTheCrLfResultOrTheFilesMessage) {
    for (const Reader& r : readers()) {
        const std::size_t len = r.crlf.find("\r\n") + 2;
        for (const auto& shape : readerShapes()) {
            SCOPED_TRACE(std::string(r.name) + ", " + shape.name);
            // A damaged file is read as a missing one, after its message.
            Outcome expected;
            {
                Station sound(r.path, shape.same(r.crlf, len));
                if (shape.damaged) fs::remove(sound.fs.hostPath(r.path));
                if (shape.big) sound.grow(r.path, kPastTheFormat);
                expected = r.run(sound);
            }
            if (!shape.damaged) { ASSERT_TRUE(expected.boxes.empty()) << expected.boxes.front(); }
            Station s(r.path, shape.make(r.crlf, len));
            if (shape.big) s.grow(r.path, kBigFile);
            const std::string before = shape.big ? std::string() : s.fs.read(r.path);
            if (shape.big) {
                const long kb = ltc::test::peakKb([&] { (void)r.run(s); });
                ASSERT_GE(kb, 0) << "the reader did not come to its end";
                EXPECT_LT(kb, kBudgetKb);
            }
            const Outcome got = r.run(s);
            EXPECT_EQ(got.result, expected.result);
            if (shape.damaged)
                EXPECT_EQ(got.boxes, std::vector<std::string>{damagedShapeMessage(r.path, {int(len), 0, true})});
            else
                EXPECT_TRUE(got.boxes.empty()) << got.boxes.front();
            if (shape.big)
                EXPECT_EQ(fs::file_size(s.fs.hostPath(r.path)), kBigFile) << "the reader changed the file";
            else
                EXPECT_EQ(s.fs.read(r.path), before) << "the reader changed the file";
        }
    }
}

}  // namespace
}  // namespace ltc::menu
