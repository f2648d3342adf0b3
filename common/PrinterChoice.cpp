/*
 * Pads or cuts device names to the settings file's fixed-width field, and chooses a printer by
 * comparing each installed name's field with the stored one, else a clamped default index.
 */
#include "common/PrinterChoice.h"

namespace ltc {

std::string printerField(std::string_view deviceName) {
    std::string out(deviceName.substr(0, kPrinterFieldWidth));
    out.resize(kPrinterFieldWidth, ' ');
    return out;
}

int defaultPrinterIndex(const std::vector<std::string>& printers, std::string_view defaultName) {
    int index = 0;
    // Later matches overwrite earlier ones, so the last equal entry wins.
    for (std::size_t i = 0; i < printers.size(); ++i)
        if (printers[i] == defaultName) index = static_cast<int>(i);
    return index;
}

PrinterPick choosePrinter(const std::vector<std::string>& printers, std::string_view storedField,
                          int defaultIndex) {
    PrinterPick pick;
    // An empty list keeps index -1 and matched false.
    if (printers.empty()) return pick;
    for (std::size_t i = 0; i < printers.size(); ++i) {
        if (printerField(printers[i]) == storedField) {
            pick.index = static_cast<int>(i);
            pick.matched = true;
        }
    }
    if (!pick.matched) {
        const int last = static_cast<int>(printers.size()) - 1;
        // Clamped into the list: with three printers, 5 gives 2 and -1 gives 0.
        pick.index = defaultIndex < 0 ? 0 : (defaultIndex > last ? last : defaultIndex);
    }
    return pick;
}

}  // namespace ltc
