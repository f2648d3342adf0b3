#pragma once
// The one message a print job that did not reach the printer gets, shared by
// the programs' printouts: "Printing failed on <printer>." (OK), with the
// printer's reason on a line of its own when it gave one.
#include <string>
#include <string_view>

namespace ltc {

class Dialogs;
class PrintSurface;

std::string printFailedMessage(std::string_view printerName);

// The question added to the message when the job waits in the queue of a
// printer that cannot be reached: Yes leaves it there, No cancels it.
inline constexpr const char* kLeaveJobQueued = "Leave the job in the queue to print when the printer answers?";

// Hands the open document of surface to the printer. A job the printer
// refused, or no printer at all (surface is nullptr), shows the message once
// and gives false, which stops the run; true when the job went out (or
// nothing was open). A printer that writes files and could not names the
// folder: "Printing failed on <printer>: <folder> cannot be written." A
// printer that said why adds its reason: "Printing failed on
// <printer>.\n<reason>". A job left waiting at a printer that cannot be
// reached asks kLeaveJobQueued after the reason (Yes/No): No cancels it and
// the run's jobs still queued, and stops the run; Yes leaves it there and
// gives true, and the rest of the run goes to the queue to wait with it,
// not asked about again.
bool endDocOrReport(PrintSurface* surface, std::string_view printerName, Dialogs& dialogs);

}  // namespace ltc
