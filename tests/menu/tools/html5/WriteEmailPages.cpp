// Writes a fixture station with menu days and analysis files into a folder,
// runs "&Create Email" on it with all three pages checked, and leaves the
// station, its pages and a manifest (manifest.json) for the parser check.
//
//     email_pages_writer <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../EmailPagesFixture.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: email_pages_writer <folder>\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::remove_all(out);
    fs::create_directories(out);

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
        ScopedEnv browser("STATION_BROWSER", "true");

        MenuState st = emailState(menuSlot);
        st.AltName = name;
        setForm7(st, "1", "3", "1", "2", "1", 1, 1, 1);
        EmailTestHost win(st);
        EmailPages pages(st, win, win);
        pages.Command1_Click();
        if (!win.dlg.shown().empty()) {
            std::fprintf(stderr, "unexpected message: %s\n", win.dlg.shown().front().text.c_str());
            return 1;
        }
        fs::copy(station.root(), out / "station", fs::copy_options::recursive);
        const std::string base = "station/c/qmt/menu/smenu4/";
        menuPage = base + "e1T1.htm";
        dayPage = base + "zanthe/u1C1C2.htm";
        sumPage = base + "zanthe/sm1C1C2.htm";
    }

    std::ofstream manifest(out / "manifest.json");
    manifest << "{\n"
             << "  \"menuFolder\": \"station/c/qmt/menu/smenu4\",\n"
             << "  \"facility\": \"4\",\n"
             << "  \"days\": [1, 3],\n"
             << "  \"sets\": [1, 2],\n"
             << "  \"column\": 1,\n"
             << "  \"name\": " << jsonString(name) << ",\n"
             << "  \"pages\": {\"menu\": \"" << menuPage << "\", \"daily\": \"" << dayPage << "\", \"summary\": \""
             << sumPage << "\"}\n"
             << "}\n";
    return manifest ? 0 : 1;
}
