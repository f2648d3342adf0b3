#pragma once
// Fixture files for the e-mail pages: a menu day whose every field names its
// line and column, daily analysis files and summary files, a station with
// them, a window side that records what is asked of it, and a browser
// stand-in that records how it is started.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "FixtureStation.h"
#include "MenuTestFixtures.h"
#include "MenuTestStation.h"
#include "ScriptedMenuHost.h"
#include "menu/core/MenuSettings.h"
#include "menu/tools/EmailPages.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"

namespace ltc::menu::test {

inline constexpr char kRule = char(196);
inline constexpr char kBar = char(179);

// The meal letter of a menu line's block.
inline char mealLetter(int line1) { return line1 < 45 ? 'B' : line1 < 82 ? 'L' : line1 < 122 ? 'S' : 'H'; }

// A menu day of 130 lines: the meal letter at column 2, a house mark on even
// lines, the category "CAT<n>", and in diet column c the item number <n> and
// the text "L<n>C<c> d<day>s<set>". Line 2 names the diets; line 49 holds
// markup-like texts, line 50 a byte above 127.
inline std::string menuLine(int n, int day, int set) {
    std::string l(224, ' ');
    l[1] = mealLetter(n);
    if (n % 2 == 0) l[3] = '*';
    l[13] = kBar;
    if (n == 2) {
        setField(l, 6, 8, "DIETS");
        for (int c = 1; c <= 7; ++c) {
            setField(l, 15 + 30 * (c - 1), 3, std::to_string(c));
            setField(l, 19 + 30 * (c - 1), 25, "Diet " + std::to_string(c));
        }
    } else {
        setField(l, 6, 8, "CAT" + std::to_string(n));
        for (int c = 1; c <= 7; ++c) {
            setField(l, 15 + 30 * (c - 1), 3, std::to_string(n));
            setField(l, 19 + 30 * (c - 1), 25,
                     "L" + std::to_string(n) + "C" + std::to_string(c) + " d" + std::to_string(day) + "s" +
                         std::to_string(set));
        }
    }
    if (n == 49) setField(l, 19, 25, "Mac & Cheese <b>bold</b>");
    if (n == 50) setField(l, 19, 25, std::string("Cr") + char(138) + "me > Brul" + char(130) + "e");
    for (int c = 1; c <= 7; ++c) l[std::size_t(44 + 30 * (c - 1) - 1)] = kBar;
    return l;
}

inline std::string menuDay(int day, int set) {
    std::string t;
    for (int n = 1; n <= 130; ++n) t += menuLine(n, day, set) + "\r\n";
    return t;
}

// An analysis line of 140 characters: the label at 1-23, values at 25-29,
// 31-35, ..., 115-119.
inline std::string analysisLine(const std::string& label, const std::vector<std::string>& values) {
    std::string l(140, ' ');
    setField(l, 1, 23, label);
    for (std::size_t k = 0; k < values.size() && k < 16; ++k) setField(l, 25 + 6 * int(k), 5, values[k]);
    return l + "\r\n";
}

inline std::vector<std::string> analysisValues(int seed, int count = 16) {
    std::vector<std::string> v;
    for (int k = 0; k < count; ++k) v.push_back(std::to_string(seed * 10 + k));
    return v;
}

inline std::vector<std::string> analysisTitles(int count = 16) {
    std::vector<std::string> v;
    for (int k = 0; k < count; ++k) v.push_back("V" + std::to_string(k + 1));
    return v;
}

// A daily analysis file of six lines: titles, a value line, a rule line,
// a line with markup in its label, a blank value field and a rule in its
// fifth value, a line blank in columns 2-21 whose values hold numbers, and a
// last value line. The lines 7-100 are missing.
inline std::string dailyAnalysis(int day, int set) {
    std::string t = analysisLine("Nutrient", analysisTitles());
    t += analysisLine("Calories d" + std::to_string(day) + "s" + std::to_string(set), analysisValues(day));
    t += std::string(1, ' ') + std::string(139, kRule) + "\r\n";
    std::vector<std::string> v = analysisValues(3);
    v[1] = "";
    v[4] = std::string(5, kRule);
    t += analysisLine("Fat & <i>Sat</i>", v);
    t += analysisLine("", analysisValues(4));
    t += analysisLine("Protein", analysisValues(5));
    return t;
}

// A summary file: record 1 the titles, record d + 1 day d with its name at
// 6-15 and its number at 21-23, for days 1 .. days.
inline std::string summaryAnalysis(int set, int days) {
    std::string t = analysisLine("Title record", analysisTitles(11));
    for (int d = 1; d <= days; ++d) {
        std::string l(140, ' ');
        setField(l, 1, 5, "xxxxx");
        setField(l, 6, 10, "Day" + std::to_string(d) + "Set" + std::to_string(set));
        setField(l, 21, 3, std::to_string(d));
        std::vector<std::string> v = analysisValues(d, 11);
        for (std::size_t k = 0; k < v.size(); ++k) setField(l, 25 + 6 * int(k), 5, v[k]);
        t += l + "\r\n";
    }
    return t;
}

// The state of a station of facility 4 whose menu folder is slot 6.
inline MenuState emailState(const std::string& menuSlot = "c:\\qmt\\menu") {
    MenuState st = menuStationState();
    st.Setup.FolderTab[6] = menuSlot;
    st.Setup.FacName = "Maple Grove";
    st.MenuFac = "4";
    return st;
}

// Form7's boxes.
inline void setForm7(MenuState& st, const std::string& dayFrom, const std::string& dayTo, const std::string& setFrom,
                     const std::string& setTo, const std::string& col, int menu, int daily, int summary) {
    Form7Boxes& b = st.Boxes.Form7;
    b.Text1 = dayFrom;
    b.Text2 = dayTo;
    b.Text3 = setFrom;
    b.Text4 = setTo;
    b.Text5 = col;
    b.Check1 = menu;
    b.Check2 = daily;
    b.Check3 = summary;
}

// The day files and analysis files of days 1 .. days, sets 1 .. sets,
// column col, in the menu slot given.
inline void writeEmailFiles(FixtureStation& fs, const std::string& menuSlot, int days, int sets, int col = 1) {
    fs.write(menuSlot + "\\smenu4\\.keep", "");
    fs.write(menuSlot + "\\smenu4\\zanthe\\.keep", "");
    for (int d = 1; d <= days; ++d)
        for (int s = 1; s <= sets; ++s) {
            fs.write(menuSlot + "\\smenu4\\M" + std::to_string(d) + "T" + std::to_string(s) + ".4", menuDay(d, s));
            fs.write(menuSlot + "\\smenu4\\zanthe\\N" + std::to_string(d) + "C" + std::to_string(col) + "S" +
                         std::to_string(s) + ".4",
                     dailyAnalysis(d, s));
        }
    for (int s = 1; s <= sets; ++s)
        fs.write(menuSlot + "\\smenu4\\zanthe\\SC" + std::to_string(col) + "S" + std::to_string(s) + ".4",
                 summaryAnalysis(s, days));
}

// The program's host and Form7 in one: the settings and the day on the
// station's files, the main window's calls recorded (with "hide" for Form7's
// close), Form7's caption and the event handlings counted.
struct EmailTestHost : ScriptedMenuHost, EmailWindow {
    explicit EmailTestHost(const MenuState& st) : ScriptedMenuHost("mealplot", {}, &st) {}
    std::string cap = kForm7Caption;
    std::vector<std::string> captions;
    int events = 0;
    std::function<void(int)> onEvents;  // called with the count of event handlings so far

