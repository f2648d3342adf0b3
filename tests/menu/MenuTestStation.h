#pragma once
// A small mealplot station for the start-up and main window tests: a setup file with
// the station's folder slots, a diet file, templates and a special message,
// each only when a test asks for it.
#include <string>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "menu/core/MenuState.h"

namespace ltc::menu::test {
using namespace ltc::test;

inline const std::string kSetupPath = "c:\\qmt\\setup\\F.VKT";
inline const std::string kMenuSlot = "c:\\qmt\\menu";    // slot 6
inline const std::string kPicsSlot = "c:\\qmt\\pics";    // slot 12
inline const std::string kProgSlot = "c:\\qmt\\prog";    // slot 23
inline const std::string kRefSlot = "c:\\qmt\\ref";      // slot 39

inline std::string slotPath(int i) {
    switch (i) {
    case 1: return "c:\\qmt\\setup";
    case 6: return kMenuSlot;
    case 12: return kPicsSlot;
    case 23: return kProgSlot;
    case 39: return kRefSlot;
    default: return "c:\\qmt\\slot" + std::to_string(i);
    }
}

// F.VKT of facility 4 with 3 units and 43 folder slots; station string 1 and
// the screen mode as given.
inline std::string setupFile(int scrMode, const std::string& stationStr1 = "12-01-26") {
    const int n1 = 3, n2 = 43;
    std::string out;
    auto rec = [&](const std::string& text) { out += record(text, 32); };
    rec("4  3 43      0010234");
    rec("");
    rec("");
    rec("Maple Grove Care Center");
    for (int u = 1; u <= n1; ++u) rec("10 Unit " + std::to_string(u));
    for (int i = 1; i <= n2; ++i) rec(slotPath(i));
    while (int(out.size()) / 32 < 34 + n1 + n2) rec("");
    rec("      " + stationStr1);
    while (int(out.size()) / 32 < 199) rec("");
    rec("        " + std::to_string(scrMode));
    return out;
}

// An empty menu of 130 lines: rule lines, heading lines, categories and the
// separators; line 6 is the field mask (columns 15-17 closed).
inline std::string menuTemplate(const std::string& tag = "") {
    return menuDayText([&](int n) {
        std::string l(224, ' ');
        if (n == 1 || n == 45 || n == 82 || n == 122 || n == 129 || n == 130) {
            l.replace(1, 223, std::string(223, kDoubleRuleChar));
        } else if (n == 3 || n == 47 || n == 84 || n == 124) {
            l.replace(1, 2, "ML");
        } else {
            l[1] = n < 45 ? 'B' : n < 82 ? 'L' : n < 122 ? 'S' : 'H';
            std::string category = "ENTREE" + tag;
            category.resize(8, ' ');
            l.replace(5, 8, category);
        }
        for (int c = 14; c <= 224; c += 30) l[std::size_t(c - 1)] = kColumnSeparator;
        if (n == 6) l.replace(14, 3, "xxx");
        return l;
    });
}

// Ten records of 130 characters and CR LF.
inline std::string messageFile(const std::string& firstLine) {
    std::string out = record(firstLine, 132);
    for (int i = 2; i <= 10; ++i) out += record("", 132);
    return out;
}

// The program state a MenuStation's setup file gives: facility 4 ("Maple
// Grove") with its folder slots; slot 6 as given.
inline MenuState menuStationOf(const std::string& slot6 = kMenuSlot) {
    MenuState st;
    st.Setup.FacCode = "4";
    st.Setup.FacName = "Maple Grove";
    st.Setup.FolderTab.assign(44, "");
    for (int i = 1; i <= 43; ++i) st.Setup.FolderTab[std::size_t(i)] = slotPath(i);
    st.Setup.FolderTab[6] = slot6;
    st.MenuFac = "4";
    return st;
}

// What a station needs to start: the setup file, the diet file, the
// template of set 1 and the facility's menu folder.
struct MenuStation {
    FixtureStation fs;
    explicit MenuStation(int scrMode = 2, bool diet = true, bool templ = true) {
        fs.write(kSetupPath, setupFile(scrMode));
        if (diet) fs.write(kRefSlot + "\\Diet4", "");
        if (templ) fs.write(kMenuSlot + "\\stemp1.4", menuTemplate());
        fs.write(kMenuSlot + "\\smenu4\\.keep", "");
        fs.write(kProgSlot + "\\setup\\.keep", "");
    }
};

}  // namespace ltc::menu::test
