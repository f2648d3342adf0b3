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
    if (r.error.ends_with(kCannotBeWritten)) {
        dialogs.ok("Printing failed on " + shownText(printerName) + ": " + shownText(r.error));
        return false;
    }
    const PrintSurface::Refusal refusal = surface->refusal();
    std::string text = printFailedMessage(printerName);
    if (!refusal.reason.empty()) text += "\n" + shownText(refusal.reason);
    if (!refusal.jobWaiting) {
        dialogs.ok(text);
        return false;
    }
    // The pages would come out whenever the printer is back, perhaps hours
    // later and long after they were needed: they stay only when asked to.
    if (!dialogs.yes(text + "\n" + kLeaveJobQueued)) {
        (void)surface->cancelWaitingJob();
        return false;
    }
    // A kitchen run or a week of menus is wanted whole when the printer
    // answers, not its first sheet alone: the sheets after it wait in the
    // queue with it.
    surface->leaveRunWaiting();
    return true;
}

}  // namespace ltc
