// carebook, the resident record program: the main window runs the start-up
// and the program ends when the start-up stops or an exit ends it.
#include <QApplication>

#include "platform/gui/QtDialogs.h"
#include "record/windows/form1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("carebook");
    ltc::QtDialogs dialogs(nullptr, "carebook");
    ltc::record::form1 form(dialogs);
    dialogs.setParent(&form);
    switch (form.startUp()) {
    case ltc::record::StartUpOutcome::DuplicateInstance: return 0;
    case ltc::record::StartUpOutcome::Ended: return 0;
    case ltc::record::StartUpOutcome::Running: break;
    }
    return app.exec();
}
