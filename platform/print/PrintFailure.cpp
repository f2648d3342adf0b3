#include "platform/print/PrintFailure.h"

#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/print/PrintSurface.h"

namespace ltc {

std::string printFailedMessage(std::string_view printerName) {
    return "Printing failed on " + shownText(printerName) + ".";
}

bool endDocOrReport(PrintSurface* surface, std::string_view printerName, Dialogs& dialogs) {
    if (!surface) {
        dialogs.ok(printFailedMessage(printerName));
        return false;
    }
    const Result r = surface->endDoc();
    if (r.ok) return true;
    // A printer that writes files says which folder refused them.
    if (r.error.ends_with(kCannotBeWritten))
        dialogs.ok("Printing failed on " + shownText(printerName) + ": " + shownText(r.error));
    else
        dialogs.ok(printFailedMessage(printerName));
    return false;
}

}  // namespace ltc
