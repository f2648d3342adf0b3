#pragma once
// The worksheet page and the bedside sign, drawn on a print surface from the
// worksheet as saved, so a print always matches the file.
#include <functional>
#include <string>

#include "fluid/FluidState.h"
#include "platform/print/PrintSurface.h"

namespace ltc::fluid {

class FluidHost;

// The border's inset from the page's printable edge, in twips.
constexpr int kSignBorderInset = 75;

// Lines 1-76 of the saved worksheet in the window's face at 11 pt.
// perLine runs before each line (the window repaints while the page is built).
void drawWorksheetPage(PrintSurface& surface, const std::string& savedText,
                       const std::function<void()>& perLine = {});

// The sign: facility, allowance, resident, diet, the two columns of amounts
// (getHYD must have read them) and the notes of lines 54-75, each text kept
// inside the border (the dietary column's left of the rule between the
// columns), drawn smaller, and cut at the edge, where it would pass it.
void drawSign(PrintSurface& surface, const FluidState& s, const std::string& savedText);

// The two buttons' runs: save, then print from the saved file on the host's
// current printer, the caption saying so meanwhile. Returns true when the
// program must end (the worksheet could not be saved or read back).
bool printWorksheet(FluidState& s, FluidHost& host);
bool printSignRun(FluidState& s, FluidHost& host);

}  // namespace ltc::fluid
