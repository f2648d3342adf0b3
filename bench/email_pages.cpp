// The three e-mail pages (menu days, daily analyses, summary) of days 1-364,
// sets 1-4, column 1 of a generated station, the browser /bin/true, against
// reading the same input files and writing the same bytes to the same pages,
// in one run: both, their ratio and the cost per day at 7, 28 and 364 days.
// The ratio the aim is for leaves out the three starts of the browser, timed
// apart, which writing the bytes does not pay. A page grows by appending
// only, so the cost per day stays flat as the range grows.
//
//     email_pages
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "support/GeneratedStation.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/tools/EmailPages.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/Process.h"
#include "platform/core/RecordFile.h"
#include "support/Aims.h"
#include "platform/core/share/AtomicSave.h"

using namespace ltc;
using namespace ltc::menu;
using namespace ltc::bench;

namespace {


constexpr int kDays = 364;
constexpr int kSets = 4;
constexpr int kRuns = 3;        // clicks and plain runs a range
constexpr int kShortRuns = 15;  // up to 28 days, and the browser's starts alone

// A daily analysis of 100 lines of 140: labels, values and one rule line.
std::string dailyFile(int day, int set) {
    std::string t;
    for (int n = 1; n <= 100; ++n) {
        std::string l(140, ' ');
        if (n == 12) {
            l.replace(1, 139, std::string(139, char(196)));
        } else if (n == 1) {
            setField(l, 1, 23, "Nutrient");
            for (int k = 0; k < 16; ++k) setField(l, 25 + 6 * k, 5, "Val" + std::to_string(k + 1));
        } else if (n <= 60) {
            setField(l, 1, 23, "Nutrient " + std::to_string(n) + " & more");
            for (int k = 0; k < 16; ++k) setField(l, 25 + 6 * k, 5, std::to_string((day * 7 + set * 3 + n * k) % 9999));
        }
        t += l + "\r\n";
    }
    return t;
}

// A summary of a set: titles, then a record for every day of the cycle.
std::string summaryFile(int set) {
    std::string t;
    for (int r = 1; r <= kDays + 1; ++r) {
        std::string l(140, ' ');
        setField(l, 1, 23, r == 1 ? "Titles" : "Summary");
        setField(l, 6, 10, "Day " + std::to_string(r - 1));
        setField(l, 21, 3, std::to_string(r - 1));
        for (int k = 0; k < 11; ++k) setField(l, 25 + 6 * k, 5, std::to_string((r * 13 + set + k) % 9999));
        t += l + "\r\n";
    }
    return t;
}

// The main window and Form7: nothing shown, the captions and the event
// handlings counted.
struct BenchHost : MenuHost, EmailWindow {
    FixedEditModel model;
    ScriptedDialogs dlg{"mealplot"};
    long captions = 0, events = 0;
    FixedEditModel& grid() override { return model; }
    Dialogs& dialogs() override { return dlg; }
    std::string caption() override { return kForm7Caption; }
    void setCaption(const std::string&) override { ++captions; }
    void handleEvents() override { ++events; }
    void hide() override {}
};

struct Inputs {
    std::vector<std::string> files;  // station paths, in the order the click reads them
};

Inputs inputsFor(const MenuState& st, int days) {
    Inputs in;
    for (int d = 1; d <= days; ++d)
        for (int s = 1; s <= kSets; ++s)
            in.files.push_back(dayFilePath(st, "4", std::to_string(d), std::to_string(s), 0));
    for (int d = 1; d <= days; ++d)
        for (int s = 1; s <= kSets; ++s) in.files.push_back(analDayFilePath(st, d, 1, s));
    for (int s = 1; s <= kSets; ++s) in.files.push_back(analSumFilePath(st, 1, s));
    return in;
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("email-bench-" + std::to_string(::getpid()));
    // The generated station's menu days, sets 1-4, and their analyses.
    const fs::path menu = root / "c" / "qmt" / "menu" / "smenu4";
    const fs::path zanthe = menu / "zanthe";
    for (int s = 1; s <= kSets; ++s) {
        for (int d = 1; d <= kDays; ++d) {
            writeHost(menu / ("M" + std::to_string(d) + "T" + std::to_string(s) + ".4"), dayFile(d, s));
            writeHost(zanthe / ("N" + std::to_string(d) + "C1S" + std::to_string(s) + ".4"), dailyFile(d, s));
        }
        writeHost(zanthe / ("SC1S" + std::to_string(s) + ".4"), summaryFile(s));
    }
    fs::create_directories(root / "c" / "qmt" / "prog" / "setup");
    setenv("STATION_ROOT", root.c_str(), 1);
    setenv("STATION_BROWSER", "/bin/true", 1);
    ::sync();

    MenuState st;
    st.Setup.FacCode = "4";
    st.Setup.FolderTab.assign(40, "");
    st.Setup.FolderTab[6] = kMenu;
    st.Setup.FolderTab[23] = "c:\\qmt\\prog";  // MenuSet, which the click stores and reads back
    st.Setup.FacName = "Maple Grove Care Center";
    st.MenuFac = "4";
    st.SetText = "1";

    // What the three starts of the browser cost by themselves.
    double browserSeconds = 1e9;
    for (int run = 0; run < kShortRuns; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i) (void)ExecBrowser("page.htm");
        browserSeconds = std::min(browserSeconds, seconds(std::chrono::steady_clock::now() - t0));
    }

