/*
 * The item list editor: it loads a category's list file into the fixed-width grid, saves edits
 * before another list replaces it or the window closes, finds text in the list, moves the caret
 * down a line, and prints the list. ItemListEditor keeps ItemListState (path, text, last saved
 * copy, red line) in step with the grid. upd redraws the red underlined current line after each
 * caret move. KeyDown lets keys_ take the shared keys first, then handles the list's own keys.
 */
#include "menu/tools/ItemListEditor.h"

#include "menu/core/DayStore.h"
#include "menu/core/ItemList.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/VbKeys.h"
#include "platform/print/PrintSurface.h"
#include "platform/print/PrintFailure.h"

namespace ltc::menu {

namespace {

constexpr int kFirstCaret = 1249;  // before column 38 of line 7
constexpr int kFoundScroll = 3030;  // fifteen lines lower, so the grid scrolls
constexpr int kFoundColumn = 38;   // the caret stands before column 39
// Each printed row is this many twips below the last; a page ends after row 98, and the first six
// list lines head every page.
constexpr int kRowTwips = 140;
constexpr int kPageRows = 98;
constexpr int kHeadRows = 6;
constexpr int kPrintedWidth = 180;
constexpr const char* kPrintingCaption = " Printing .................................";

// Only a to z change, so bytes above 127 and all other characters stay as they are.
std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Line n (1-based) of the text, as much of its 202 characters as there is.
std::string listLine(const std::string& text, int n) {
    const std::size_t at = static_cast<std::size_t>(n - 1) * kListLine;
    if (n < 1 || at >= text.size()) return {};
    return text.substr(at, kListLine);
}

// A caret that lands after one of these five byte values is moved one more line down by down().
bool ruleChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == 196 || u == 197 || u == 205 || u == 215 || u == 216;
}

FieldGridRules listRules() {
    FieldGridRules r;
    r.lineWidth = kListLine;
    r.masked = false;  // open wherever a printable character stands
    r.freeLines = 0;
    r.tabReach = 82;
    r.backTabReach = 83;
    return r;
}

}  // namespace

// An all-blank text gives an empty key, which means no search. Otherwise the key is cut at the
// first double blank after position 0, so "beef  stew" looks for "BEEF".
std::string listSearchKey(const std::string& searchText) {
    std::string s = upperAscii(searchText);
    if (s.find_first_not_of(' ') == std::string::npos) return {};
    // A double blank at the very start stays part of the text looked for.
    if (const auto cut = s.find("  ", 1); cut != std::string::npos) s.resize(cut);
    return s;
}

int findListLine(const std::string& text, const std::string& searchText, int caretLine) {
    const std::string s = listSearchKey(searchText);
    if (s.empty()) return 0;
    auto matches = [&](int n) { return upperAscii(listLine(text, n)).find(s) != std::string::npos; };
    for (int n = caretLine + 1; n <= kListSearchLast; ++n)
        if (matches(n)) return n;
    for (int n = 1; n <= kListSearchLast; ++n)
        if (matches(n)) return n;
    return 0;
}

// Gives the number of pages ended, -1 once ending a page fails, and 0 when no item row was
// printed.
int printItemList(PrintSurface& surface, const std::string& text, std::string_view printerName, Dialogs& dialogs) {
    surface.setOrientation(Orientation::Portrait);
    surface.setPaperSize(PaperSize::Letter);
    surface.setFontName("MonoG");
    surface.setFontSize(7);
    int row = 1;
    auto put = [&](const std::string& bytes) {
        surface.textAt(0, (row - 1) * kRowTwips, bytes);
        ++row;
    };
    auto head = [&] {
        row = 1;
        for (int n = 1; n <= kHeadRows; ++n) put("   " + listLine(text, n).substr(0, kPrintedWidth));
    };
    int pages = 0;
    head();
    for (int n = kFirstListItem; n <= kListPrintLast; ++n) {
        const std::string line = listLine(text, n);
        // The printout stops at the first line past the text's end.
        if (line.empty()) break;
        // Lines whose field(line, 14, 20) is all blanks are left out of the printout.
        if (field(line, 14, 20) == std::string(20, ' ')) continue;
        put(padCut(std::to_string(n), 3) + line.substr(0, kPrintedWidth));
        // With six header rows, items fill rows 7 to 98. Row then becomes 99, so the page is ended
        // and the header starts the next page.
        if (row > kPageRows) {
            if (!endDocOrReport(&surface, printerName, dialogs)) return -1;
            ++pages;
            head();
        }
    }
    // Row 7 means only the header has been put since the last page ended, so that document is
    // killed rather than printed.
    if (row == kHeadRows + 1) {
        surface.killDoc();
    } else {
        if (!endDocOrReport(&surface, printerName, dialogs)) return -1;
        ++pages;
    }
    return pages;
}