    std::string caption() override { return cap; }
    void setCaption(const std::string& c) override {
        cap = c;
        captions.push_back(c);
    }
    void handleEvents() override {
        ++events;
        if (onEvents) onEvents(events);
    }
    void hide() override { calls.push_back("hide"); }
};

// A browser that writes "begin <arg>" and, a moment later, "end <arg>" (and
// the count of its arguments when it is not one) into a log.
struct BrowserStandIn {
    explicit BrowserStandIn(const FixtureStation& fs, const std::string& pause = "0.05")
        : script(fs.root() / "browser.sh"), log(fs.root() / "browser.log"),
          env("STATION_BROWSER", script.string()) {
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "[ $# -eq 1 ] || echo \"arguments $#\" >> '" << log.string() << "'\n"
            << "echo \"begin $1\" >> '" << log.string() << "'\n"
            << "sleep " << pause << "\n"
            << "echo \"end $1\" >> '" << log.string() << "'\n";
        out.close();
        chmod(script.c_str(), 0755);
    }
    std::vector<std::string> lines() const {
        std::ifstream in(log);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // The pages opened, in order.
    std::vector<std::string> opened() const {
        std::vector<std::string> out;
        for (const auto& l : lines())
            if (l.rfind("begin ", 0) == 0) out.push_back(l.substr(6));
        return out;
    }
    std::filesystem::path script, log;
    ScopedEnv env;
};

}  // namespace ltc::menu::test
