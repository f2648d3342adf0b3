#pragma once
// Smart files (Form6's logic): the keyword lists <slot 6>\smart1 ... smart5
// with which the text menu upload decides what each uploaded line is. Lines
// of 48 characters (46 and CR LF); lines 4-524 are keyword entries in the
// order the upload tries them, line 525 the template of an empty entry whose
// blanks mark the grid's open columns. The editor is the fixed-field grid
// with whole-line insert and delete, which keep the file's length.
//
// A smart file is written back only when its text changed, so a station that
// only looked at it never overwrites another station's edits.
#include <string>

#include "menu/core/FieldGrid.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"

namespace ltc {
class FixedEditModel;
}  // namespace ltc

namespace ltc::menu {

inline constexpr int kSmartLine = 48;  // 46 characters and CR LF
inline constexpr int kSmartTemplateLine = 525;
inline constexpr int kSmartFirstEntry = 4;
inline constexpr const char* kSmartCaption = "Smart File";
inline constexpr const char* kSmartNotFoundSuffix = " Smart File NOT FOUND.";

struct SmartState {
    std::string SmartPath;      // the smart file the grid holds; empty before the first load
    std::string SmartText;      // working copy of the grid's text; the upload reads its keywords
    std::string SmartTemplate;  // line 525 as loaded; empty for a shorter file
    std::string SmartSaved;     // the file's bytes as loaded or last saved
    bool open = false;          // the grid holds a smart file
    // An upload is under way: a close leaves it the keywords as they stand.
    bool runUnderWay = false;
};

// What the smart file logic asks of Form6.
class SmartWindow {
public:
    virtual ~SmartWindow() = default;
    virtual FixedEditModel& smartGrid() = 0;
    virtual void setSmartCaption(const std::string& /*caption*/) {}
    virtual void hideSmart() {}
    virtual void focusSmartGrid() {}
};

// <slot 6>\smart<n>.
std::string smartFilePath(const MenuState& st, int n);
// The smart file number of the upload window's box: 1-5, else 1.
int smartNumber(const std::string& text9);

class SmartEditor {
public:
    SmartEditor(MenuState& st, MenuHost& host, SmartState& smart, SmartWindow& window);

    // The smart file Form5.Text9 names (a number outside 1-5 gives 1 and
    // the box shows "1") into the grid and SmartText. A changed text the
    // grid holds is saved to its own file first; when that save fails
    // nothing is loaded. A missing file is reported and everything stays as
    // it was. True when the file loaded.
    bool LoadSm();
    // Writes the grid's text to SmartPath when it differs from the file as
    // loaded; false when that failed (reported).
    bool saveSmart();
    // Save and close (the red button, "&x", the close box): false when the
    // save failed and the window stays.
    bool Command1_Click();

    // "&Insert" (and Ctrl+I, Ctrl+Insert): an empty entry at the caret line,
    // the lines below it down to 523 one lower, 524 dropped, 525 kept.
    void Command2_Click();
    // "&Delete" (and Ctrl+D, Ctrl+Delete): the caret line removed, the lines
    // below it up to 525 one higher, the template again on 525.
    void Command3_Click();

    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);

    bool changed() const;

private:
    // The grid takes the text, the caret goes ten lines lower (so the grid
    // scrolls) and then to caret.
    void showText(int caret);
    // The template line; 46 blanks for a file too short to have one.
    std::string emptyEntry() const;

    MenuState& st_;
    MenuHost& host_;
    SmartState& smart_;
    SmartWindow& window_;
    FieldGrid keys_;
};

}  // namespace ltc::menu
