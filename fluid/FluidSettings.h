#pragma once
// getset / putset over HYDSet: the printer the worksheet program prints on.
// Record 1 of <slot 23>\setup\HYDSet.<FacCode> (records of 100 characters)
// holds the device name in columns 1-40; columns 41-100 are kept.
#include <string>
#include <vector>

#include "fluid/FluidState.h"
#include "platform/core/RecordFile.h"
#include "platform/core/Result.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::fluid {

constexpr int kHydSetRecordLength = 100;
// Only record 1 is used; its line end may be missing.
inline constexpr RecordShape kHydSetShape{kHydSetRecordLength, 1, false};

std::string hydSetPath(const FluidState& s);

// getset: the printer HYDSet names becomes current (CurPrn, PrnName), else
// the start-up default; without the file the current printer stays. Returns
// the text Combo1 shows: the current printer's device name.
std::string getset(FluidState& s, const std::vector<std::string>& printers);

// putset: comboText (what the box shows, typed text too) stored in HYDSet,
// created when missing, as a shared save of record 1 (a save under way on
// another station is waited for through dialogs). Failed: for the caller's
// box; Kept: a box has said why it was not stored.
SharedSaveOutcome putset(FluidState& s, const std::string& comboText, Dialogs& dialogs);

// Combo1 Click: the list entry at index becomes the current printer.
void chooseListedPrinter(FluidState& s, const std::vector<std::string>& printers, int index);

// Start-up: the default printer's index; it is also the current printer.
void notePrinters(FluidState& s, const std::vector<std::string>& printers, const std::string& defaultName);

}  // namespace ltc::fluid
