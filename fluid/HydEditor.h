#pragma once
// The worksheet editor's keys over the fixed-form editor's model. The form
// never changes its shape: typing overwrites the next field character, never
// inserts; lines 1-4 (the title block) are free, below them template line 70
// says which columns are fields.
#include "fluid/FluidState.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::fluid {

enum class HydKey { Handled, SaveAndEnd };

// Character numbered p (1-based) of the text can take a typed character.
bool hydEditable(const FluidState& s, int p);

// Key-down: Backspace is handed on as Left; Tab and Shift+Tab jump between
// field separators; Enter goes to column 2 of the next line; Delete does
// nothing; Esc asks the caller to save and end.
HydKey hydKeyDown(FixedEditModel& m, const FluidState& s, int& KeyCode, int Shift);

// Key-press: a typed character lands on the next editable place right of the
// caret, Backspace (8) moves to the nearest place further left; everything
// else is swallowed. KeyAscii is always 0 afterwards.
void hydKeyPress(FixedEditModel& m, FluidState& s, int& KeyAscii);

// Caret and view after loading: line 61 first, so the lower part of the form
// scrolls into view, then line 49 column 12, before the breakfast amount.
void placeCaretAfterLoad(FixedEditModel& m, int lineLen);

}  // namespace ltc::fluid
