#pragma once
// The printers a program can choose from, and the surface of the chosen one.
//
// Without STATION_PRINT_TO: the system's (CUPS) printers by device name in the
// system's order, followed by the virtual printer "PDF", which writes into
// ${XDG_DOCUMENTS_DIR:-$HOME/Documents}/ltc-station-prints.
// With STATION_PRINT_TO set to a folder: only the virtual printers named in
// STATION_PRINTERS (comma-separated, default "PDF"), all writing into that
// folder. A virtual printer whose name ends in "!fail" refuses every job.
//
// The program's current printer starts as the system default; choosing
// another never changes the system default.
#include "platform/print/PrintSurface.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

class Printers {
public:
    // Reads the environment and the system's printer list now.
    static Printers fromEnvironment();
    // Virtual printers only, writing into folder (what STATION_PRINT_TO gives).
    static Printers virtualOnly(std::filesystem::path folder, std::vector<std::string> names);

    // Device names in the system's order.
    const std::vector<std::string>& names() const { return names_; }
    // The system's default printer and its position in names() (0 when it is
    // not listed; with virtual printers only, the first of them). Empty name
    // and position 0 when the list is empty.
    const std::string& systemDefault() const { return default_; }
    int systemDefaultIndex() const { return defaultIndex_; }

    // The program's printer.
    const std::string& current() const { return current_; }
    int currentIndex() const { return currentIndex_; }
    // Makes the listed printer current; false (and nothing changes) when no
    // printer of the list has exactly this name.
    bool setCurrent(std::string_view deviceName);
    bool setCurrentIndex(int index);

    bool isVirtual(std::string_view deviceName) const;

    // The surface that prints on the current printer (or on the named one);
    // nullptr when the list is empty or the name is not listed.
    std::unique_ptr<PrintSurface> surfaceForCurrent() const;
    std::unique_ptr<PrintSurface> surfaceFor(std::string_view deviceName) const;

private:
    std::vector<std::string> names_;
    std::vector<bool> virtual_;
    std::filesystem::path pdfFolder_;
    std::string default_;
    int defaultIndex_ = 0;
    std::string current_;
    int currentIndex_ = -1;
};

}  // namespace ltc
