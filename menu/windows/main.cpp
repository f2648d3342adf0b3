// mealplot, the menu planning program: the main window runs the start-up and
// the program ends when the start-up stops or the window's exit path ends it.
#include <QApplication>

#include "menu/windows/Form1.h"
#include "menu/core/MenuState.h"
#include "platform/gui/QtDialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("mealplot");
    ltc::menu::MenuState state;
    ltc::QtDialogs dialogs;
    ltc::menu::Form1 form(state, dialogs, ltc::menu::Form1::PaintFirst{});
    dialogs.setParent(&form);
    // A second copy ends quietly; a start-up stopped by a missing file ends
    // after its message.
    if (!form.startUp())
        return form.startUpOutcome() == ltc::menu::StartUpOutcome::DuplicateInstance ? 0 : 1;
    form.show();
    return app.exec();
}
