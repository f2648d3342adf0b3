#pragma once
// The record editor's key map: the key-down handler is carebook's command
// dispatcher (caret moves onto caret stops, Enter on the entry lines, the
// F-keys, Ctrl and Alt commands), the character handler types in overtype
// onto caret stops only, and the key-up handler tidies the caret after the
// keys the editor moved itself. No key changes the length of the text or
// its line ends.
#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

inline constexpr const char* kDietMessage = " Use Admission Program to Enter Diets (F3 from Roster). ";

enum class KeyOutcome {
    Done,
    End,  // Esc or Alt+X: the record is to be saved and the program ended
    Quit, // a launch's save was answered "quit without saving", or the station
          // setup after vunt names no record: the program ends without a save
};

// KeyCode 0 swallows the key; Shift is set to 0 where a row consumes both.
// The completion test calls it with SimKey and SimShift.
KeyOutcome KeyDown(RecordState& s, RecordHost& host, int& KeyCode, int& Shift);
// Always swallows the character (KeyAscii 0).
void KeyPress(RecordState& s, RecordHost& host, int& KeyAscii);
void KeyUp(RecordState& s, RecordHost& host, int KeyCode, int Shift);
// Enter on the diet line: diets are entered by the admission program.
void DietMsg(RecordHost& host);

}  // namespace ltc::record