ItemListEditor::ItemListEditor(MenuState& st, MenuHost& host, ItemListState& list, ItemListWindow& window)
    : st_(st), host_(host), list_(list), window_(window),
      keys_(window.listGrid(), list.MlistText, noMask_, listRules()) {}

// Nothing counts as changed until a list has been loaded, because MlistPath is empty before then.
bool ItemListEditor::changed() const {
    return !list_.MlistPath.empty() && window_.listGrid().text() != list_.MlistSaved;
}

void ItemListEditor::LoadMlist() {
    // A category outside the list of categories falls back to the first one.
    if (list_.MlistCat < 0) list_.MlistCat = 0;
    if (list_.MlistCat >= int(kListCategories.size())) list_.MlistCat = 0;
    list_.Combo1Index = list_.MlistCat;
    const std::string name = cutBeforeBlank(kListCategories[std::size_t(list_.MlistCat)], 1);
    // The list always follows the main window's "&FF".
    list_.Check1 = st_.FFFlag;
    window_.listControlsChanged();
    if (name.empty()) return;
    const std::string path = itemListPath(st_.Setup.slot(6), name, list_.Check1 == 1);
    // The grid holds the list's 810 lines, never a file's worth beyond them.
    auto head = loadGridText(path, kListSearchLast, kListLine);
    if (!head) {
        // The grid keeps the list it holds, and so does where it saves.
        host_.dialogs().ok(shownText(path) + " Menu List File NOT FOUND.");
        return;
    }
    FixedEditModel& grid = window_.listGrid();
    grid.setText(head->bytes);
    list_.MlistPath = path;
    list_.MlistText = grid.text();
    list_.MlistSaved = std::move(head->bytes);
    grid.setSelStart(kFirstCaret);
    window_.showList();
    window_.focusListGrid();
    upd();
}

// If the save fails, the category and the grid stay as they are.
void ItemListEditor::categoryChosen() {
    // Edits of the list shown are kept before another list replaces them.
    if (!SaveMlist()) return;
    list_.MlistCat = list_.Combo1Index;
    LoadMlist();
}

bool ItemListEditor::SaveMlist() {
    // An unchanged list is not written again.
    if (!changed()) return true;
    return saveGridText(list_.MlistPath, window_.listGrid(), list_.MlistText, list_.MlistSaved, host_.dialogs(), kListSearchLast, kListLine);
}

bool ItemListEditor::Command1_Click() {
    // A failed save keeps the list window open.
    if (!SaveMlist()) return false;
    window_.hideList();
    host_.focusGrid();
    return true;
}

void ItemListEditor::upd() {
    FixedEditModel& grid = window_.listGrid();
    grid.setFrozen(true);
    // The highlight spans w + 1 characters, taken from the grid's width less 5 units and rounded
    // half to even.
    const int w = int(roundHalfEven(list_.GridWidthUnits - 5));
    const int c = grid.SelStart();
    const int n = c / kListLine + 1;
    list_.Text1 = std::to_string(n);
    // The previous red line is set back to black and not underlined before the new line is marked.
    if (list_.MlistRed != 0) {
        grid.setSelStart(list_.MlistRed);
        grid.setSelLength(w + 1);
        grid.setSelColor(vbBlack);
        grid.setSelUnderline(false);
    }
    const int start = (n - 1) * kListLine + 1;
    grid.setSelStart(start);
    grid.setSelLength(w + 1);
    grid.setSelColor(vbRed);
    grid.setSelUnderline(true);
    // The caret goes back to where it was, because the selection was used only to color the line.
    grid.setSelStart(c);
    grid.setFrozen(false);
    window_.listControlsChanged();
    window_.focusListGrid();
    list_.MlistRed = start;
}

