#pragma once
// Day files, item lists and a scripted main window for the spread sheet tests.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MenuDayText.h"
#include "MenuTestFixtures.h"
#include "menu/core/MenuState.h"
#include "menu/print/TextSheet.h"
#include "platform/core/Fields.h"
#include "platform/print/RecordingSurface.h"

namespace ltc::menu::test {

inline const std::string kMenu = "c:\\qmt\\menu";
inline const char kRule1 = kSingleRuleChar;
inline const char kRule2 = kDoubleRuleChar;
inline const char kBar = kColumnSeparator;

// A blank menu line with its separators (columns 14, 44, ..., 224).
inline std::string blankRecord() { return separatedLine(); }

// An item line: meal letter, house star, category, item number of column 1,
// and the item texts of the diet columns given (the rest repeat the last).
inline std::string itemRecord(const std::string& category, const std::string& itemNo,
                              const std::vector<std::string>& items, bool house = false,
                              char meal = 'L') {
    std::string l = blankRecord();
    l[1] = meal;
    if (house) l[3] = '*';
    setField(l, 6, 8, category);
    setField(l, 15, 3, itemNo);
    for (int c = 0; c < 7; ++c) {
        const std::string& t = items.empty() ? std::string() : items[std::min<std::size_t>(std::size_t(c), items.size() - 1)];
        setField(l, 19 + 30 * c, 25, t);
    }
    return l;
}

// A single rule line with a portion count per diet column (blank: none).
inline std::string singleRuleRecord(const std::vector<std::string>& counts = {}) {
    std::string l(224, kRule1);
    const int cols[7] = {22, 52, 82, 112, 142, 173, 202};
    for (std::size_t c = 0; c < counts.size() && c < 7; ++c)
        if (!counts[c].empty()) setField(l, cols[c], 4, counts[c]);
    return l;
}

inline std::string doubleRuleRecord() { return std::string(224, kRule2); }

inline std::string headingRecord() {
    std::string l = blankRecord();
    l.replace(1, 2, "ML");
    for (int c = 0; c < 7; ++c) setField(l, 19 + 30 * c, 25, "DIET " + std::to_string(c + 1));
    return l;
}

// A day file of 130 lines: the records given by line number, every other line
// blank (and so never printed).
inline std::string dayText(const std::map<int, std::string>& lines) {
    return menuDayText([&](int n) {
        auto it = lines.find(n);
        return it == lines.end() ? blankRecord() : it->second;
    });
}

// count item lines from line `from` on (plain items, category ENTREE).
inline std::map<int, std::string> items(int count, int from = 4, bool house = false) {
    std::map<int, std::string> m;
    for (int i = 0; i < count; ++i) {
        int n = from + i;
        if (n >= 122 && n <= 128) n += 7;  // never in the unprinted block
        m[n] = itemRecord("ENTREE", "7", {"ITEM " + std::to_string(i + 1)}, house);
    }
    return m;
}

// An item list whose item k (line k) has the serving size given.
inline std::string servingList(const std::map<int, std::string>& sizes) {
    std::string t;
    int last = sizes.empty() ? 6 : sizes.rbegin()->first;
    for (int n = 1; n <= last; ++n) {
        std::string r(200, ' ');
        if (auto it = sizes.find(n); it != sizes.end()) {
            setField(r, 2, 4, "1");
            setField(r, 7, 4, it->second);
            setField(r, 12, 25, "ITEM " + std::to_string(n));
        }
        t += r + "\r\n";
    }
    return t;
}

// The state of facility 4 with the station's slots, FacName and date.
inline MenuState sheetState() {
    MenuState st = menuStationState();
    st.Setup.FacName = "Maple Grove";
    st.Setup.StationStr[1] = "12-01-26";
    st.MenuFac = "4";
    return st;
}

inline std::string dayPath(const std::string& fac, int day, int set, char kind = 'T') {
    return kMenu + "\\smenu" + fac + "\\M" + std::to_string(day) + kind + std::to_string(set) + "." + fac;
}

// The printed lines of a document: the text calls at X 0, in order.
inline std::vector<const RecordedCall*> sheetLines(const RecordedDocument& d) {
    std::vector<const RecordedCall*> out;
    for (const auto& c : d.calls)
        if (c.kind == CallKind::Text && c.x1 == 0) out.push_back(&c);
    return out;
}

}  // namespace ltc::menu::test
