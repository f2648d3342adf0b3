// A range re-spread of menu lines 4-128 over a year of menu days (364 days,
// nine sets each) on a generated station, against copying the same day
// files, in one run. The re-spread reads each day's set files once, changes
// them in memory and saves each once, through a temporary file renamed over
// it. The copies it is measured against: a plain copy to new files, the same
// copy onto existing files (which, like every replacing save, gives the old
// blocks back), and a copy that saves each file safely on its own. The plain
// record-by-record pattern (every set file opened again for every line, two
// records read and one written) is timed on the first days only,
// extrapolated, and its bytes compared with the fast result for those days.
//
//     respread_range [days]      (default 364; RESPREAD_ONLY=1 skips the copies)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "MenuTestFixtures.h"
#include "ScriptedMenuHost.h"
#include "menu/core/GridEditor.h"
#include "menu/core/MenuState.h"
#include "menu/core/Respread.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "support/InPlaceRecords.h"
#include "support/GeneratedStation.h"
#include "support/Aims.h"
#include "platform/core/share/AtomicSave.h"

namespace fs = std::filesystem;
using namespace ltc;
using namespace ltc::menu;
using namespace ltc::bench;

namespace {


MenuState stateFor(int days) {
    MenuState st = generatedStationState();
    st.GridFac = "4";
    st.GridDay = "1";
    st.GridSet = "1";
    st.DayText = "1";
    st.SetText = "1";
    st.DayFile = dayPath("4", 1, 1);
    st.Boxes.Form1.Text15 = "4";
    st.Boxes.Form1.Text16 = "128";
    st.Boxes.Form1.Text20 = "1";
    st.Boxes.Form1.Text21 = std::to_string(days);
    return st;
}

// The plain pattern: for every line, the item list record reads and, for
// every set, the file opened, the heading and the line read, the line
// written, the file closed.
void plainDay(const MenuState& st, int day, std::string menuText) {
    for (int L = 4; L <= 128; ++L) {
        const std::string line = menuRecord(menuText, L);
        if (structuralLine(line, L) || line[5] == ' ') continue;
        const long itemNo = roundHalfEven(readNumber(field(line, 15, 3)));
        if (itemNo < 1 || itemNo > 810) continue;
        const std::string path = itemListPath(kMenu, lineCategory(line), false);
        auto list = RecordFile::openRead(path, 202);
        if (!list || itemNo > list->recordCount()) continue;
        SpreadCandidates cands;
        cands[0] = {itemNo, ItemRec{list->read(itemNo)}};
        for (int k = 1; k <= 4; ++k) {
            const long alt = cands[0].rec.alternate(k);
            if (alt >= 1 && alt <= 810) cands[std::size_t(k)] = {alt, ItemRec{list->read(alt)}};
        }
        for (int s = 1; s <= 9; ++s) {
            auto f = ltc::bench::InPlaceRecords::open(dayPath(st.MenuFac, day, s), 226);
            if (!f) continue;
            const std::string stored = f->read(L);
            if (structuralLine(stored, L)) continue;
            const std::string spread = spreadColumns(f->read(governingHeading(L)), stored, cands, nullptr);
            (void)f->write(L, spread);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int days = argc > 1 ? std::max(1, std::min(999, std::atoi(argv[1]))) : 364;
    const int plainDays = std::min(days, 14);
    const fs::path base = fs::temp_directory_path() / ("respread-bench-" + std::to_string(::getpid()));
    const fs::path fastRoot = base / "fast", plainRoot = base / "plain";
    makeStation(fastRoot, days);
    makeStation(plainRoot, plainDays);

    setenv("STATION_ROOT", fastRoot.c_str(), 1);
    // The copies go to folders of their own and nothing is deleted before the
    // end, so no phase pays for the files another one freed. Each phase starts
    // with nothing of the others left to write out.
    const fs::path menuFolder = fastRoot / "c" / "qmt" / "menu";
    fs::create_directories(menuFolder / "copy1");
    ::sync();
    // Plainly, as a file manager copies: no temporary file, one sync at the end.
    const bool spreadOnly = std::getenv("RESPREAD_ONLY") != nullptr;  // for profiling
    auto t0 = std::chrono::steady_clock::now();
    for (int d = 1; d <= (spreadOnly ? 0 : days); ++d)
        for (int s = 1; s <= 9; ++s) {
            const std::string name = "M" + std::to_string(d) + "T" + std::to_string(s) + ".4";
            fs::copy_file(menuFolder / "smenu4" / name, menuFolder / "copy1" / name);
        }
    ::sync();
    const double plainCopySeconds = seconds(std::chrono::steady_clock::now() - t0);
    // The same copy once more, over the copies it made: what copying a day
    // file onto an older copy of it costs, the old blocks given back.
    t0 = std::chrono::steady_clock::now();
    for (int d = 1; d <= (spreadOnly ? 0 : days); ++d)
        for (int s = 1; s <= 9; ++s) {
            const std::string name = "M" + std::to_string(d) + "T" + std::to_string(s) + ".4";
            fs::copy_file(menuFolder / "smenu4" / name, menuFolder / "copy1" / name,
                          fs::copy_options::overwrite_existing);
        }
    ::sync();
    const double overCopySeconds = seconds(std::chrono::steady_clock::now() - t0);

    MenuState st = stateFor(days);
    menu::test::ScriptedMenuHost host("mealplot", {"Yes"});
    FixedEditModel& grid = host.model;
    grid.setText(*loadFile(st.DayFile, SIZE_MAX));
    st.MenuText = grid.text();
    ::sync();
    t0 = std::chrono::steady_clock::now();
    Respread(st, host);
    const double spreadSeconds = seconds(std::chrono::steady_clock::now() - t0);

    // Safely, as the station saves a file: read whole, written to a temporary
    // file, flushed, renamed.
    fs::create_directories(menuFolder / "copy2");
    ::sync();
    t0 = std::chrono::steady_clock::now();
    for (int d = 1; d <= (spreadOnly ? 0 : days); ++d)
        for (int s = 1; s <= 9; ++s)
            (void)copyFile(dayPath("4", d, s),
                           kMenu + "\\copy2\\M" + std::to_string(d) + "T" + std::to_string(s) + ".4");
    const double copySeconds = seconds(std::chrono::steady_clock::now() - t0);

    setenv("STATION_ROOT", plainRoot.c_str(), 1);
    MenuState plainSt = stateFor(plainDays);
    t0 = std::chrono::steady_clock::now();
    for (int d = 1; d <= plainDays; ++d) plainDay(plainSt, d, *loadFile(dayPath("4", d, 1), SIZE_MAX));
    const double plainSeconds = seconds(std::chrono::steady_clock::now() - t0);

    int differing = 0;
    for (int d = 1; d <= plainDays; ++d)
        for (int s = 1; s <= 9; ++s) {
            const std::string name = "M" + std::to_string(d) + "T" + std::to_string(s) + ".4";
            setenv("STATION_ROOT", fastRoot.c_str(), 1);
            const std::string fast = loadFile(dayPath("4", d, s), SIZE_MAX).value_or("");
            setenv("STATION_ROOT", plainRoot.c_str(), 1);
            const std::string plain = loadFile(dayPath("4", d, s), SIZE_MAX).value_or("");
            if (fast != plain) ++differing;
        }
    fs::remove_all(base);

    const int files = days * 9;
    std::printf("menu days: %d, set files: %d, lines 4-128\n", days, files);
    std::printf("plain copy of the day files:    %8.3f s   (copy_file each, one sync at the end)\n",
                plainCopySeconds);
    std::printf("plain copy over older copies:   %8.3f s   (the same, each onto an existing file)\n",
                overCopySeconds);
    std::printf("safe copy of the day files:     %8.3f s   (each read, written to a temporary file, flushed, renamed)\n",
                copySeconds);
    std::printf("range re-spread:                %8.3f s\n", spreadSeconds);
    std::printf("  ratio to the plain copy %.2f, to the copy over older copies %.2f (aim: at most 3), "
                "to the safe copy %.2f\n",
                spreadSeconds / plainCopySeconds, spreadSeconds / overCopySeconds, spreadSeconds / copySeconds);
    std::printf("record-by-record pattern:       %8.3f s   for %d days, about %.1f s for %d days (%.0fx)\n",
                plainSeconds, plainDays, plainSeconds * days / plainDays, days,
                plainSeconds * days / plainDays / spreadSeconds);
    std::printf("files differing from the record-by-record result: %d of %d\n", differing, plainDays * 9);
    std::printf("messages shown: %zu\n", host.dlg.shown().size());
    ltc::bench::Aims aims;
    aims.add("to the copy over older copies", spreadSeconds / overCopySeconds, 3);
    aims.print();
    return differing == 0 ? 0 : 1;
}
