/*
 * Turns the main day grid's key and mouse events into caret moves and edits through a FieldGrid
 * kept over the state's MenuText and FieldMask with default rules (226-character lines, masked,
 * four free lines). KeyDown routes Ctrl steps between days and sets, the shared and masked keys,
 * and F1. KeyPress types or backspaces. KeyUp and MouseUp call Mupd once the caret may have moved.
 */
#include "menu/core/GridEditor.h"

#include "menu/core/DayStore.h"
#include "menu/core/MenuState.h"
#include "menu/core/Mupd.h"
#include "menu/core/Navigation.h"
#include "menu/core/Respread.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"

namespace ltc::menu {

GridEditor::GridEditor(MenuState& state, MenuHost& host)
    : state_(state), host_(host), keys_(host.grid(), state.MenuText, state.FieldMask, FieldGridRules{}) {}

void GridEditor::KeyDown(int& KeyCode, int Shift) {
    keys_.keyDownStarts();
    // Moving up or down a line sets SrchReset and clears the Text8 and Text9 boxes.
    if (KeyCode == vbKeyUp || KeyCode == vbKeyDown) {
        state_.SrchReset = 1;
        state_.Boxes.Form1.Text8.clear();
        state_.Boxes.Form1.Text9.clear();
        host_.boxesChanged();
    }
    // Delete with any modifier is swallowed, so only a plain Delete reaches the field delete
    // below.
    if (KeyCode == vbKeyDelete && Shift != 0) {
        KeyCode = 0;
        return;
    }
    if (Shift == vbCtrlMask) {
        int step = 0;
        bool isDay = false;
        if (KeyCode == vbKeyLeft) step = -1, isDay = true;
        else if (KeyCode == vbKeyRight) step = 1, isDay = true;
        else if (KeyCode == vbKeyUp) step = -1;
        else if (KeyCode == vbKeyDown) step = 1;
        if (step != 0) {
            // A day that could not be saved is kept rather than lost; at a
            // bound the widget moves by words.
            const GridStep r = isDay ? gridDayStepped(state_, host_, step) : gridSetStepped(state_, host_, step);
            if (r != GridStep::AtBound) KeyCode = 0;
            return;
        }
    }
    // Ctrl with an arrow has already returned above, so these keys arrive here only without Ctrl
    // or with other modifiers.
    switch (keys_.maskedKeyDown(KeyCode, Shift, state_, host_)) {
    case FieldGrid::Taken::No: break;
    case FieldGrid::Taken::Yes: return;
    case FieldGrid::Taken::NextLine: Mupd(state_, host_); return;
    case FieldGrid::Taken::Edited: state_.Dirty = 1; return;
    }
    if (KeyCode == vbKeyF1 && Shift == 0) {
        KeyCode = 0;
        Respread(state_, host_);
        return;
    }
}

void GridEditor::KeyPress(int& KeyAscii) {
    const bool back = KeyAscii == vbKeyBack;
    if (!back && (KeyAscii < 32 || KeyAscii > 126)) {
        KeyAscii = 0;
        return;
    }
    // Dirty is set even when no open position is found and nothing changes.
    state_.Dirty = 1;
    if (back) keys_.backspace();
    else keys_.type(static_cast<char>(KeyAscii), state_.InsMode == 1);
    KeyAscii = 0;
}

void GridEditor::KeyUp(int KeyCode, int /*Shift*/) {
    if (KeyCode == vbKeyUp || KeyCode == vbKeyDown || KeyCode == vbKeyReturn) Mupd(state_, host_);
}

void GridEditor::MouseUp(int /*Button*/, int /*Shift*/) { Mupd(state_, host_); }

}  // namespace ltc::menu
