// Any bytes as one file the worksheet program reads (the resident's worksheet,
// the worksheet template, the resident record or HYDSet) on the demo station:
// loadHYD, a short script of the editor's keys, saveHYD, getHYD, both prints
// on the recording surface, the printer choice. The editor gets the lines the
// worksheet holds and keeps 77 lines of 82, every file written keeps its
// shape, and each print is one page.
// fuzz also: fluid/*.cpp platform/print/*.cpp
// fuzz pkg: Qt6Gui
#include <cstdint>
#include <string>

#include "FuzzStation.h"
#include "common/StationSetup.h"
#include "fluid/FluidHost.h"
#include "fluid/FluidSettings.h"
#include "fluid/FluidState.h"
#include "fluid/HydEditor.h"
#include "fluid/Resident.h"
#include "fluid/Worksheet.h"
#include "fluid/WorksheetPrint.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"
#include "platform/print/RecordingSurface.h"

using namespace ltc;
using namespace ltc::fluid;
using ltc::fuzz::check;
using ltc::fuzz::linesOfShape;

namespace {

const std::string kWorksheet = "c/qmt/fluid/mis4/10234F.4";
const std::string kTemplate = "c/qmt/fluidtpl/hyd.4";
const std::string kRecord = "c/qmt/resdata/data4/10234.~4";
const std::string kHydSet = "c/qmt/prog/setup/HYDSet.4";
const char* const kFiles[] = {
    "c/qmt/setup/F.VKT", "c/qmt/fluidtpl/hyd.4", "c/qmt/fluidtpl/hyd.1", "c/qmt/resdata/data4/10234.~4",
    "c/qmt/prog/setup/HYDSet.4", "c/qmt/fluid/mis4/10236F.4",
};
// Eight key steps: the script is read as pairs of an operation byte and an argument byte.
constexpr int kScriptBytes = 16;


// A recording surface that hands its documents to the window when the print
// is done with it.
struct KeptSurface : RecordingSurface {
    // The surface keeps a reference to the host's list and overwrites it on destruction, so the
    // list holds only the last surface's documents.
    explicit KeptSurface(std::vector<RecordedDocument>& out) : out_(out) {}
    ~KeptSurface() override { out_ = documents(); }
    std::vector<RecordedDocument>& out_;
};

// A window that shows nothing; every question is answered Yes.
struct FuzzFluidHost : FluidHost {
    FixedEditModel model;
    ScriptedDialogs dlg{"sipcalc", std::vector<std::string>(8, "Yes")};
    std::string shownCaption;
    std::vector<RecordedDocument> printed;
    FixedEditModel& editor() override { return model; }
    void layoutEditor(const EditorLayout& layout) override {
        // A layout with no rows leaves the visible rows as they were.
        if (layout.rows > 0) model.setVisibleRows(layout.rows);
    }
    void focusEditor() override {}
    std::string caption() const override { return shownCaption; }
    void setCaption(const std::string& c) override { shownCaption = c; }
    Dialogs& dialogs() override { return dlg; }
    // Each print gets a fresh surface. A print that never asks for one leaves printed as it was,
    // which is why the list is cleared before each print.
    std::unique_ptr<PrintSurface> printerSurface() override { return std::make_unique<KeptSurface>(printed); }
    std::string printerName() const override { return "PDF"; }
    void repaintWhilePrinting() override {}
    // A fixed time, so every run prints the same stamp.
    DateTime now() const override { return DateTime{2026, 12, 15, 9, 41, 5}; }
};

// Only the worksheet and HYDSet may be written. A write to any other file, or a HYDSet under 100
// bytes, fails the check.
bool fluidShape(const std::string& rel, const std::string& bytes) {
    if (rel == kWorksheet) return linesOfShape(bytes, kHydLineLength, kHydLines);
    if (rel == kHydSet) return bytes.size() >= 100 && ltc::fuzz::settingsOfShape(bytes, kHydSetRecordLength);
    return false;
}

// Run after the load and after every scripted step: the working copy must match the editor, which
// keeps kHydLines lines of kHydLineLength.
void checkEditor(const FluidState& s, const FixedEditModel& m) {
    check(s.HydText == m.text(), "the working copy left the editor");
    check(linesOfShape(m.text(), kHydLineLength, kHydLines), "the worksheet lost its shape in the editor");
}

// One document with no Clear call anywhere in it. Zero documents, two documents, or any Clear
// counts as broken.
bool onePage(const std::vector<RecordedDocument>& documents) {
    if (documents.size() != 1) return false;
    for (const auto& call : documents[0].calls)
        if (call.kind == CallKind::Clear) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // kWorksheet is not in this list, so only an input that targets it puts it on the station.
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station({std::begin(kFiles), std::end(kFiles)});
    // Seeds: each file in every line-end shape, with keys that type, move
    // and end with Esc.
    const std::string script("\x00\x37\x01\x00\x02\x01\x03\x00\x00\x41\x04\x00\x05\x00\x00\x20", kScriptBytes);
    const std::string sources[] = {station.get("c/qmt/fluid/mis4/10236F.4"), station.get(kTemplate), station.get(kRecord),
                                   station.get(kHydSet)};
    // Seed t leads with the byte t, then the script, then source t: the order in which the test
    // reads its target choice, script and file. The seed for target 0 is another resident's
    // worksheet, 10236F.4.
    for (int t = 0; t < 4; ++t) ltc::fuzz::writeSeeds(std::to_string(t), std::string(1, char(t)) + script, sources[t]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ltc::fuzz::FuzzStation& station = ltc::fuzz::station();
    station.restore();
    ltc::fuzz::Choices in(data, size);
    const std::string targets[] = {kWorksheet, kTemplate, kRecord, kHydSet};
    // The index picks from targets, whose order matches the seeds' sources.
    const std::string target = targets[in.below(4)];
    const std::string script = in.take(kScriptBytes);
    const std::string input = in.rest();
    // Only the chosen file takes the input; the others stay as restore left them.
    station.put(target, input);
    station.settle();

    FluidState s;
    // A demo setup that cannot be read fails the run, but a worksheet that does not open ends it
    // quietly once its writes are checked.
    check(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots) == SetupStatus::Ok, "the demo setup reads");
    const std::vector<std::string> printers = {"PDF", "Nursing station printer"};
    notePrinters(s, printers, "PDF");
    FuzzFluidHost host;
    FixedEditModel& m = host.model;
    getset(s, printers);
    if (openHYD(s, host) != LoadHyd::Loaded) {
        station.checkWrites(fluidShape);
        return 0;
    }
    station.checkWrites(fluidShape);
    checkEditor(s, m);
    if (target == kWorksheet) {
        // The worksheet as stored reaches the editor line for line.
        const auto held = ltc::fuzz::linesHeld(input, kHydLineLength - 2, kHydLines);
        for (std::size_t n = 0; n < held.size(); ++n)
            check(m.text().compare(n * kHydLineLength, kHydLineLength - 2, held[n]) == 0,
                  "a line of the worksheet was not read as the file holds it");
    }

    // A key that hydKeyDown turns into save-and-end is saved and not pressed. Left without Shift
    // moves the caret back one place unless it is at 0. An ascii below 0 (Delete) sends no key
    // press.
    auto key = [&](int code, int shift, int ascii) {
        int k = code;
        if (hydKeyDown(m, s, k, shift) == HydKey::SaveAndEnd) {
            check(static_cast<bool>(saveHYD(s, host.dlg)), "the worksheet could not be saved");
            return;
        }
        if (k == vbKeyLeft && shift == 0 && m.SelStart() > 0) m.setSelStart(m.SelStart() - 1);
        if (ascii >= 0) {
            int a = ascii;
            hydKeyPress(m, s, a);
        }
    };
    // Pairs only: an odd last byte is ignored, and an empty script runs no steps.
    for (std::size_t i = 0; i + 1 < script.size(); i += 2) {
        const int op = static_cast<unsigned char>(script[i]) % 7;
        const int arg = static_cast<unsigned char>(script[i + 1]);
        switch (op) {
        // arg % 95 keeps the character printable, from 32 to 126. For example, arg 95 types a
        // space.
        case 0: key(vbKeyA, 0, 32 + arg % 95); break;
        case 1: key(vbKeyBack, 0, 8); break;
        // An odd argument sends Shift+Tab.
        case 2: key(vbKeyTab, arg & 1 ? vbShiftMask : 0, 9); break;
        case 3: key(vbKeyReturn, 0, 13); break;
        case 4: key(vbKeyDelete, 0, -1); break;
        case 5: key(vbKeyEscape, 0, 27); break;
        // The caret jumps in steps of 25, up to 255 × 25 = 6375.
        case 6: m.setSelStart(arg * 25); break;
        }
        checkEditor(s, m);
        station.checkWrites(fluidShape);
    }

    host.printed.clear();
    printWorksheet(s, host);
    station.checkWrites(fluidShape);
    // A print that produced no document passes; one that did must be a single page.
    check(host.printed.empty() || onePage(host.printed), "the worksheet page broke");
    host.printed.clear();
    printSignRun(s, host);
    station.checkWrites(fluidShape);
    check(host.printed.empty() || onePage(host.printed), "the sign broke");
    // Whatever the keys saved must read back.
    check(static_cast<bool>(getHYD(s)), "the saved worksheet cannot be read back");

    // The script's first byte chooses between the two printers, and an empty script chooses the
    // first.
    chooseListedPrinter(s, printers, script.empty() ? 0 : static_cast<unsigned char>(script[0]) % 2);
    // A negative CurPrn falls back to the first listed printer.
    check(static_cast<bool>(putset(s, printers[std::size_t(s.CurPrn < 0 ? 0 : s.CurPrn)], host.dlg)), "HYDSet not stored");
    station.checkWrites(fluidShape);
    return 0;
}
