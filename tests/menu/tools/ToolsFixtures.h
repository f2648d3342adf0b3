#pragma once
// Small item lists and indexes for the tool tests, and the scripted windows
// the list and index logic run in.
#include <functional>
#include <string>
#include <vector>

#include "FixtureStation.h"
#include "ScriptedMenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/tools/ItemListEditor.h"
#include "menu/tools/MenuIndex.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::menu::test {

inline const char kSep = char(179);

// Lines of width (content and CR LF) from a maker of the content.
inline std::string linesOf(int count, int width, const std::function<std::string(int)>& content) {
    std::string out;
    for (int n = 1; n <= count; ++n) {
        std::string l = content(n);
        l.resize(std::size_t(width - 2), ' ');
        out += l + "\r\n";
    }
    return out;
}

// An item line: portion, serving size, name and alternates between
// separators in columns 6, 11, 37, 41, 45, 49 and 53.
inline std::string itemLine(const std::string& name, const std::string& portion = "4oz") {
    std::string l(200, ' ');
    l.replace(1, portion.size(), portion);
    l.replace(6, 4, "1/2c");
    l.replace(11, name.size(), name);
    for (int c : {6, 11, 37, 41, 45, 49, 53}) l[std::size_t(c - 1)] = kSep;
    l[53] = 'X';
    return l;
}

// A same-length edit of a grid's text, and the text with edits made.
struct Edit {
    int offset;
    std::string bytes;
};
inline std::string withEdits(std::string text, const std::vector<Edit>& edits) {
    for (const auto& e : edits) text.replace(std::size_t(e.offset), e.bytes.size(), e.bytes);
    return text;
}

inline std::string listRule() { return std::string(200, char(196)); }

struct ListWindow : ItemListWindow {
    FixedEditModel model;
    std::vector<std::string> calls;
    FixedEditModel& listGrid() override { return model; }
    void showList() override { calls.push_back("show"); }
    void hideList() override { calls.push_back("hide"); }
    void focusListGrid() override { calls.push_back("focusGrid"); }
    void focusCategory() override { calls.push_back("focusCombo"); }
    void focusSearch() override { calls.push_back("focusText2"); }
};

struct IndexGridWindow : IndexWindow {
    FixedEditModel model;
    std::vector<std::string> calls;
    FixedEditModel& indexGrid() override { return model; }
    void hideIndex() override { calls.push_back("hide"); }
    void focusIndexGrid() override { calls.push_back("focusGrid"); }
};

inline void menuStation(MenuState& st) {
    st.Setup.FacCode = "4";
    st.Setup.FolderTab.assign(44, "");
    st.Setup.FolderTab[6] = "c:\\qmt\\menu";
    st.Setup.FolderTab[23] = "c:\\qmt\\prog";
    st.MenuFac = "4";
}

}  // namespace ltc::menu::test
