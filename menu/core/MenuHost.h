#pragma once
// What mealplot's logic asks of the window it runs in: the grid, the dialogs,
// showing what the logic wrote into the state, the printers, the clock and
// the start-up's window steps. The main window implements it; the tests use
// one scripted host. Only the grid and the dialogs have no default: a host
// that does not care about a call may leave it as it is.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/print/PrintSurface.h"

namespace ltc {
class Dialogs;
class FixedEditModel;
}  // namespace ltc

namespace ltc::menu {

struct ScreenLayout;

class MenuHost {
public:
    virtual ~MenuHost() = default;

    // ---- the grid and the questions ----
    // The menu grid (RichTextBox1): its text, caret, marks and screen rows.
    virtual FixedEditModel& grid() = 0;
    virtual Dialogs& dialogs() = 0;

    // ---- what the logic wrote ----
    // MenuState::Caption was written ("INSERT", progress texts, the day's name).
    virtual void captionChanged() {}
    // Boxes of MenuState::Boxes were written (after getset, a load, Text10,
    // the search boxes): every open window copies them into its controls.
    virtual void boxesChanged() {}
    // A day has loaded: the main window is shown with its grid enabled.
    virtual void showMainWindow() {}
    // The grid takes the keyboard focus.
    virtual void focusGrid() {}
    // Once per record of a long print: the windows repaint, and run no
    // handler (keys, clicks and a close wait until the print ends).
    virtual void repaintWhilePrinting() {}

    // ---- the start-up's window steps ----
    // True when another mealplot runs on this station: it has been asked to
    // come forward and this one must end without touching a file.
    virtual bool forwardToRunningInstance() { return false; }
    virtual void sizeWindow(int /*widthTwips*/, int /*heightTwips*/) {}
    // The date after the dietitian's signature (Form1.Text22) was set.
    virtual void setText22(const std::string& /*text*/) {}
    // The signature picture of Image1; an empty path shows none.
    virtual void showSignature(const std::string& /*picturePath*/) {}
    virtual void layOut(const ScreenLayout& /*layout*/) {}
    // The last step: the preview window opens over the main window, focused.
    virtual void openPreview() {}

    // ---- printers ----
    // The installed printers in the system's order and the default's position.
    virtual std::vector<std::string> printerNames() { return {}; }
    virtual int defaultPrinterIndex() { return 0; }
    // Combo1 lists these names.
    virtual void fillPrinterList(const std::vector<std::string>& /*names*/) {}
    // The surface that prints on the program's printer; nullptr when none.
    virtual std::unique_ptr<PrintSurface> surfaceForCurrent() { return nullptr; }

    // ---- the clock and the end ----
    virtual DateTime now() { return clockNow(); }
    // Ends the program (the event loop) with this code.
    virtual void quit(int /*code*/) {}
    // The exit path's first step: the tool windows save what they hold and
    // changed (an item list, the index). False when a save failed (already
    // reported): the program stays so nothing is lost.
    virtual bool saveToolWindows() { return true; }
};

}  // namespace ltc::menu
