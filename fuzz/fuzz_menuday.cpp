// Any bytes as one file of a menu day's store (the grid's day file, another
// set's file, the template, the special message or an item list), then a
// short script of the grid's keys, F1 (re-spread), blank-out, the template
// pull, the item search, day moves and savecpl on the demo station. After
// every step the grid keeps 130 lines of 226, every file written keeps its
// format's shape, and a re-spread or blank-out changes no line of another
// set's file outside the lines it aims at.
// fuzz also: menu/core/*.cpp platform/print/PrintSurface.cpp
// fuzz max_len: 30000
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzMenu.h"
#include "common/StationSetup.h"
#include "menu/core/DayStore.h"
#include "menu/core/GridEditor.h"
#include "menu/core/ItemSearch.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/MenuState.h"
#include "menu/core/Respread.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"

using namespace ltc;
using namespace ltc::menu;
using ltc::fuzz::check;
using ltc::fuzz::linesOfShape;

namespace {

const char* const kFiles[] = {
    "c/qmt/setup/F.VKT",          "c/qmt/prog/setup/MenuSet.4", "c/qmt/ref/Diet4",
    "c/qmt/menu/stemp1.4",        "c/qmt/menu/stemp2.4",        "c/qmt/menu/spmes.4",
    "c/qmt/menu/smenu4/M1T1.4",   "c/qmt/menu/smenu4/M1T2.4",   "c/qmt/menu/smenu4/M2T1.4",
    "c/qmt/menu/ENTREE.ML",       "c/qmt/menu/JUICE.ML",        "c/qmt/menu/STARCH.ML",
};
// Where the input's bytes go, by the first byte.
const char* const kTargets[] = {
    "c/qmt/menu/smenu4/M1T1.4", "c/qmt/menu/smenu4/M1T2.4", "c/qmt/menu/stemp1.4",
    "c/qmt/menu/spmes.4",       "c/qmt/menu/ENTREE.ML",
};
constexpr int kScriptBytes = 24;


void checkGrid(const MenuState& st, const FixedEditModel& grid) {
    check(st.MenuText == grid.text(), "the working copy left the grid");
    check(linesOfShape(grid.text(), kMenuLineLength, kMenuLineCount), "the grid lost its shape");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station({std::begin(kFiles), std::end(kFiles)});
    // Seeds: each target file of the demo, in every line-end shape, with a
    // script that edits, spreads and saves.
    const std::string script = std::string("\x06\x2c\x00\x41\x00\x42\x07\x05\x09\x00\x02\x00"
                                           "\x03\x00\x08\x00\x0a\x00\x0c\x10\x0b\x00\x09\x00", kScriptBytes);
    for (int t = 0; t < 5; ++t)
        ltc::fuzz::writeSeeds(std::to_string(t), std::string(1, char(t)) + script, station.get(kTargets[t]));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const std::string target = kTargets[in.below(5)];
    const std::string script = in.take(kScriptBytes);
    station.put(target, in.rest());
    station.settle();

    MenuState st;
    if (setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots) != SetupStatus::Ok) return 0;
    st.Printers = {"PDF"};
    ltc::fuzz::FuzzMenuHost host;
    ScriptedDialogs& dlg = host.dlg;
    FixedEditModel& grid = host.model;
    grid.setVisibleRows(st.GridRows);
    GridEditor editor(st, host);
    ItemSearch search(st, host);

    if (loadfil(st, host) != LoadStatus::Loaded) {
        station.checkWrites(ltc::fuzz::menuFileShape);
        return 0;
    }
    checkGrid(st, grid);
    station.checkWrites(ltc::fuzz::menuFileShape);

    auto key = [&](int code, int shift, int ascii) {
        int k = code;
        editor.KeyDown(k, shift);
        if (k == vbKeyLeft && shift == 0 && grid.SelStart() > 0) grid.setSelStart(grid.SelStart() - 1);
        if (ascii >= 0) {
            int a = ascii;
            editor.KeyPress(a);
        }
        editor.KeyUp(code, shift);
    };
    // Another set's file of the grid's day, as its readers see it: a
    // re-spread or blank-out writes the lines it aims at and keeps the rest.
    using SetFileLines = std::vector<std::string>;
    const std::string otherSet = "c/qmt/menu/smenu4/M1T2.4";
    auto caretLine = [&] { return int(grid.SelStart() / kMenuLineLength) + 1; };
    auto otherSetLines = [&] {
        const bool gridOnDayOne = st.GridDay == "1" && st.GridSet == "1";
        return gridOnDayOne ? ltc::fuzz::linesHeld(station.get(otherSet), kMenuLineLength - 2, kMenuLineCount)
                            : SetFileLines();
    };
    auto keptOutside = [&](const SetFileLines& before, int first, int last, const char* what) {
        if (before.empty()) return;
        const SetFileLines after = ltc::fuzz::linesHeld(station.get(otherSet), kMenuLineLength - 2, kMenuLineCount);
        for (std::size_t n = 1; n <= before.size(); ++n) {
            if (int(n) >= first && int(n) <= last) continue;
            if (n > after.size() || after[n - 1] != before[n - 1]) {
                std::fprintf(stderr, "fuzz: %s of lines %d-%d changed line %zu of %s\n", what, first, last, n,
                             otherSet.c_str());
                __builtin_trap();
            }
        }
    };
    for (std::size_t i = 0; i + 1 < script.size(); i += 2) {
        const int op = static_cast<unsigned char>(script[i]) % 13;
        const int arg = static_cast<unsigned char>(script[i + 1]);
        switch (op) {
        case 0: key(vbKeyA, 0, 32 + arg % 95); break;
        case 1: key(vbKeyBack, 0, 8); break;
        case 2: key(vbKeyDelete, 0, -1); break;
        case 3: key(vbKeyTab, arg & 1 ? vbShiftMask : 0, 9); break;
        case 4: key(vbKeyReturn, 0, 13); break;
        case 5: key(vbKeyInsert, 0, -1); break;
        case 6: grid.setSelStart(arg * 113); break;
        case 7: {
            auto& b = st.Boxes.Form1;
            b.Text15 = arg & 1 ? std::to_string(arg % 131) : "";
            b.Text16 = arg & 2 ? std::to_string(arg % 131 + 3) : "";
            // The lines the user asks for: from the first box (the caret's
            // line when it holds none) to the second (or the first alone).
            int first = b.Text15.empty() ? 0 : std::stoi(b.Text15);
            if (first < 1 || first > kMenuLineCount) first = caretLine();
            int last = b.Text16.empty() ? 0 : std::stoi(b.Text16);
            if (last < first || last > kMenuLineCount) last = first;
            const SetFileLines before = otherSetLines();
            Respread(st, host);
            keptOutside(before, first, last, "the re-spread");
            break;
        }
        case 8: {
            const int line = caretLine();
            const SetFileLines before = otherSetLines();
            BlankOut(st, host);
            keptOutside(before, line, line, "the blank-out");
            break;
        }
        case 9:
            st.Dirty = 1;
            savecpl(st, dlg, grid);
            break;
        case 10: PullTmp(st, host); break;
        case 11: key(vbKeyRight - (arg & 1) * 2, vbCtrlMask, -1); break;
        case 12:
            st.Boxes.Form1.Text8 = std::string(1, char('A' + arg % 26));
            search.Command4_Click();
            break;
        }
        checkGrid(st, grid);
        station.checkWrites(ltc::fuzz::menuFileShape);
    }
    return 0;
}
