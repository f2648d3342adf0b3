#pragma once
// Which printer a program's settings file brings back. The settings keep the
// device name in a 40-character field, so an installed printer matches when its
// name, padded or cut to 40, equals the stored field exactly; when several do,
// the later one in the system's list wins. No match falls back to the printer
// that was the default when the program started.
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

constexpr std::size_t kPrinterFieldWidth = 40;

// The device name as the settings file stores it: padded with blanks or cut to 40.
std::string printerField(std::string_view deviceName);

// Index of the start-up default in the list: the last entry equal to
// defaultName, 0 when none is (also for an empty list).
int defaultPrinterIndex(const std::vector<std::string>& printers, std::string_view defaultName);

struct PrinterPick {
    int index = -1;        // -1: the list is empty
    bool matched = false;  // the stored field named an installed printer
};

// The printer the stored field names (last match wins), else defaultIndex
// (kept inside the list).
PrinterPick choosePrinter(const std::vector<std::string>& printers, std::string_view storedField,
                          int defaultIndex);

}  // namespace ltc