void ItemListEditor::search() {
    if (listSearchKey(list_.Text2).empty()) {
        // With no key to look for, the focus goes back to the search box.
        window_.focusSearch();
        return;
    }
    FixedEditModel& grid = window_.listGrid();
    const int n = findListLine(list_.MlistText, list_.Text2, grid.SelStart() / kListLine + 1);
    if (n == 0) return;
    const int at = (n - 1) * kListLine + kFoundColumn;
    // The caret is set twice: first to the lower position so the grid scrolls, then to the found
    // column.
    grid.setSelStart(at + kFoundScroll);
    grid.setSelStart(at);
    window_.focusListGrid();
    upd();
    // A further Enter finds the next match.
    window_.focusSearch();
}

void ItemListEditor::print() {
    // The caption is restored whether printing succeeds or fails.
    list_.SavCap = list_.Caption;
    list_.Caption = kPrintingCaption;
    window_.listControlsChanged();
    auto surface = host_.surfaceForCurrent();
    if (surface) printItemList(*surface, window_.listGrid().text(), st_.PrnName, host_.dialogs());
    else endDocOrReport(nullptr, st_.PrnName, host_.dialogs());
    list_.Caption = list_.SavCap;
    window_.listControlsChanged();
}

void ItemListEditor::down() {
    FixedEditModel& grid = window_.listGrid();
    const std::string& text = list_.MlistText;
    const int len = static_cast<int>(text.size());
    // The number of lines is rounded up, so a short last line still counts.
    const int lines = (len + kListLine - 1) / kListLine;
    // Same place, next line; nothing below the last line.
    int t = grid.SelStart() + kListLine;
    if (t / kListLine >= lines) return;
    // The check looks at the character before the new caret position.
    if (ruleChar(text[static_cast<std::size_t>(t - 1)])) {
        t += kListLine;
        if (t / kListLine >= lines) return;
    }
    // The start of the field under the caret.
    int to = t;
    // If no separator is found on this line, the search keeps going back into earlier lines. The
    // caret stays at t only when no separator comes before it at all.
    for (int i = t - 1; i >= 0; --i) {
        if (text[static_cast<std::size_t>(i)] == kSeparator) {
            to = i + 1;
            break;
        }
    }
    grid.setSelStart(to);
    upd();
}

void ItemListEditor::KeyDown(int& KeyCode, int Shift) {
    keys_.keyDownStarts();
    if (keys_.sharedKeyDown(KeyCode, Shift)) return;
    switch (KeyCode) {
    case vbKeyC:
        // C without Alt goes on to the grid unchanged.
        if (Shift == vbAltMask) {
            window_.focusCategory();
            KeyCode = 0;
        }
        return;
    case vbKeyDown:
    case vbKeyReturn:
        down();
        KeyCode = 0;
        return;
    case vbKeyDelete:
        // Delete is swallowed, so the fixed layout of the lines keeps its length.
        KeyCode = 0;
        return;
    case vbKeyEscape:
        // Escape closes the window the way the button does, so a failed save leaves the window
        // open.
        Command1_Click();
        KeyCode = 0;
        return;
    default:
        return;
    }
}

void ItemListEditor::KeyPress(int& KeyAscii) {
    if (KeyAscii == vbKeyBack) keys_.backspace();
    else if (KeyAscii >= 32 && KeyAscii <= 126) keys_.type(static_cast<char>(KeyAscii), false);
    KeyAscii = 0;
}

void ItemListEditor::KeyUp(int KeyCode, int /*Shift*/) {
    // Down and Enter already redraw inside down(), so a key release redraws only after Up.
    if (KeyCode == vbKeyUp) upd();
}

void ItemListEditor::MouseUp(int /*Button*/, int /*Shift*/) { upd(); }

}  // namespace ltc::menu
