#pragma once
// The worksheet page and the bedside sign, drawn on a print surface from the
// worksheet as saved, so a print always matches the file.
#include <functional>
#include <string>

#include "fluid/FluidState.h"
#include "platform/core/Dialogs.h"
#include "platform/print/PrintSurface.h"

namespace ltc::fluid {

// The border's inset from the page's printable edge, in twips.
constexpr int kSignBorderInset = 75;

// Lines 1-76 of the saved worksheet in the window's face at 11 pt.
// perLine runs before each line (the window repaints while the page is built).
void drawWorksheetPage(PrintSurface& surface, const std::string& savedText,
                       const std::function<void()>& perLine = {});

// The sign: facility, allowance, resident, diet, the two columns of amounts
// (getHYD must have read them) and the notes of lines 54-75.
void drawSign(PrintSurface& surface, const FluidState& s, const std::string& savedText);

// What a print button needs of its window.
struct PrintHost {
    std::function<void(const std::string&)> setCaption;
    std::function<std::string()> caption;
    std::function<void()> processEvents;  // lets the window repaint
};

// The two buttons' runs: save, then print from the saved file. surface is the
// current printer's (nullptr when there is none); printerName names it in
// the failure message. Returns true when the program must end (the worksheet
// could not be saved or read back).
bool printWorksheet(FluidState& s, PrintSurface* surface, const std::string& printerName, Dialogs& dialogs,
                    const PrintHost& host);
bool printSignRun(FluidState& s, PrintSurface* surface, const std::string& printerName, Dialogs& dialogs,
                  const PrintHost& host);

std::string printFailedMessage(const std::string& printerName);  // "Printing failed on <printer>."

}  // namespace ltc::fluid