    std::printf("e-mail pages of days 1-N, sets 1-%d, column 1; browser /bin/true; best of %d clicks\n"
                "(%d up to 28 days)\n", kSets, kRuns, kShortRuns);
    std::printf("three starts of /bin/true alone: %.3f s\n", browserSeconds);
    std::printf("%5s %12s %10s %10s %12s %7s %12s %12s %12s\n", "days", "page bytes", "1st click", "clicks s",
                "read+write s", "ratio", "ms/day", "less browser", "baseline");
    ltc::bench::Aims aims;
    for (int days : {7, 28, kDays}) {
        BenchHost host;
        EmailPages pages(st, host, host);
        Form7Boxes& b = st.Boxes.Form7;
        b.Text1 = "1";
        b.Text2 = std::to_string(days);
        b.Text3 = "1";
        b.Text4 = std::to_string(kSets);
        b.Text5 = "1";
        b.Check1 = b.Check2 = b.Check3 = 1;

        double pagesSeconds = 1e9, firstSeconds = 0;
        // A short range's click is a few milliseconds, the browser's starts a
        // good part of them: more clicks and saves steady the best of them.
        const int runs = days <= 28 ? kShortRuns : kRuns;
        for (int run = 0; run < runs; ++run) {
            const auto t0 = std::chrono::steady_clock::now();
            pages.Command1_Click();
            const double t = seconds(std::chrono::steady_clock::now() - t0);
            if (run == 0) firstSeconds = t;
            pagesSeconds = std::min(pagesSeconds, t);
        }

        // The same input read and the same bytes written to the same pages,
        // by the plainest means: each file read whole, each page saved whole.
        // A save looks through its folder for a killed save's leftovers, and
        // the pages' folders hold the station's day and analysis files.
        const std::vector<std::string> pagePaths = {
            emailMenuPagePath(st, 1, "1"), analDayPagePath(st, 1, 1, std::to_string(kSets)),
            analSumPagePath(st, 1, 1, std::to_string(kSets))};
        std::vector<std::string> pageBytes;
        std::size_t total = 0;
        for (const auto& p : pagePaths) {
            pageBytes.push_back(loadFile(p, SIZE_MAX).value_or(""));
            total += pageBytes.back().size();
        }
        const Inputs in = inputsFor(st, days);
        double baseSeconds = 1e9;
        for (int run = 0; run < runs; ++run) {
            const auto t0 = std::chrono::steady_clock::now();
            std::size_t read = 0;
            for (const auto& f : in.files) read += loadFile(f, SIZE_MAX).value_or("").size();
            for (std::size_t i = 0; i < pagePaths.size(); ++i)
                if (!saveFileAtomic(pagePaths[i], pageBytes[i]))
                    std::printf("a page could not be written\n");
            baseSeconds = std::min(baseSeconds, seconds(std::chrono::steady_clock::now() - t0));
            if (read == 0) std::printf("no input read\n");
        }
        std::printf("%5d %12zu %10.3f %10.3f %12.3f %7.2f %12.3f %12.3f %12.3f\n", days, total, firstSeconds,
                    pagesSeconds, baseSeconds, pagesSeconds / baseSeconds, pagesSeconds * 1000 / days,
                    (pagesSeconds - browserSeconds) * 1000 / days, baseSeconds * 1000 / days);
        if (!host.dlg.shown().empty()) std::printf("  message: %s\n", host.dlg.shown().front().text.c_str());
        // The browser is another program the click starts and waits for;
        // writing the same bytes starts none, so its starts are left out.
        aims.add(std::to_string(days) + " days, the browser's starts apart",
                 (pagesSeconds - browserSeconds) / baseSeconds, 2);
        std::printf("      menu page %zu bytes; captions %ld, event handlings %ld per click\n", pageBytes[0].size(),
                    host.captions / runs, host.events / runs);
    }
    std::printf("aim: a ratio of at most 2, the cost per day (less the browser) flat; the first click of a\n"
                "program also pays for the fresh memory its pages are built in\n");
    fs::remove_all(root);
    aims.print();
    return 0;
}
