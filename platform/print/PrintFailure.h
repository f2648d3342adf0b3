#pragma once
// The one message a print job that did not reach the printer gets, shared by
// the programs' printouts: "Printing failed on <printer>." (OK).
#include <string>
#include <string_view>

namespace ltc {

class Dialogs;
class PrintSurface;

std::string printFailedMessage(std::string_view printerName);

// Hands the open document of surface to the printer. A job the printer
// refused, or no printer at all (surface is nullptr), shows the message once
// and gives false; true when the job went out (or nothing was open). A
// printer that writes files and could not names the folder: "Printing failed
// on <printer>: <folder> cannot be written."
bool endDocOrReport(PrintSurface* surface, std::string_view printerName, Dialogs& dialogs);

}  // namespace ltc
