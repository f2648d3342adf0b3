#pragma once
// The fixed-field grid pattern that every grid of mealplot follows: a text of
// fixed-width lines in an editor model, a working copy of it that the keys
// read, typing that lands on the next open printable position (passing over
// separators, rule lines and line ends), Backspace as a caret move to the
// previous one, Tab and Shift+Tab between fields, the field delete and the
// insert-mode shift. Each grid gives its own rules (line width, where the mask
// comes from, which lines are free of it, how far Tab looks, whether Delete
// and insert mode work) and keeps its own extra keys.
//
// Every edit goes into the model and the working copy alike, and no key ever
// changes the length of the text.
#include <optional>
#include <string>

#include "platform/core/RecordFile.h"

namespace ltc {
class Dialogs;
class FixedEditModel;
}  // namespace ltc

namespace ltc::menu {

struct MenuState;
class MenuHost;

struct FieldGridRules {
    int lineWidth = 226;     // characters of a line with its CR LF
    // With a mask, column k is open when the mask has a blank there (lines up
    // to freeLines are open wherever a printable character stands); without
    // one every printable position is open.
    bool masked = true;
    int freeLines = 4;
    int tabReach = 133;      // characters Tab looks ahead for a separator
    int backTabReach = 134;  // the farthest character Shift+Tab looks back at
};

class FieldGrid {
public:
    // The grid's model, its working copy and its mask (ignored when the rules
    // have none); all three outlive the grid.
    FieldGrid(FixedEditModel& grid, std::string& text, const std::string& mask, FieldGridRules rules);

    FixedEditModel& model() { return grid_; }
    const FieldGridRules& rules() const { return rules_; }

    // Key-down: forgets a Backspace that went down earlier.
    void keyDownStarts() { backspaceFrom_ = -1; }
    // Backspace went down: the caret it went down with counts for the move.
    void backspaceDown();

    // Key-press of a printable character (32-126) or Backspace: types over
    // (or, with insert on, shifts the rest of the field) at the next open
    // position and puts the caret after it; Backspace only moves the caret
    // back to just after the previous open position. False when no such
    // position lies in the key's direction: nothing changes.
    bool type(char key, bool insert);
    bool backspace();

    // Tab and Shift+Tab: to just after the next or previous separator within
    // reach; the caret stays when the separator stands right after it or none
    // is in reach.
    void tabRight();
    void tabLeft();
    // Delete inside a field: the rest of the field moves one place left and a
    // blank enters at its end. False when the caret stands at the start of a
    // line or of a field (nothing changes).
    bool fieldDelete();
    // Enter: the caret before column 2 of the next line.
    void toNextLineColumn2();

    // Key-down of the keys every grid shares: Backspace handed on as Left
    // (the key-press decides the caret), Tab and Shift+Tab swallowed. True
    // when the key was one of them.
    bool sharedKeyDown(int& KeyCode, int Shift);
    // The shared keys and those of the masked grids (main, index, smart
    // file): Insert (alone) toggles InsMode, Enter goes to column 2 of the
    // next line, Delete (alone) is the field delete; all swallowed.
    enum class Taken { No, Yes, NextLine, Edited };
    Taken maskedKeyDown(int& KeyCode, int Shift, MenuState& st, MenuHost& host);

    // Replaces bytes of the grid at offset, in the model and the working copy;
    // same-length replacements inside the text only.
    void replaceAt(int offset, const std::string& bytes);

private:
    bool open(int P) const;  // 1-based text position
    bool maskOpen(int col) const;
    int fieldEnd(int col) const;
    // The next open position from P in step's direction, 0 when none.
    int seek(int P, int step) const;

    FixedEditModel& grid_;
    std::string& text_;
    const std::string& mask_;
    FieldGridRules rules_;
    int backspaceFrom_ = -1;
};

// Insert (no Shift, Ctrl or Alt) in the main, index and smart file grids:
// toggles InsMode and writes "INSERT" or six blanks into characters 2-7 of
// the main window's caption.
void toggleInsMode(MenuState& st, MenuHost& host);

// A tool grid's file as the grid holds it (item lists, the index, smart
// files): its first `lines` lines of lineWidth characters and CR LF, and no
// more bytes than they take; more tells whether the file goes on after them.
// Nothing when it is missing or cannot be read.
std::optional<FileHead> loadGridText(const std::string& path, int lines, int lineWidth);

// The grid shows text, its caret, selection and first line kept.
void showText(FixedEditModel& grid, const std::string& text);

// The tool grids' save: the grid's text written to its file only when it
// differs from the file's bytes as loaded or last saved, so a station that
// only looked never overwrites another's save. The file's first `lines`
// lines are replaced as a shared file is saved (saveShared): the lines
// another station saved meanwhile stay where this grid did not change them,
// and the grid and its working copy then show them; what the file holds
// after those lines stays as it is. saved takes the text once written; a
// failed write shows "<path> could not be saved." (OK) and gives false, as
// does a save that was not made (its box has said why).
bool saveGridText(const std::string& path, FixedEditModel& grid, std::string& working, std::string& saved,
                  Dialogs& dialogs, int lines, int lineWidth);

// Characters 32-126; separators, rule characters and line ends are not.
inline bool printableChar(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 32 && u <= 126;
}

}  // namespace ltc::menu
