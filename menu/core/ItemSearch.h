#pragma once
// The item search of the main window ("&Srch", Enter in Text8): finds the
// next item of the caret line's item list whose line holds the search text,
// shows it in Text9 and keeps its number for the next re-spread; and the key
// handling of the search box Text8.
#include <string>
#include <string_view>

namespace ltc {
class FixedEditModel;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;
class MenuHost;

inline constexpr const char* kSearchWrongSet =
    " You Must Be on Set Number 1 to Search and Spread Using the Menu Item Lists";
inline constexpr const char* kListNotFoundSuffix = " Menu Item List NOT FOUND.";

// The search text as it is sought: upper case, cut before a double blank
// that follows its first character.
std::string searchNeedle(std::string_view text8);

class ItemSearch {
public:
    ItemSearch(MenuState& state, MenuHost& host);

    // Command4's click and Enter in Text8.
    void Command4_Click();

    // Text8's key-down, after the box has done what Text8SelectsOne asks.
    // Enter searches, Esc goes back to the grid (Mupd), F1 re-spreads; those
    // keys are swallowed.
    void Text8KeyDown(int& KeyCode, int Shift);
    // Text8 types in overtype: every key but Left, Right and Backspace first
    // selects the one character at the box's caret.
    static bool Text8SelectsOne(int KeyCode);

    // The record the next search starts at; a value outside 7-810 means 7.
    int SrchNext = 1;

private:
    MenuState& state_;
    FixedEditModel& grid_;
    MenuHost& host_;
};

}  // namespace ltc::menu
