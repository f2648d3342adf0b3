// The upload window's two runs on a generated station, each against writing
// the day files it leaves with one atomic save a file of the same bytes:
// a text upload of a generated vendor file (about 50 lines a day, every line
// recognised, a "DAY" line between days) into fresh days on the editor model
// without a view, at 28 days (the best of three runs) and 364 days; and the
// copy mode of 364 days of nine sets from another installation's folder.
//
//     upload_cycle
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "MenuTestStation.h"
#include "ScriptedMenuHost.h"
#include "support/GeneratedStation.h"
#include "menu/core/MenuState.h"
#include "menu/tools/SmartFile.h"
#include "menu/tools/TextUpload.h"
#include "platform/core/RecordFile.h"
#include "support/Aims.h"
#include "platform/core/share/AtomicSave.h"

namespace fs = std::filesystem;
using namespace ltc;
using namespace ltc::menu;
using namespace ltc::bench;

namespace {

// The lines a day fills, in the vendor's order: the even lines 4-52 going
// down the day, the odd ones 53-5 coming back (line 45 is a rule line), so
// every line lies near the one before and the next day starts near the end.
std::vector<int> dayOrder() {
    std::vector<int> out;
    for (int n = 4; n <= 52; n += 2) out.push_back(n);
    for (int n = 53; n >= 5; n -= 2)
        if (n != 45) out.push_back(n);
    return out;
}

std::string lineKeyword(int n) {
    char k[8];
    std::snprintf(k, sizeof k, "L%03d", n);
    return k;
}

std::string smartEntry(const std::string& keyword, const std::string& category, int first, int last) {
    std::string l(46, ' ');
    for (int c : {1, 24, 33, 38, 42, 46}) l[std::size_t(c - 1)] = char(179);
    l.replace(1, keyword.size(), keyword);
    l.replace(24, category.size(), category);
    if (first) l.replace(38, std::to_string(first).size(), std::to_string(first));
    if (last) l.replace(42, std::to_string(last).size(), std::to_string(last));
    return l;
}

std::string smartFile() {
    std::vector<std::string> lines = {"BENCH SMART FILE", "", ""};
    lines.push_back(smartEntry("DAY_", "NEXT", 0, 0));
    for (int n : dayOrder()) lines.push_back(smartEntry(lineKeyword(n), "ENTREE", n, n));
    while (lines.size() < 525) lines.push_back(smartEntry("", "", 0, 0));
    std::string out;
    for (auto& l : lines) out += padCut(l, 46) + "\r\n";
    return out;
}

std::string vendorFile(int days) {
    std::string out;
    auto rec = [&out](const std::string& t) { out += padCut(t, 80) + "\r\n"; };
    for (int d = 1; d <= days; ++d) {
        rec("DAY " + std::to_string(d));
        for (int n : dayOrder()) rec("Vendor dish " + lineKeyword(n) + " of day " + std::to_string(d));
    }
    return out;
}

struct Win : UploadWindow {
    std::string title = kForm5Caption;
    int captions = 0;
    std::string caption() override { return title; }
    void setCaption(const std::string& c) override {
        title = c;
        ++captions;
    }
};

struct SmartGrid : SmartWindow {
    FixedEditModel model;
    FixedEditModel& smartGrid() override { return model; }
};

struct Figures {
    double run = 0, saves = 0;
    int files = 0, captions = 0;
    std::string problem;
};

double saveAgain(const std::vector<std::string>& paths) {
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& p : paths) written.emplace_back(p, loadFile(p, SIZE_MAX).value_or(""));
    ::sync();
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& [path, bytes] : written) (void)saveFileAtomic(path, bytes);
    return seconds(std::chrono::steady_clock::now() - t0);
}

