#pragma once
// The key map of the main window's menu grid (RichTextBox1): typing through
// the field mask in overtype or insert mode, Backspace as a caret move, field
// delete, Tab and Shift+Tab between fields, Enter, Insert, Ctrl+arrows for
// the day and the set, F1 for the re-spread, and the red mark after Up, Down,
// Enter and a click. Plain logic on the editor model and the program state;
// what only the window can do goes through MenuHost.
//
// The typing, Backspace, Tab, field delete and insert rules are the grid
// pattern of FieldGrid on 226-character lines, MenuText and FieldMask; the
// day, set and re-spread keys are this grid's own.
#include <string>

#include "menu/core/FieldGrid.h"
#include "menu/core/MenuHost.h"

namespace ltc {
class FixedEditModel;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;

class GridEditor {
public:
    GridEditor(MenuState& state, MenuHost& host);

    // RichTextBox1's events. KeyCode = 0 / KeyAscii = 0 swallow the key;
    // Backspace leaves key-down as vbKeyLeft.
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseUp(int Button, int Shift);

private:
    MenuState& state_;
    MenuHost& host_;
    FieldGrid keys_;
};

}  // namespace ltc::menu
