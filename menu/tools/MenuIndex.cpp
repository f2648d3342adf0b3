/*
 * Loads the facility's menu index file into the Form4 grid and keeps three copies of it: the
 * working text, the bytes as loaded or last saved, and the template line that FieldGrid uses for
 * the open columns. A save writes only when the grid's text differs from the saved bytes, and
 * closing clears the working text and empties the grid. "&Load" saves the index first, then the
 * main window's day, reads the day number from the caret line, and loads that day. Keys go to
 * FieldGrid first, so Esc is seen only when FieldGrid leaves it.
 */
#include "menu/tools/MenuIndex.h"

#include "menu/core/DayStore.h"
#include "menu/core/Navigation.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {

namespace {

constexpr int kFirstCaret = 247;  // before column 2 of line 4

FieldGridRules indexRules() {
    FieldGridRules r;
    r.lineWidth = kIndexLine;
    return r;  // the main grid's mask rule, free lines and Tab reach
}

}  // namespace

int indexLineDay(const std::string& line) {
    const long day = roundHalfEven(readNumber(field(line, 2, 4)));
    return day >= 1 && day <= 999 ? int(day) : 0;
}

MenuIndex::MenuIndex(MenuState& st, MenuHost& host, IndexState& index, IndexWindow& window)
    : st_(st), host_(host), index_(index), window_(window),
      keys_(window.indexGrid(), index.IndexText, index.IndexTemplate, indexRules()) {}

// While the index is closed this is always false, so a save does nothing.
bool MenuIndex::changed() const { return index_.open && window_.indexGrid().text() != index_.IndexSaved; }

void MenuIndex::LoadI() {
    index_.IndexPath = st_.Setup.slot(6) + "\\MIndex." + st_.MenuFac;
    auto head = loadGridText(index_.IndexPath, kIndexLines, kIndexLine);
    if (!head) {
        host_.dialogs().ok(shownText(index_.IndexPath) + "  Menu Index File NOT FOUND.");
        window_.hideIndex();
        host_.focusGrid();
        return;
    }
    FixedEditModel& grid = window_.indexGrid();
    grid.setText(head->bytes);
    index_.IndexText = grid.text();
    index_.IndexSaved = std::move(head->bytes);
    index_.open = true;
    const std::string& bytes = index_.IndexSaved;
    // The template starts at (105 - 1) × 82 = 8528; an index shorter than that keeps no template.
    const std::size_t at = std::size_t(kIndexTemplateLine - 1) * kIndexLine;
    index_.IndexTemplate = at < bytes.size() ? bytes.substr(at, kIndexLine) : std::string();
    window_.focusIndexGrid();
    grid.setSelStart(kFirstCaret);
}

bool MenuIndex::saveIndex() {
    if (!changed()) return true;
    return saveGridText(index_.IndexPath, window_.indexGrid(), index_.IndexText, index_.IndexSaved, host_.dialogs(), kIndexLines, kIndexLine);
}

void MenuIndex::close() {
    window_.hideIndex();
    index_.IndexText.clear();
    index_.open = false;
    window_.indexGrid().setText({});
}

bool MenuIndex::Command1_Click() {
    if (!saveIndex()) return false;
    close();
    host_.focusGrid();
    return true;
}

void MenuIndex::loadDayOfLine() {
    // The caret is read before the saves and the close, which empties the grid.
    const int c = window_.indexGrid().SelStart();
    if (!saveIndex()) return;
    index_.IndexText = window_.indexGrid().text();
    // The main window's unsaved edits are kept before another day replaces
    // them; when they cannot be saved the main window stays on its day.
    if (!saveDay(st_, host_)) return;
    const std::size_t at = std::size_t(c / kIndexLine) * kIndexLine;
    const int day = at < index_.IndexText.size() ? indexLineDay(index_.IndexText.substr(at, kIndexLine)) : 0;
    // Day 0 leaves DayNo as it was, so the current day is stored and loaded again.
    if (day != 0) {
        st_.DayNo = day;
        st_.Boxes.Form1.Text1 = std::to_string(day);
        host_.boxesChanged();
    }
    storeBoxes(st_, host_);
    close();
    host_.focusGrid();
    loadDay(st_, host_);
}

void MenuIndex::KeyDown(int& KeyCode, int Shift) {
    keys_.keyDownStarts();
    // No change flag here: a close writes what differs from the file.
    if (keys_.maskedKeyDown(KeyCode, Shift, st_, host_) != FieldGrid::Taken::No) return;
    if (KeyCode == vbKeyEscape) {
        Command1_Click();
        KeyCode = 0;
    }
}

void MenuIndex::KeyPress(int& KeyAscii) {
    // Only printable ASCII is typed. InsMode 1 inserts, and any other value overtypes.
    if (KeyAscii == vbKeyBack) keys_.backspace();
    else if (KeyAscii >= 32 && KeyAscii <= 126) keys_.type(static_cast<char>(KeyAscii), st_.InsMode == 1);
    // Every key is swallowed, so the grid itself never changes its text.
    KeyAscii = 0;
}

}  // namespace ltc::menu
