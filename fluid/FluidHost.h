#pragma once
// What sipcalc's logic needs of its window: the worksheet editor's text and
// caret, the caption, showing and focusing the editor, the message boxes, the
// current printer and the clock. Form1 is the one implementation that shows
// anything; the tests script another.
#include <memory>
#include <string>

#include "fluid/Worksheet.h"
#include "platform/core/Clock.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/print/PrintSurface.h"

namespace ltc::fluid {

class FluidHost {
public:
    virtual ~FluidHost() = default;

    // The worksheet editor: its text, caret and view.
    virtual FixedEditModel& editor() = 0;
    // Sizes the editor and the window for the screen mode (rows 0 keeps the
    // laid-out size); the model's visible rows come with it.
    virtual void layoutEditor(const EditorLayout& layout) = 0;
    // Shows the window with the editor enabled and holding the focus.
    virtual void focusEditor() = 0;

    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;

    virtual Dialogs& dialogs() = 0;

    // A surface on the current printer; nullptr when there is none.
    virtual std::unique_ptr<PrintSurface> printerSurface() = 0;
    // The current printer's device name, as the failure message names it.
    virtual std::string printerName() const = 0;
    // Lets the window repaint while a page is being built.
    virtual void repaintWhilePrinting() = 0;

    virtual DateTime now() const = 0;
};

}  // namespace ltc::fluid
