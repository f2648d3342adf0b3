#pragma once
// The menu index (Form4's logic): a hand-kept list of a menu facility's days,
// one entry a line with the day in columns 2-5, edited in a grid of
// 82-character lines whose line 105 is the template of the open columns, and
// "&Load", which takes the main window to the day of the caret line. The file
// is written back only when its text was changed.
#include <string>

#include "menu/core/FieldGrid.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"

namespace ltc {
class FixedEditModel;
}  // namespace ltc

namespace ltc::menu {

inline constexpr int kIndexLine = 82;           // 80 characters and CR LF
inline constexpr int kIndexTemplateLine = 105;
// The lines of an index the grid holds: an entry for every menu day of the
// cycle and its headings, with room to spare.
inline constexpr int kIndexLines = 2000;

struct IndexState {
    std::string IndexPath;      // the index last loaded
    std::string IndexText;      // working copy of the grid's text; empty while closed
    std::string IndexTemplate;  // line 105 as loaded; empty for a shorter index
    std::string IndexSaved;     // the file's bytes as loaded or last saved
    bool open = false;          // the grid holds the index
};

// What the index logic asks of Form4.
class IndexWindow {
public:
    virtual ~IndexWindow() = default;
    virtual FixedEditModel& indexGrid() = 0;
    virtual void hideIndex() {}
    virtual void focusIndexGrid() {}
};

// The day an index line names in its columns 2-5 (blanks ignored, rounded
// half to even); 0 when that is not a day 1-999.
int indexLineDay(const std::string& line);

class MenuIndex {
public:
    MenuIndex(MenuState& st, MenuHost& host, IndexState& index, IndexWindow& window);

    // The index of MenuFac into the grid; a missing one is reported and the
    // window hidden again.
    void LoadI();
    // Writes the grid's text to IndexPath when it differs from the index as
    // loaded; false when that failed (reported).
    bool saveIndex();
    // Save and close ("&x", the red button, Esc, the close box); false when
    // the save failed and the window stays.
    bool Command1_Click();
    // "&Load": the index saved, the main window's day saved, then the day of
    // the caret line (or the current day again) loaded.
    void loadDayOfLine();

    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);

    bool changed() const;

private:
    void close();

    MenuState& st_;
    MenuHost& host_;
    IndexState& index_;
    IndexWindow& window_;
    FieldGrid keys_;
};

}  // namespace ltc::menu
