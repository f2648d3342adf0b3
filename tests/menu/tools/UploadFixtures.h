#pragma once
// Smart files, upload texts and the scripted windows the upload and smart
// file logic run in, on a small station whose template has a rule line before
// each meal and ENTREE categories (MenuTestStation.h).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "MenuTestStation.h"
#include "ScriptedMenuHost.h"
#include "ToolsFixtures.h"
#include "menu/core/DayStore.h"
#include "menu/core/Navigation.h"
#include "menu/tools/SmartFile.h"
#include "menu/tools/TextUpload.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::menu::test {

// One smart file entry: keyword in 2-23, category in 25-32, meal letters in
// 34-37, first and last line in 39-41 and 43-45, separators between.
inline std::string smartEntry(const std::string& keyword, const std::string& category = "",
                              const std::string& meals = "", const std::string& first = "",
                              const std::string& last = "") {
    std::string l(46, ' ');
    for (int c : {1, 24, 33, 38, 42, 46}) l[std::size_t(c - 1)] = kSep;
    l.replace(1, std::min<std::size_t>(keyword.size(), 22), keyword.substr(0, 22));
    l.replace(24, std::min<std::size_t>(category.size(), 8), category.substr(0, 8));
    l.replace(33, std::min<std::size_t>(meals.size(), 4), meals.substr(0, 4));
    l.replace(38, first.size(), first);
    l.replace(42, last.size(), last);
    return l;
}

// A smart file of 525 lines: a heading on 1-3, the entries from line 4, empty
// entries after them and the template on line 525.
inline std::string smartText(const std::vector<std::string>& entries, int lines = kSmartTemplateLine) {
    return linesOf(lines, kSmartLine, [&](int n) -> std::string {
        if (n == 1) return "SMART FILE  VENDOR KEYWORDS";
        if (n <= 3) return "";
        if (n - 4 < int(entries.size())) return entries[std::size_t(n - 4)];
        return smartEntry("");
    });
}

// Records of 80 characters and CR LF.
inline std::string uploadText(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += record(l, kUploadRecord);
    return out;
}

struct SmartGridWindow : SmartWindow {
    FixedEditModel model;
    std::vector<std::string> calls;
    std::string caption = kSmartCaption;
    FixedEditModel& smartGrid() override { return model; }
    void setSmartCaption(const std::string& c) override { caption = c; }
    void hideSmart() override { calls.push_back("hide"); }
    void focusSmartGrid() override { calls.push_back("focusGrid"); }
};

struct UploadWin : UploadWindow {
    std::string title = kForm5Caption;
    std::vector<std::string> captions;  // every caption shown
    std::vector<std::string> calls;
    std::string caption() override { return title; }
    void setCaption(const std::string& c) override {
        title = c;
        captions.push_back(c);
    }
    void hideUpload() override { calls.push_back("hide"); }
    void focusUpload() override { calls.push_back("focus"); }
};

// A category button of Form5 by its control name.
inline const CategoryButton& categoryButton(std::string_view name) {
    for (const auto& b : categoryButtons())
        if (name == b.name) return b;
    throw std::invalid_argument(std::string(name));
}

inline const std::string kSmart1 = kMenuSlot + "\\smart1";
inline const std::string kDays = kMenuSlot + "\\smenu4";
inline std::string dayPath(int day, int set = 1) {
    return kDays + "\\M" + std::to_string(day) + "T" + std::to_string(set) + ".4";
}

// The program state of a station laid out as MenuStation lays it, and the
// upload's windows on it.
struct UploadWindows {
    MenuState st = menuStationOf();
    ScriptedMenuHost host{"mealplot", {}, &st};
    SmartState smart;
    SmartGridWindow smartWindow;
    SmartEditor smartEditor{st, host, smart, smartWindow};
    UploadWin window;
    TextUpload upload{st, host, window, smartEditor, smart};
};

// A station with the template of set 1, the program state on it and the
// upload's windows.
struct UploadRig : UploadWindows {
    MenuStation station;

    // The main window on day (saved first), as the boxes name it.
    void loadDayBox(int day) {
        st.Boxes.Form1.Text1 = std::to_string(day);
        storeBoxes(st, host);
        loadDay(st, host);
    }
    // An edit of the grid's item text on a line, as typing makes it.
    void editGrid(int line, const std::string& text) {
        host.model.setSelStart((line - 1) * 226 + 18);
        host.model.setSelLength(int(text.size()));
        host.model.setSelText(text);
        st.MenuText = host.model.text();
        st.Dirty = 1;
    }
    // The boxes of the upload window.
    void boxes(const std::string& file, const std::string& to1, const std::string& to2,
               const std::string& smartNo = "1", const std::string& from1 = "") {
        Form5Boxes& b = st.Boxes.Form5;
        b.Text3 = file;
        b.Text1 = to1;
        b.Text2 = to2;
        b.Text9 = smartNo;
        b.Text4 = from1;
    }
    std::string line(int day, int n) const { return fs().read(dayPath(day)).substr(std::size_t(n - 1) * 226, 224); }
    std::string item(int day, int n) const { return line(day, n).substr(18, 25); }
    FixtureStation& fs() const { return const_cast<MenuStation&>(station).fs; }
};

}  // namespace ltc::menu::test
