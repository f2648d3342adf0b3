#pragma once
// The key map of the main window's menu grid (RichTextBox1): typing through
// the field mask in overtype or insert mode, Backspace as a caret move, field
// delete, Tab and Shift+Tab between fields, Enter, Insert, Ctrl+arrows for
// the day and the set, F1 for the re-spread, and the red mark after Up, Down,
// Enter and a click. Plain logic on the editor model and the program state;
// what only the window can do goes through GridHost.
//
// Every edit goes into the model and into MenuText alike, so the two stay
// identical, and no key ever changes the length of the text.
#include <string>

#include "menu/core/Mupd.h"

namespace ltc {
class FixedEditModel;
class Dialogs;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;

// What the grid's handlers need from the main window.
class GridHost {
public:
    virtual ~GridHost() = default;
    virtual Dialogs& dialogs() = 0;
    // state.Caption was rewritten ("INSERT", progress texts): show it.
    virtual void showCaption() = 0;
    // Boxes of state.Boxes.Form1 were rewritten by the logic (Text8, Text9
    // emptied, Text10; Text1, Text2 for a day or set move): copy them into
    // the controls.
    virtual void showBoxes() = 0;
    virtual void focusGrid() = 0;
    // The day store and the settings, as the window runs them: savecpl saves
    // the grid when Dirty is 1 and answers false only when a save failed
    // (already reported); loadfil loads the day the stored boxes name.
    virtual bool savecpl() = 0;
    virtual void putset() = 0;
    virtual void loadfil() = 0;
    // The red mark of the caret line and the screen-row keeping.
    virtual void Mupd() = 0;
    virtual void rfline() = 0;
};

// The host the main window normally uses: the day store, the settings file
// and the red mark of menu/core, with the window's hooks for what it shows.
class StandardGridHost : public GridHost {
public:
    StandardGridHost(MenuState& state, FixedEditModel& grid, Dialogs& dialogs, MainWindowHooks hooks);
    Dialogs& dialogs() override { return dialogs_; }
    void showCaption() override;
    void showBoxes() override;
    void focusGrid() override;
    bool savecpl() override;
    void putset() override;
    void loadfil() override;
    void Mupd() override;
    void rfline() override;

private:
    MenuState& state_;
    FixedEditModel& grid_;
    Dialogs& dialogs_;
    MainWindowHooks hooks_;
};

class GridEditor {
public:
    GridEditor(MenuState& state, FixedEditModel& grid, GridHost& host);

    // RichTextBox1's events. KeyCode = 0 / KeyAscii = 0 swallow the key;
    // Backspace leaves key-down as vbKeyLeft.
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseUp(int Button, int Shift);

private:
    void fieldJumpRight();
    void fieldJumpLeft();
    void fieldDelete();
    void toggleInsert();
    // Moves to the grid's day + step (or set + step); false at the bound.
    bool dayMove(int step);
    bool setMove(int step);
    // Replaces bytes of the grid at offset, in the model and in MenuText.
    void replaceAt(int offset, const std::string& bytes);

    MenuState& state_;
    FixedEditModel& grid_;
    GridHost& host_;
    int backspaceFrom_ = -1;  // caret when Backspace went down
};

}  // namespace ltc::menu
