// The copy window's runs on a generated station: a whole-day copy of days
// 1..n, sets 1-9, to days 400.., and a line copy of lines 4-44, diet columns
// 2-3, sets 1-3 over the same days, each against writing the same files'
// bytes with one atomic save a file; at 28, 182 and 364 days, in one run.
// The line copy's bytes are checked against the plain record-by-record
// pattern (each file opened for every line) on the first week.
//
//     copy_days
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "ScriptedMenuHost.h"
#include "support/InPlaceRecords.h"
#include "support/GeneratedStation.h"
#include "menu/core/MenuState.h"
#include "menu/tools/CopyDays.h"
#include "platform/core/RecordFile.h"
#include "support/Aims.h"
#include "platform/core/share/AtomicSave.h"

namespace fs = std::filesystem;
using namespace ltc;
using namespace ltc::menu;
using namespace ltc::bench;

namespace {

constexpr int kFirstTo = 400;
constexpr int kMaxDays = 364;


struct CountedCaption : CopyCaption {
    std::string current = kForm3Caption;
    int captions = 0;
    std::string text() override { return current; }
    void show(const std::string& c) override {
        current = c;
        ++captions;
    }
};

MenuState benchState() {
    MenuState st;
    st.Setup.FolderTab.assign(40, "");
    st.Setup.FolderTab[6] = kMenu;
    st.MenuFac = "4";
    return st;
}

Form3Boxes wholeDays(int days) {
    return {.Text1 = "1", .Text2 = std::to_string(days), .Text3 = "1", .Text4 = "129",
            .Text5 = std::to_string(kFirstTo), .Text11 = "1", .Text12 = "9"};
}
Form3Boxes lineCopy(int days) {
    return {.Text1 = "1", .Text2 = std::to_string(days), .Text3 = "4", .Text4 = "44",
            .Text5 = std::to_string(kFirstTo), .Text9 = "2", .Text10 = "3"};
}

struct Figures {
    double run = 0, saves = 0;
    int files = 0, captions = 0;
};

// The run, then one atomic save a file of the bytes the run left.
Figures measure(MenuState& st, const Form3Boxes& boxes, int days, int sets) {
    Figures f;
    menu::test::ScriptedMenuHost host;
    CountedCaption caption;
    ::sync();
    auto t0 = std::chrono::steady_clock::now();
    const CopyRunOutcome out = copyRun(st, host, boxes, caption);
    f.run = seconds(std::chrono::steady_clock::now() - t0);
    f.files = out.filesWritten;
    f.captions = caption.captions;
    if (!host.dlg.shown().empty()) std::printf("message: %s\n", host.dlg.shown().front().text.c_str());

    std::vector<std::pair<std::string, std::string>> written;
    for (int d = 1; d <= days; ++d)
        for (int s = 1; s <= sets; ++s) {
            const std::string to = dayPath("4", kFirstTo + d - 1, s);
            written.emplace_back(to, loadFile(to, SIZE_MAX).value_or(""));
        }
    ::sync();
    t0 = std::chrono::steady_clock::now();
    for (const auto& [path, bytes] : written) (void)saveFileAtomic(path, bytes);
    f.saves = seconds(std::chrono::steady_clock::now() - t0);
    return f;
}

// Lines 4-44, columns 2-3 of day `from` onto day `to`, set by set, as the
// lines were written one by one: the files opened again for every line.
void recordByRecord(int from, int to) {
    for (int s = 1; s <= 3; ++s)
        for (int P = 4; P <= 44; ++P) {
            auto f = RecordFile::openRead(dayPath("4", from, s), 226);
            auto t = ltc::bench::InPlaceRecords::open(dayPath("4", to, s), 226);
            if (!f || !t) continue;
            const std::string src = f->read(P);
            std::string line = t->read(P);
            for (int c = 2; c <= 3; ++c) line.replace(std::size_t(14 + 30 * (c - 1)), 29, src, std::size_t(14 + 30 * (c - 1)), 29);
            (void)t->write(P, line);
        }
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("copy-days-bench-" + std::to_string(::getpid()));
    makeStation(root, kMaxDays, true);
    setenv("STATION_ROOT", root.c_str(), 1);
    MenuState st = benchState();
    // Before each phase the TO days stand as days of their own, so every
    // phase replaces existing files and every line copy changes them.
    const fs::path folder = root / "c" / "qmt" / "menu" / "smenu4";
    auto layToDays = [&] {
        for (int d = kFirstTo; d < kFirstTo + kMaxDays; ++d)
            for (int s = 1; s <= 9; ++s)
                writeHost(folder / ("M" + std::to_string(d) + "T" + std::to_string(s) + ".4"), dayFile(d, s, true));
    };

    std::printf("copy window runs, TO days from %d; the saves: one atomic save a file of the same bytes\n",
                kFirstTo);
    std::printf("%-10s %5s %6s %9s %9s %6s %12s %9s\n", "run", "days", "files", "run s", "saves s", "ratio",
                "run ms/day", "captions");
    ltc::bench::Aims aims;
    for (int days : {28, 182, 364}) {
        layToDays();
        const Figures whole = measure(st, wholeDays(days), days, 9);
        std::printf("%-10s %5d %6d %9.3f %9.3f %6.2f %12.3f %9d\n", "whole day", days, whole.files, whole.run,
                    whole.saves, whole.run / whole.saves, 1000 * whole.run / days, whole.captions);
        aims.add("whole days, " + std::to_string(days) + " days", whole.run / whole.saves, 1.3);
        layToDays();
        const Figures lines = measure(st, lineCopy(days), days, 3);
        std::printf("%-10s %5d %6d %9.3f %9.3f %6.2f %12.3f %9d\n", "lines", days, lines.files, lines.run,
                    lines.saves, lines.run / lines.saves, 1000 * lines.run / days, lines.captions);
        aims.add("line copies, " + std::to_string(days) + " days", lines.run / lines.saves, 1.5);
    }
    std::printf("aim: whole days at most 1.3, line copies at most 1.5 times the saves, flat per day\n");

    // The line copy against the record-by-record pattern, on a fresh week.
    int differing = 0;
    {
        const int week = 7, fastTo = 800, plainTo = 900;
        for (int d = 1; d <= week; ++d)
            for (int s = 1; s <= 3; ++s) {
                (void)copyFile(dayPath("4", 100 + d, s), dayPath("4", fastTo + d, s));
                (void)copyFile(dayPath("4", 100 + d, s), dayPath("4", plainTo + d, s));
            }
        menu::test::ScriptedMenuHost host;
        CountedCaption caption;
        Form3Boxes b = lineCopy(week);
        b.Text5 = std::to_string(fastTo + 1);
        (void)copyRun(st, host, b, caption);
        const auto t0 = std::chrono::steady_clock::now();
        for (int d = 1; d <= week; ++d) recordByRecord(d, plainTo + d);
        const double plain = seconds(std::chrono::steady_clock::now() - t0);
        for (int d = 1; d <= week; ++d)
            for (int s = 1; s <= 3; ++s)
                if (loadFile(dayPath("4", fastTo + d, s), SIZE_MAX) != loadFile(dayPath("4", plainTo + d, s), SIZE_MAX)) ++differing;
        std::printf("record-by-record line copy: %.3f s for %d days (%.3f ms/day)\n", plain, week,
                    1000 * plain / week);
        std::printf("files differing from the record-by-record result: %d of %d\n", differing, week * 3);
    }
    fs::remove_all(root);
    aims.print();
    return differing == 0 ? 0 : 1;
}
