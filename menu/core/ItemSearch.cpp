/*
 * Runs the main window's item search and the key handling of its search box. A search click needs
 * set 1, then takes the grid line under the caret, turns its category into a list path and opens
 * that list. The click then either clears the search boxes, when SrchReset asks for it, or scans
 * records from SrchNext up to 810 for the upper-cased needle. On a hit, its number and name go to
 * Text9 and MenuState::ItemNo, and SrchNext moves past it, so repeated clicks walk through the
 * matches. Keys in Text8 clear SrchReset and route Enter, Esc and unshifted F1.
 */
#include "menu/core/ItemSearch.h"

#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/ItemList.h"
#include "menu/core/MenuState.h"
#include "menu/core/Respread.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/StationPath.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {

namespace {

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

// Example: "  soup  x" upper-cases to "  SOUP  X". The search from index 1 finds the blanks at
// 6-7, so the needle is "  SOUP". "pea" has no double blank and stays "PEA".
std::string searchNeedle(std::string_view text8) {
    // A double blank anywhere after the first character ends what was typed,
    // even when the text itself begins with blanks.
    std::string needle = upperAscii(text8);
    const std::size_t at = needle.find("  ", 1);
    if (at != std::string::npos) needle.resize(at);
    return needle;
}

ItemSearch::ItemSearch(MenuState& state, MenuHost& host)
    : state_(state), grid_(host.grid()), host_(host) {}

void ItemSearch::Command4_Click() {
    Dialogs& dlg = host_.dialogs();
    if (state_.GridSet != "1") {
        dlg.ok(kSearchWrongSet);
        return;
    }
    state_.MenuText = grid_.text();
    // The caret's character offset divided by the line length gives the 0-based line, and the + 1
    // makes it 1-based for menuRecord.
    const int line1 = grid_.SelStart() / kMenuLineLength + 1;
    const std::string line = menuRecord(state_.MenuText, line1);
    // Index 5 is column 6. A blank there means the line names no category, and the click does
    // nothing.
    if (line[5] == ' ') return;
    const std::string category = lineCategory(line);
    const bool ff = gridFFFlag(state_) == 1;
    state_.MlFile = itemListPath(state_.Setup.slot(6), category, ff);
    // A category that is no plain name names no list; the message still
    // shows what the line asked for.
    std::string damaged;
    std::optional<ItemList> list = ItemList::open(state_.MlFile, &damaged);
    if (!list && !damaged.empty()) {
        dlg.ok(damaged);
        return;
    }
    // A missing list is reported by the path it was sought under.
    if (!list) {
        std::string shown = state_.MlFile;
        if (shown.empty()) shown = state_.Setup.slot(6) + "\\" + category + (ff ? ".FF" : ".ML");
        dlg.ok(shownText(shown) + kListNotFoundSuffix);
        return;
    }
    auto& boxes = state_.Boxes.Form1;
    // A pending reset takes the whole click: both boxes clear and SrchNext goes to 1, which the
    // scan reads as 7. No search runs until the next click.
    if (state_.SrchReset == 1) {
        state_.SrchReset = 0;
        boxes.Text8.clear();
        boxes.Text9.clear();
        SrchNext = 1;
        host_.boxesChanged();
        return;
    }
    const std::string needle = searchNeedle(boxes.Text8);
    // Example: SrchNext 1 or 811 starts at record 7, and 42 starts at 42.
    int r = (SrchNext < kFirstListItem || SrchNext > kLastListItem) ? kFirstListItem : SrchNext;
    for (; r <= kLastListItem; ++r) {
        const std::string rec = list->record(r);
        // SrchNext is advanced before the test, so a hit at r resumes at r + 1. A scan that finds
        // nothing leaves 811, which restarts at 7 next time.
        SrchNext = r + 1;
        // The needle is sought anywhere in the whole record, not only in the name.
        if (upperAscii(rec).find(needle) != std::string::npos) {
            // Example: a hit at record 42 shows "42  " followed by its 25-column name.
            boxes.Text9 = std::to_string(r) + "  " + ItemRec{rec}.name();
            state_.ItemNo = r;
            host_.boxesChanged();
            return;
        }
    }
}

bool ItemSearch::Text8SelectsOne(int KeyCode) {
    return KeyCode != vbKeyLeft && KeyCode != vbKeyRight && KeyCode != vbKeyBack;
}

// SrchReset is cleared on every key, so a search after typing runs instead of clearing.
void ItemSearch::Text8KeyDown(int& KeyCode, int Shift) {
    state_.SrchReset = 0;
    if (KeyCode == vbKeyReturn) {
        KeyCode = 0;
        Command4_Click();
    } else if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        host_.focusGrid();
        Mupd(state_, host_);
    } else if (KeyCode == vbKeyF1 && Shift == 0) {
        KeyCode = 0;
        Respread(state_, host_);
    }
}

}  // namespace ltc::menu
