/*
 * Keeps the printer choice in FluidState in step with the printer list and with record 1 of the
 * HYDSet file. notePrinters sets the start-up default, getset replaces it with the printer the
 * file names when the file loads, chooseListedPrinter follows the list box, and putset stores the
 * box's text. HydSetRead holds the record as getset read it or putset stored it, and putset hands
 * it to the save as the record read before this station's change.
 */
#include "fluid/FluidSettings.h"

#include "common/PrinterChoice.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"

namespace ltc::fluid {

std::string hydSetPath(const FluidState& s) { return s.setup.slot(23) + "\\setup\\HYDSet." + s.FacCode(); }

namespace {
std::string currentName(const FluidState& s, const std::vector<std::string>& printers) {
    // Any index outside the list, CurPrn's -1 included, gives an empty name, so an empty list
    // leaves PrnName empty.
    if (s.CurPrn < 0 || s.CurPrn >= static_cast<int>(printers.size())) return {};
    return printers[static_cast<std::size_t>(s.CurPrn)];
}
}  // namespace

void notePrinters(FluidState& s, const std::vector<std::string>& printers, const std::string& defaultName) {
    s.DefPrn = defaultPrinterIndex(printers, defaultName);
    s.CurPrn = printers.empty() ? -1 : s.DefPrn;
    s.PrnName = currentName(s, printers);
}

std::string getset(FluidState& s, const std::vector<std::string>& printers) {
    const std::string path = hydSetPath(s);
    if (fileExists(path)) {
        if (const auto bytes = loadRecordText(path, kHydSetShape)) {
            s.HydSetRead = field(*bytes, 1, kHydSetRecordLength);
            // The stored name is only the key for choosePrinter; PrnName is then replaced by the
            // list's entry at the chosen index, or left empty.
            s.PrnName = field(*bytes, 1, static_cast<int>(kPrinterFieldWidth));
            const PrinterPick pick = choosePrinter(printers, s.PrnName, s.DefPrn);
            s.CurPrn = pick.index;
            s.PrnName = currentName(s, printers);
        }
    }
    return currentName(s, printers);
}

SharedSaveOutcome putset(FluidState& s, const std::string& comboText, Dialogs& dialogs) {
    // Typed text that names no listed printer is stored as it stands, and CurPrn is left
    // unchanged.
    s.PrnName = comboText;
    auto file = RecordWrites::open(hydSetPath(s), kHydSetShape, true);
    if (!file) {
        SharedSaveOutcome out;
        out.status = SharedSaveOutcome::Status::Failed;
        out.failure = Result::failure("cannot open " + hydSetPath(s));
        return out;
    }
    std::string rec = file->read(1);
    setField(rec, 1, static_cast<int>(kPrinterFieldWidth), printerField(s.PrnName));
    file->write(1, rec);
    // The printer as read at the start is no change of this station's: a
    // printer another station stored meanwhile stays.
    if (!s.HydSetRead.empty()) file->readAs(1, s.HydSetRead);
    SharedSaveOutcome out = file->save(dialogs);
    // The stored record becomes the new baseline, so the next putset counts only its own change as
    // this station's.
    if (out) s.HydSetRead = file->read(1);
    return out;
}

void chooseListedPrinter(FluidState& s, const std::vector<std::string>& printers, int index) {
    if (index < 0 || index >= static_cast<int>(printers.size())) return;
    s.CurPrn = index;
    s.PrnName = printers[static_cast<std::size_t>(index)];
}

}  // namespace ltc::fluid
