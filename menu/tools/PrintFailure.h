#pragma once
// The one message a printout shows when a job of it fails.
#include <string>

namespace ltc::menu {

// "Printing failed on <printer>."
inline std::string printFailedMessage(const std::string& printerName) {
    return "Printing failed on " + printerName + ".";
}

}  // namespace ltc::menu