Figures runUpload(Form5Boxes boxes, const std::vector<std::string>& written, bool textMode) {
    Figures f;
    MenuState st = generatedStationState();
    menu::test::ScriptedMenuHost host("mealplot", {}, &st);
    host.model.setVisibleRows(26);
    st.Boxes.Form5 = std::move(boxes);
    SmartState smart;
    SmartGrid grid;
    SmartEditor editor(st, host, smart, grid);
    Win window;
    TextUpload upload(st, host, window, editor, smart);
    ::sync();
    const auto t0 = std::chrono::steady_clock::now();
    upload.Command1_Click();
    f.run = seconds(std::chrono::steady_clock::now() - t0);
    if (upload.phase() != TextUpload::Phase::Idle) f.problem = "a line waits: " + st.Boxes.Form5.Text8;
    if (!host.dlg.shown().empty()) f.problem = host.dlg.shown().front().text;
    f.captions = textMode ? host.count("caption") : window.captions;
    f.files = int(written.size());
    f.saves = saveAgain(written);
    return f;
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / ("upload-cycle-bench-" + std::to_string(::getpid()));
    const fs::path qmt = root / "c" / "qmt";
    setenv("STATION_ROOT", root.c_str(), 1);
    writeHost(qmt / "menu" / "stemp1.4", menu::test::menuTemplate());
    writeHost(qmt / "menu" / "smart1", smartFile());
    fs::create_directories(qmt / "menu" / "smenu4");
    fs::create_directories(qmt / "prog" / "setup");
    constexpr int kYear = 364;
    for (int d = 1; d <= kYear; ++d)
        for (int s = 1; s <= 9; ++s)
            writeHost(qmt / "revazer" / ("M" + std::to_string(d) + "T" + std::to_string(s) + ".2"), dayFile(d, s));

    std::printf("upload runs; the saves: one atomic save a file of the bytes the run left\n");
    std::printf("%-6s %5s %7s %6s %9s %9s %6s %12s %9s\n", "mode", "days", "lines", "files", "run s", "saves s",
                "ratio", "run us/line", "captions");
    int problems = 0;
    int toDay = 1;
    ltc::bench::Aims aims;
    for (int days : {28, kYear}) {
        // A short run is a few tens of milliseconds, its saves' fsyncs much of
        // them: the best of three runs, each into fresh days, and the best of
        // their saves.
        const int repeats = days < kYear ? 3 : 1;
        Figures f;
        for (int rep = 0; rep < repeats; ++rep) {
            writeHost(qmt / "menu" / "VENDOR.TXT", vendorFile(days));
            std::vector<std::string> written;
            for (int d = toDay; d < toDay + days; ++d) written.push_back(dayPath("4", d, 1));
            Form5Boxes b;
            b.Text1 = std::to_string(toDay);
            b.Text2 = std::to_string(toDay + days - 1);
            b.Text3 = "VENDOR.TXT";
            b.Text9 = "1";
            const Figures one = runUpload(b, written, true);
            if (rep == 0) {
                f = one;
            } else {
                f.run = std::min(f.run, one.run);
                f.saves = std::min(f.saves, one.saves);
                if (f.problem.empty()) f.problem = one.problem;
            }
            if (rep + 1 < repeats) toDay += days;
        }
        const long lines = long(days) * long(dayOrder().size() + 1);
        std::printf("%-6s %5d %7ld %6d %9.3f %9.3f %6.2f %12.2f %9d\n", "text", days, lines, f.files, f.run,
                    f.saves, f.run / f.saves, 1e6 * f.run / double(lines), f.captions);
        aims.add("text, " + std::to_string(days) + " days", f.run / f.saves, 2);
        if (!f.problem.empty()) ++problems, std::printf("  %s\n", f.problem.c_str());
        toDay += days;
    }
    {
        const int first = 500;  // past the text runs' days
        std::vector<std::string> written;
        for (int d = 0; d < kYear; ++d)
            for (int s = 1; s <= 9; ++s) written.push_back(dayPath("4", first + d, s));
        Form5Boxes b;
        b.Text1 = b.Text2 = std::to_string(first);
        b.Text3 = "c:\\qmt\\revazer";
        b.Text4 = "1";
        b.Text7 = std::to_string(kYear);
        b.Text5 = "2";
        b.Text6 = "4";
        b.Text9 = "1";
        const Figures f = runUpload(b, written, false);
        std::printf("%-6s %5d %7s %6d %9.3f %9.3f %6.2f %12s %9d\n", "copy", kYear, "-", f.files, f.run, f.saves,
                    f.run / f.saves, "-", f.captions);
        aims.add("copy, " + std::to_string(kYear) + " days", f.run / f.saves, 1.3);
        if (!f.problem.empty()) ++problems, std::printf("  %s\n", f.problem.c_str());
    }
    std::printf("aim: text mode at most 2 times, copy mode 1.3 times the saves, flat per line\n");
    fs::remove_all(root);
    aims.print();
    return problems == 0 ? 0 : 1;
}
