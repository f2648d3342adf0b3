/*
 * Draws the worksheet page and the bedside sign on a print surface, and runs the two print
 * buttons' sequences around them. Each run first saves the editor's worksheet with saveHYD and
 * reloads the editor if the save changed the text. It then reads the file back with readRecords
 * and draws from those saved bytes, not from the editor. The caption shows a printing notice while
 * the surface is built, and endDocOrReport finishes or reports the job. A true return asks the
 * caller to end the program; that happens only when reading back (or getHYD, for the sign) fails.
 */
#include "fluid/WorksheetPrint.h"

#include "fluid/FluidHost.h"
#include "fluid/Worksheet.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/print/PrintFailure.h"

namespace ltc::fluid {

namespace {

const char* const kSignFace = "Times New Roman";
const char* const kWorksheetFace = "Mono2";
constexpr Rgb kBorderGrey = Rgb::fromVb(0xC0C0C0);
constexpr Rgb kBlack{};

}  // namespace

void drawWorksheetPage(PrintSurface& surface, const std::string& savedText,
                       const std::function<void()>& perLine) {
    surface.setPaperSize(PaperSize::Letter);
    surface.setOrientation(Orientation::Portrait);
    surface.setFontName(kWorksheetFace);
    surface.setFontSize(11);
    surface.setFontBold(false);
    for (int line = 1; line <= 76; ++line) {
        if (perLine) perLine();
        surface.textAt(750, line * 190, field(hydLine(savedText, line), 1, 80));
    }
}

void drawSign(PrintSurface& surface, const FluidState& s, const std::string& savedText) {
    surface.setPaperSize(PaperSize::Letter);
    surface.setOrientation(Orientation::Portrait);

    const int i = kSignBorderInset;
    surface.setDrawWidth(20);
    surface.setForeColor(kBorderGrey);
    // With the inset of 75 the box spans x 75 to 11425 and y 675 to 14325, leaving the band above
    // it for the facility name drawn at y 100.
    surface.box(i, i + 600, 11500 - i, 14400 - i);
    surface.setForeColor(kBlack);
    // Every text stays inside the border; the amounts of the dietary column
    // end at the rule between the columns.
    const double right = 11500 - i - kRoomAir;
    // 5700 is the x of the vertical rule drawn at the end, so dietary amounts stop kRoomAir short
    // of it.
    const double dietaryRight = 5700 - kRoomAir;

    surface.setFontName(kSignFace);
    surface.setFontBold(true);
    surface.setFontSize(24);
    // The measured width in whole twips; a half goes to the even neighbour.
    const long w = roundHalfEven(surface.textWidth(s.FacName()));
    // Centres the name on 11600 twips: a width of 5000 gives x = (11600 - 5000) / 2 = 3300, and
    // integer division gives 3299 for 5001; a name of 11000 twips or more starts at 0 and relies
    // on textIn's right limit.
    const long x = w < 11000 ? (11600 - w) / 2 : 0;
    surface.textIn(static_cast<double>(x), 100, s.FacName(), right);

    surface.setFontSize(36);
    surface.textIn(1900, 1300, s.SignAmt + " cc Fluid Restriction", right);
    surface.setFontSize(24);
    surface.textIn(600, 2400, "Resident: " + s.ResName, right);
    surface.setFontSize(18);
    surface.textIn(600, 3000, "Diet: " + s.DietText, right);
    surface.setFontSize(24);
    surface.setFontUnderline(true);
    surface.textIn(1000, 4000, "Total From Dietary", dietaryRight);
    surface.textIn(6200, 4000, "Total From Nursing", right);
    surface.setFontUnderline(false);
    surface.textIn(1500, 4600, s.DietTot + " cc/day", dietaryRight);
    surface.textIn(6800, 4600, s.NursTot + " cc/day", right);
    surface.textIn(1000, 6000, "Brk: " + s.BrkAmt + " cc", dietaryRight);
    surface.textIn(1000, 6600, "Lch: " + s.LchAmt + " cc", dietaryRight);
    surface.textIn(1000, 7200, "Sup: " + s.SupAmt + " cc", dietaryRight);
    surface.textIn(6200, 6000, "Day Shift: " + s.DayAmt + " cc", right);
    surface.textIn(6200, 6600, "Eve Shift: " + s.EveAmt + " cc", right);
    surface.textIn(6200, 7200, "Night Shift: " + s.NightAmt + " cc", right);

    surface.setFontSize(12);
    surface.setFontBold(false);
    for (int line = 54; line <= 75; ++line)
        surface.textIn(600, 7800 + (line - 54) * 250, field(hydLine(savedText, line), 2, 76), right);

    // The rules are thin: a horizontal one under the diet line at y 3800 and a vertical one at x
    // 5700 between the columns, ending at 7800 where the notes begin.
    surface.setDrawWidth(1);
    surface.line(400, 3800, 11100, 3800);
    surface.line(5700, 3800, 5700, 7800);
}

namespace {

// The print's save: the worksheet as written, another station's lines kept
// by it too, goes back into the editor.
bool saveWorksheetFirst(FluidState& s, FluidHost& host) {
    // Copied so that a save which rewrote HydText (another station's lines merged in) can be
    // detected and shown in the editor.
    const std::string before = s.HydText;
    const SharedSaveOutcome out = saveHYD(s, host.dialogs());
    if (!out) {
        // Only a failed write is told here; any other unsuccessful status returns false silently.
        if (out.status == SharedSaveOutcome::Status::Failed) host.dialogs().ok(cannotWriteMessage(s.HydFile, out.failure));
        return false;
    }
    if (s.HydText != before) {
        // setText would reset the caret and scroll position, so both are captured first and
        // restored after the new text is in.
        FixedEditModel& editor = host.editor();
        const int caret = editor.SelStart();
        const int first = editor.firstVisibleLine();
        editor.setText(s.HydText);
        editor.setFirstVisibleLine(first);
        editor.setSelStart(caret);
    }
    return true;
}

}  // namespace

bool printWorksheet(FluidState& s, FluidHost& host) {
    Dialogs& dialogs = host.dialogs();
    if (!saveWorksheetFirst(s, host)) {
        // The window stays with the edits: the disk can be freed and the
        // print tried again.
        return false;
    }
    // A damaged file gets the reader's own message, any other read failure the generic one; either
    // way true tells the window to end.
    const RecordRead saved = readRecords(s.HydFile, kWorksheetShape);
    if (!saved) {
        dialogs.ok(saved.status == RecordRead::Status::Damaged ? saved.message : cannotReadMessage(s.HydFile));
        return true;
    }
    const std::string kept = host.caption();
    host.setCaption(" Printing ..........");
    // The surface may be empty when no printer is available; drawing is then skipped and
    // endDocOrReport receives null.
    const auto surface = host.printerSurface();
    if (surface) drawWorksheetPage(*surface, saved.bytes, [&host] { host.repaintWhilePrinting(); });
    // A refused job or a missing printer is told; the caption comes back either way.
    endDocOrReport(surface.get(), host.printerName(), dialogs);
    host.setCaption(kept);
    // A print that failed has already been reported, so the window stays open.
    return false;
}

bool printSignRun(FluidState& s, FluidHost& host) {
    Dialogs& dialogs = host.dialogs();
    const std::string kept = host.caption();
    // Unlike printWorksheet, the caption is set before the save, so a failed save restores it
    // here.
    host.setCaption(" Printing Sign .................");
    if (!saveWorksheetFirst(s, host)) {
        host.setCaption(kept);
        return false;
    }
    const RecordRead saved = readRecords(s.HydFile, kWorksheetShape);
    // getHYD fills the amounts that drawSign reads from s; if it fails, the failure is reported
    // like an unreadable file.
    if (!saved || !getHYD(s)) {
        dialogs.ok(saved.status == RecordRead::Status::Damaged ? saved.message : cannotReadMessage(s.HydFile));
        return true;
    }
    const auto surface = host.printerSurface();
    if (surface) drawSign(*surface, s, saved.bytes);
    endDocOrReport(surface.get(), host.printerName(), dialogs);
    host.setCaption(kept);
    return false;
}

}  // namespace ltc::fluid
