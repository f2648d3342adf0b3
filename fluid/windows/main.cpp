// sipcalc: the current resident's fluid restriction worksheet and bedside sign.
#include <QApplication>

#include "fluid/windows/Form1.h"
#include "platform/gui/QtDialogs.h"
#include "platform/gui/print/Printers.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("sipcalc");
    ltc::QtDialogs dialogs(nullptr, "sipcalc");
    ltc::Printers printers = ltc::Printers::fromEnvironment();
    ltc::fluid::Form1 form(dialogs, printers);
    dialogs.setParent(&form);
    // Every way out of the start-up has told its reason in a box.
    if (!form.load()) return 0;
    return QApplication::exec();
}
