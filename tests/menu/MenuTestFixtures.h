#pragma once
// Small fixtures the menu tests and the re-spread benchmark share: a menu
// state with the station's folder slots and the text of an item list.
#include <string>
#include <vector>

#include "FixtureStation.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu::test {
using namespace ltc::test;

// Facility 4 with 43 folder slots: the menu (6), programme (23) and reference
// (39) folders of the demo station, every other slot c:\qmt\slot<i>.
inline MenuState menuStationState() {
    MenuState st;
    st.Setup.FacCode = "4";
    st.Setup.FolderTab.assign(44, "");
    for (int i = 1; i <= 43; ++i) st.Setup.FolderTab[std::size_t(i)] = "c:\\qmt\\slot" + std::to_string(i);
    st.Setup.FolderTab[6] = "c:\\qmt\\menu";
    st.Setup.FolderTab[23] = "c:\\qmt\\prog";
    st.Setup.FolderTab[39] = "c:\\qmt\\ref";
    return st;
}

// An item list: lines 1-6 its header (the first a rule), the items (each a
// line with its CR LF) from line 7 on.
inline std::string itemListText(const std::vector<std::string>& items) {
    std::string t;
    for (int i = 1; i <= 6; ++i) t += std::string(200, i == 1 ? '=' : ' ') + "\r\n";
    for (const auto& i : items) t += i;
    return t;
}

}  // namespace ltc::menu::test
