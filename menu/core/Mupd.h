#pragma once
// The red mark on the grid's caret line and the caret's screen row: Mupd and
// rfline over the grid's editor model.
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::menu {

// ScrollOfs from the caret line and the first visible line: how far below the
// caret a caller puts the caret for a moment after replacing the whole text,
// so the caret line comes back on its screen row (row 9 when it stood in the
// last three rows or below the window).
void rfline(MenuState& st, const FixedEditModel& grid);

// Moves the red, underlined mark to the caret line, writes the line number
// into Form1.Text10, keeps the caret's screen row and focuses the grid.
void Mupd(MenuState& st, MenuHost& host);

}  // namespace ltc::menu
