#pragma once
// A generated station for the benchmarks: twelve item lists of 60 items and
// menu days of nine sets in facility 4, every line distinct enough that a
// wrong column or line shows, laid straight onto the host's file system.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "MenuDayText.h"
#include "menu/core/MenuState.h"
#include "platform/core/Fields.h"

namespace ltc::bench {

namespace fs = std::filesystem;

inline double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

inline const char* const kCats[] = {"ENTREE", "STARCH", "VEGETABL", "DESSERT", "BREADS", "EGGS",
                                    "BMEATS", "CEREAL", "JUICE", "APPETIZR", "BEVERAGE", "CONDIMNT"};
inline const std::string kMenu = "c:\\qmt\\menu";
inline constexpr int kItems = 60;  // items 7-66 in each list

inline std::string dayPath(const std::string& fac, int day, int set) {
    return kMenu + "\\smenu" + fac + "\\M" + std::to_string(day) + "T" + std::to_string(set) + "." + fac;
}

// With itemsByDay the items of the diet columns name their day too, so that
// a copy of those columns between two days changes what it writes.
inline std::string dayFile(int day, int set, bool itemsByDay = false) {
    return test::menuDayText([&](int n) {
        std::string l = test::separatedLine();
        if (n == 2 || n == 46 || n == 83 || n == 123) {
            for (int c = 0; c < 7; ++c) {
                setField(l, 19 + 30 * c, 3, std::to_string((set * 7 + c) % 19 + 1));
                setField(l, 41 + 30 * c, 3, c == 4 ? "1" : (c == 6 ? "-1" : "0"));
            }
        } else if (n == 1 || n == 3 || n == 45 || n == 82 || n == 122 || n == 129 || n == 130 || n % 11 == 0) {
            l = std::string(224, n % 2 ? char(205) : char(196));
        } else {
            l[1] = 'L';
            setField(l, 6, 8, kCats[(n + day) % 12]);
            setField(l, 15, 3, std::to_string(7 + (n * 7 + day) % kItems));
            const std::string item = "OLD ITEM " + std::to_string(n) + (itemsByDay ? " D" + std::to_string(day) : "");
            for (int c = 0; c < 7; ++c) setField(l, 19 + 30 * c, 25, item);
        }
        return l;
    });
}

inline std::string itemList(int cat) {
    std::string t;
    for (int i = 1; i <= 6; ++i) t += std::string(200, ' ') + "\r\n";
    for (int i = 0; i < kItems; ++i) {
        std::string r(200, ' ');
        setField(r, 2, 4, std::to_string(1 + i % 4) + "oz");
        setField(r, 12, 25, std::string(kCats[cat]) + " ITEM " + std::to_string(7 + i));
        for (int k = 0; k < 4; ++k)
            if ((i + k) % 3) setField(r, 38 + 4 * k, 3, std::to_string(7 + (i * 5 + k * 11 + 3) % kItems));
        for (int p = 1; p <= 19; ++p)
            if ((i + p * cat) % 3 == 0) r[std::size_t(52 + 2 * p - 1)] = 'X';
        t += r + "\r\n";
    }
    return t;
}

inline void writeHost(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Lays out a station under root: item lists and the day files of facility 4.
inline void makeStation(const fs::path& root, int days, bool itemsByDay = false) {
    const fs::path menu = root / "c" / "qmt" / "menu";
    for (int c = 0; c < 12; ++c) writeHost(menu / (std::string(kCats[c]) + ".ML"), itemList(c));
    for (int d = 1; d <= days; ++d)
        for (int s = 1; s <= 9; ++s)
            writeHost(menu / "smenu4" / ("M" + std::to_string(d) + "T" + std::to_string(s) + ".4"), dayFile(d, s, itemsByDay));
}

// The state of the generated station's facility 4: its menu and programme
// folders (slots 6 and 23).
inline menu::MenuState generatedStationState() {
    menu::MenuState st;
    st.Setup.FacCode = "4";
    st.Setup.FolderTab.assign(40, "");
    st.Setup.FolderTab[6] = kMenu;
    st.Setup.FolderTab[23] = "c:\\qmt\\prog";
    st.MenuFac = "4";
    return st;
}

}  // namespace ltc::bench
