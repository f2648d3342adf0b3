#pragma once
// The menu item list editor (Form2's logic): one list of a food category in
// its regular (.ML) or finger-foods (.FF) version, loaded whole into a grid
// of 202-character lines, edited over its printable characters, searched
// line by line, printed item by item, and written back whole when it was
// changed.
#include <array>
#include <string>
#include <string_view>

#include "menu/core/FieldGrid.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"

namespace ltc {
class FixedEditModel;
class PrintSurface;
}  // namespace ltc

namespace ltc::menu {

// Combo1's list, index 0-11.
inline constexpr std::array<const char*, 12> kListCategories = {
    "Entree", "Starch", "Vegetabl", "Dessert", "Breads", "Eggs",
    "Bmeats", "Cereal", "Juice", "Appetizr", "Beverage", "Condimnt"};

inline constexpr int kListLine = 202;        // 200 characters and CR LF
inline constexpr int kListSearchLast = 810;  // the search looks up to here
inline constexpr int kListPrintLast = 800;   // the print lists up to here

// What the list window keeps for the whole run (a closed window is made anew,
// these stay): the category chosen last, the list the grid holds and the
// highlighted line; and what Form2's controls show.
struct ItemListState {
    int MlistCat = 0;          // index of the category last chosen
    std::string MlistText;     // working copy of the grid's text
    std::string MlistPath;     // the list the grid holds; empty while none
    std::string MlistSaved;    // that list's bytes as loaded or last saved
    int MlistRed = 0;          // offset of the highlighted line's column 2

    int Combo1Index = 0;       // -1: the text typed matches no category
    int Check1 = 0;            // "Finger Fds"
    std::string Text1;         // item number of the caret line
    std::string Text2;         // the search text
    std::string Caption = "Menu Item Lists";
    std::string SavCap;
    double GridWidthUnits = 58;  // the grid's width in character cells
};

// What the list logic asks of Form2.
class ItemListWindow {
public:
    virtual ~ItemListWindow() = default;
    virtual FixedEditModel& listGrid() = 0;
    virtual void showList() {}        // Form2 shown, its grid visible
    virtual void hideList() {}
    virtual void focusListGrid() {}
    virtual void focusCategory() {}   // Combo1
    virtual void focusSearch() {}     // Text2
    // Combo1, Check1, Text1 or the caption changed in ItemListState.
    virtual void listControlsChanged() {}
};

// The line of the first match of the search text s (upper case, cut before a
// double blank at its second character or later): the lines after
// caretLine up to 810, then lines 1-810; 0 when none or s is blank.
int findListLine(const std::string& text, const std::string& searchText, int caretLine);
// The search text as it is looked for; empty when it is empty or all blanks.
std::string listSearchKey(const std::string& searchText);

// The list on the surface, 92 items a page under the six head lines, each
// page its own job handed to printerName as every printout's is (a refused
// job told with its reason; one waiting at a printer that cannot be reached
// asked about, and the answer holds for the pages after it); a page with no
// item is thrown away. Gives the pages sent; -1 when a job failed (the print
// stops there).
int printItemList(PrintSurface& surface, const std::string& text, std::string_view printerName, Dialogs& dialogs);

class ItemListEditor {
public:
    ItemListEditor(MenuState& st, MenuHost& host, ItemListState& list, ItemListWindow& window);

    // Loads the list of category MlistCat, in the version the main window's
    // "&FF" names.
    void LoadMlist();
    // Combo1 chosen (double click, Enter) or "&Load": MlistCat = the index.
    void categoryChosen();
    // Writes the grid's text to MlistPath when it differs from the list as
    // loaded; false when that failed (reported).
    bool SaveMlist();
    // Save, hide, the main window's grid focused. False when the save failed:
    // the window stays open so nothing is lost.
    bool Command1_Click();
    // The caret line's item number in Text1, the line highlighted.
    void upd();
    // "&Search", Enter or double click in Text2.
    void search();
    // "&Print".
    void print();

    // The grid's events. KeyCode = 0 / KeyAscii = 0 swallow the key.
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseUp(int Button, int Shift);

    // A list is in the grid and differs from its file as loaded.
    bool changed() const;

private:
    void down();

    MenuState& st_;
    MenuHost& host_;
    ItemListState& list_;
    ItemListWindow& window_;
    std::string noMask_;
    FieldGrid keys_;
};

}  // namespace ltc::menu
