// The text spread sheets of days 1-N, sets 1-4 of a generated station (the
// re-spread benchmark's station), printed by "&Print" to the virtual PDF
// printer with the window repainting once per record, against the same pages
// drawn by plain QPainter on a QPrinter set up the same way (PDF, high
// resolution, letter landscape without margins, a file a page), in one run,
// at 28, 91 and 364 days. Prints both times, their ratio and the cost per day
// (aim: at most 1.5 times the plain pages, flat per day), and whether the
// caption stayed " Printing .........." while the window painted.
//
//     textsheet_print [largest day count]   (default 364)
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/print/TextSheet.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/gui/print/QtPrintSurface.h"
#include "platform/print/RecordingSurface.h"
#include "PrintBenchHost.h"
#include "support/GeneratedStation.h"
#include "support/Aims.h"

using namespace ltc;
using namespace ltc::menu;
using namespace ltc::bench;

namespace {


MenuState stateFor(int days) {
    MenuState st = generatedStationState();
    st.Printers = {"PDF"};
    st.Setup.FacName = "Generated Care Center";
    st.Setup.StationStr[1] = "12-01-26";
    st.PrnName = "PDF";
    st.Caption = " Menu for Menu Day:1   Set:1";
    st.Boxes.Form1.Text3 = "1";
    st.Boxes.Form1.Text4 = std::to_string(days);
    st.Boxes.Form1.Text6 = "4";
    st.Boxes.Form1.Text22 = "12-01-26";
    return st;
}

// The same pages by plain QPainter: one PDF a page, the sheet's text in
// DejaVu Sans Mono 8 points narrowed as the sheet face prints.
void plainPages(const std::vector<RecordedDocument>& docs, const fs::path& folder) {
    fs::create_directories(folder);
    int n = 0;
    for (const auto& d : docs) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        printer.setOutputFileName(QString::fromStdString((folder / (std::to_string(++n) + ".pdf")).string()));
        QPainter p(&printer);
        const double dpi = printer.resolution();
        QFont f("DejaVu Sans Mono");
        f.setStyleHint(QFont::TypeWriter);
        f.setPointSizeF(8 * dpi / printer.logicalDpiY());
        p.setFont(f);
        const double ascent = QFontMetricsF(f, &printer).ascent();
        for (const auto& c : d.calls) {
            if (c.kind != CallKind::Text || c.bytes.empty()) continue;
            p.save();
            p.translate(c.x1 * dpi / 1440, c.y1 * dpi / 1440 + ascent);
            p.scale(0.93, 1);
            p.drawText(QPointF(0, 0), cp437(c.bytes));
            p.restore();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int largest = argc > 1 ? std::max(28, std::min(364, std::atoi(argv[1]))) : 364;
    const fs::path base = fs::temp_directory_path() / ("textsheet-bench-" + std::to_string(::getpid()));
    makeStation(base / "station", largest);
    // What the day store needs to load the main window's day after the print.
    writeHost(base / "station" / "c" / "qmt" / "menu" / "stemp1.4", dayFile(1, 1));
    fs::create_directories(base / "station" / "c" / "qmt" / "prog" / "setup");
    setenv("STATION_ROOT", (base / "station").c_str(), 1);

    QWidget window;
    window.resize(1056, 816);
    window.show();

    std::printf("text spread sheets, sets 1-4, virtual PDF printer\n");
    // Wall-clock seconds, and the ratio of the processor time both took (less
    // sensitive to a busy machine).
    ltc::bench::Aims aims;
    std::printf("%6s %7s %10s %10s %7s %12s %12s %9s %8s %10s %8s\n", "days", "pages", "print s", "plain s", "ratio",
                "print ms/day", "plain ms/day", "caption", "cpu rat.", "repaint s", "less rp.");
    for (int days : {28, 91, 364}) {
        if (days > largest) break;
        const fs::path out = base / ("print" + std::to_string(days));
        MenuState st = stateFor(days);
        BenchHost host(st, window, out, kPrintingCaption);
        auto t0 = std::chrono::steady_clock::now();
        std::clock_t c0 = std::clock();
        Command1_Click(st, host);
        const double printSeconds = seconds(std::chrono::steady_clock::now() - t0);
        const double printCpu = double(std::clock() - c0) / CLOCKS_PER_SEC;

        // The pages the print made, recorded (not timed), then drawn plainly.
        MenuState rec = stateFor(days);
        RecordingSurface recording;
        ScriptedDialogs quiet("mealplot");
        printTextSheets(rec, recording, textSheetRange(rec), DateTime{}, quiet, "PDF");
        t0 = std::chrono::steady_clock::now();
        c0 = std::clock();
        plainPages(recording.documents(), base / ("plain" + std::to_string(days)));
        const double plainSeconds = seconds(std::chrono::steady_clock::now() - t0);
        const double plainCpu = double(std::clock() - c0) / CLOCKS_PER_SEC;

        std::printf("%6d %7zu %10.3f %10.3f %7.2f %12.2f %12.2f %9s %8.2f %10.3f %8.2f\n", days,
                    recording.documents().size(), printSeconds, plainSeconds, printSeconds / plainSeconds,
                    1000 * printSeconds / days, 1000 * plainSeconds / days, host.wrongCaption == 0 ? "kept" : "LOST",
                    printCpu / plainCpu, host.repaintSeconds, (printSeconds - host.repaintSeconds) / plainSeconds);
        aims.add(std::to_string(days) + " days", printSeconds / plainSeconds, 1.5);
        if (!host.dlg.shown().empty()) std::printf("  messages: %zu\n", host.dlg.shown().size());
    }
    std::printf("aim: ratio at most 1.5, the cost per day flat (repaint s: the window's paints, once per record;\n"
                "less rp.: the ratio without them)\n");
    fs::remove_all(base);
    aims.print();
    return 0;
}
