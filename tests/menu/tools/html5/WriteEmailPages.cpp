// Writes a fixture station with menu days and analysis files into a folder
// (or, with "demo", the demo station as it ships), runs "&Create Email" on it
// with all three pages checked, and leaves the station, its pages and a
// manifest (manifest.json) for the parser check.
//
//     email_pages_writer <folder> [demo]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../EmailPagesFixture.h"
#include "common/StationSetup.h"

namespace fs = std::filesystem;
using namespace ltc;
using namespace ltc::menu;
using namespace ltc::menu::test;

namespace {

std::string jsonString(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 32 || c > 126) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);  // the byte as its Latin-1 character
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

bool writeManifest(const fs::path& out, const std::string& facility, int days, int sets, const std::string& name,
                   const std::string& rulesJson, const std::string& menuPage, const std::string& dayPage,
                   const std::string& sumPage) {
    std::ofstream manifest(out / "manifest.json");
    manifest << "{\n"
             << "  \"menuFolder\": \"station/c/qmt/menu/smenu" << facility << "\",\n"
             << "  \"facility\": \"" << facility << "\",\n"
             << "  \"days\": [1, " << days << "],\n"
             << "  \"sets\": [1, " << sets << "],\n"
             << "  \"column\": 1,\n"
             << "  \"name\": " << jsonString(name) << ",\n"
             << "  \"rules\": " << rulesJson << ",\n"
             << "  \"pages\": {\"menu\": \"" << menuPage << "\", \"daily\": \"" << dayPage << "\", \"summary\": \""
             << sumPage << "\"}\n"
             << "}\n";
    return bool(manifest);
}

// "Em&ail" clicked with the window's boxes as st holds them; the station with
// its pages is kept in out/station. False, said why, when a box came up.
bool clickAndKeep(MenuState& st, const FixtureStation& station, const fs::path& out) {
    EmailTestHost win(st);
    EmailPages pages(st, win, win);
    pages.Command1_Click();
    if (!win.dlg.shown().empty()) {
        std::fprintf(stderr, "unexpected message: %s\n", win.dlg.shown().front().text.c_str());
        return false;
    }
    fs::copy(station.root(), out / "station", fs::copy_options::recursive);
    return true;
}

// The demo station's days 1-7, sets 1-3, diet column 1, named by the
// station's facility name.
int writeDemo(const fs::path& out) {
    const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo/station";
    if (!fs::exists(demo / "c/qmt/setup/F.VKT")) {
        std::fprintf(stderr, "the demo station is missing\n");
        return 1;
    }
    std::string name;
    {
        FixtureStation station;
        fs::copy(demo / "c", station.root() / "c", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ScopedEnv browser("STATION_BROWSER", "true");
        MenuState st;
        if (setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots) != SetupStatus::Ok) {
            std::fprintf(stderr, "the demo's setup file does not read\n");
            return 1;
        }
        ScriptedDialogs unasked;
        getset(st, unasked);
        if (st.MenuFac != "4" || st.Setup.slot(6) != "c:\\qmt\\menu") {
            std::fprintf(stderr, "the demo's menu facility is not 4 in c:\\qmt\\menu\n");
            return 1;
        }
        st.AltName.clear();
        name = st.Setup.FacName;
        setForm7(st, "1", "7", "1", "3", "1", 1, 1, 1);
        if (!clickAndKeep(st, station, out)) return 1;
    }
    const std::string base = "station/c/qmt/menu/smenu4/";
    // The main window's set of the demo's settings names the pages.
    std::string set;
    for (const auto& e : fs::directory_iterator(out / "station/c/qmt/menu/smenu4"))
        if (e.path().filename().string().rfind("e1T", 0) == 0) set = e.path().filename().string().substr(3, 1);
    if (set.empty()) {
        std::fprintf(stderr, "no menu page written\n");
        return 1;
    }
    // The demo's rows carry the single rule (196) only.
    return writeManifest(out, "4", 7, 3, name, "\"\\u2500\"", base + "e1T" + set + ".htm",
                         base + "zanthe/u1C1C3.htm", base + "zanthe/sm1C1C3.htm")
               ? 0
               : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && std::string(argv[2]) == "demo")) {
        std::fprintf(stderr, "usage: email_pages_writer <folder> [demo]\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::remove_all(out);
    fs::create_directories(out);
    if (argc == 3) return writeDemo(out);

    const std::string menuSlot = "c:\\qmt\\menu";
    const std::string name = "Oak & <Pine> \"Home\"";
    std::string menuPage, dayPage, sumPage;
    {
        FixtureStation station;
        station.write("c:\\qmt\\prog\\setup\\.keep", "");
        writeEmailFiles(station, menuSlot, 3, 2);
        // Day 2 of set 2 has no menu and no analysis: no table for it.
        fs::remove(station.hostPath(menuSlot + "\\smenu4\\M2T2.4"));
        fs::remove(station.hostPath(menuSlot + "\\smenu4\\zanthe\\N2C1S2.4"));
        // Day 3 of set 1: the double rule, the bar and the single rule in an
        // item text of line 12, as a dietitian draws a divider.
        std::string day3 = menuDay(3, 1);
        day3.replace(std::size_t(11 * 226 + 18), 13,
                     std::string(5, char(205)) + " " + char(179) + " " + std::string(5, char(196)));
        station.write(menuSlot + "\\smenu4\\M3T1.4", day3);
        ScopedEnv browser("STATION_BROWSER", "true");

        MenuState st = emailState(menuSlot);
        st.AltName = name;
        setForm7(st, "1", "3", "1", "2", "1", 1, 1, 1);
        if (!clickAndKeep(st, station, out)) return 1;
        const std::string base = "station/c/qmt/menu/smenu4/";
        menuPage = base + "e1T1.htm";
        dayPage = base + "zanthe/u1C1C2.htm";
        sumPage = base + "zanthe/sm1C1C2.htm";
    }

    return writeManifest(out, "4", 3, 2, name, "\"\\u2500\\u2550\\u2502\"", menuPage, dayPage, sumPage) ? 0 : 1;
}
