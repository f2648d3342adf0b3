#pragma once
// Moving the main window (and every later window) from one menu day to
// another: an unsaved grid is saved first (savecpl), the boxes are stored
// (putset), read back (getset) and the day they name is loaded (loadfil).
// When the save fails the move stops and the boxes go back to the day the
// grid shows; when the load fails the loader has put them back already. The
// windows read their controls into MenuState::Boxes and call one of these.
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"

namespace ltc::menu {

// ---- the steps, as every window runs them ----
// savecpl: false when a save failed (already reported).
bool saveDay(MenuState& st, MenuHost& host);
// putset: a settings file that cannot be written is reported; the boxes stay.
void storeBoxes(MenuState& st, MenuHost& host);
// getset, then the windows show the boxes.
void readBoxes(MenuState& st, MenuHost& host);
// loadfil, then the windows show the boxes and the caption; false only when
// the set has no template (at start-up the program ends).
bool loadDay(MenuState& st, MenuHost& host);
// The grid's edits could not be saved: the boxes go back to the day the grid
// shows, so nothing replaces the unsaved text and the boxes name what is seen.
void backToGridDay(MenuState& st, MenuHost& host);

// ---- the moves ----
// Enter in the day box (Text1) or the set box (Text2).
void dayOrSetEntered(MenuState& st, MenuHost& host);
// The day spinner (UpDown1) or the set spinner (UpDown2) released on value.
void spinnerReleased(MenuState& st, MenuHost& host, bool daySpinner, int value);
// Enter in "Fac #" (Text7): the day of another menu facility.
void facilityEntered(MenuState& st, MenuHost& host);
// "&FF" (Check3) released with the box's new value.
void fingerFoodsToggled(MenuState& st, MenuHost& host, int value);
// Enter in the first or last line to re-spread (Text15, Text16): stored and
// read back, the grid stays.
void respreadLinesEntered(MenuState& st, MenuHost& host);

// Ctrl+arrows in the grid: the day (or set) next to the grid's own by step.
enum class GridStep {
    Moved,     // saved, stored and the neighbour loaded
    AtBound,   // saved; day 1 / 998, set 1 / 9 go no further
    NotSaved,  // the save failed: the grid stays on its day
};
GridStep gridDayStepped(MenuState& st, MenuHost& host, int step);
GridStep gridSetStepped(MenuState& st, MenuHost& host, int step);

// "&x", the red button and the close box: every box stored, what changed
// saved, then the program ends (host.quit). False when a save failed: the
// window stays so nothing is lost.
bool exitPath(MenuState& st, MenuHost& host);

}  // namespace ltc::menu
