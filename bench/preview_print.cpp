// The preview's print run of days 1-N, sets 1-3 of a generated station (every
// item line a house item) to the virtual PDF printer, one landscape job per
// day and set, against the same pages drawn by plain QPainter on a QPrinter
// set up the same way (PDF, high resolution, letter landscape without
// margins, a file a page), in one run, at 28 and 364 days: both times, their
// ratio and the cost per page (aim: at most 1.5 times the plain pages, flat
// per page). Then one on-screen redraw (loadPv to the preview picture), which
// a set button runs: aim well within a tenth of a second.
//
//     preview_print [largest day count]   (default 364)
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "support/GeneratedStation.h"
#include "PlainPages.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/print/SpreadSheet.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/gui/print/PreviewSurface.h"
#include "platform/gui/print/QtPrintSurface.h"
#include "platform/print/RecordingSurface.h"
#include "support/Aims.h"

using namespace ltc;
using namespace ltc::menu;
using namespace ltc::bench;

namespace {


MenuState stateFor(int days) {
    MenuState st;
    st.Setup.FacCode = "4";
    st.Setup.FolderTab.assign(40, "");
    st.Setup.FolderTab[6] = kMenu;
    st.Setup.FolderTab[23] = "c:\\qmt\\prog";
    st.Printers = {"PDF"};
    st.MenuFac = "4";
    st.PrnName = "PDF";
    st.Boxes.Form1.Text22 = "12-01-26";
    st.Boxes.Form1.Text5 = "Generated message line one\r\nand line two\r\n";
    st.Boxes.Form8.Text3 = "GENERATED CYCLE MENU";
    st.Boxes.Form8.Text4 = "1";
    st.Boxes.Form8.Text5 = "1";
    st.Boxes.Form8.Text7 = "1";
    st.Boxes.Form8.Text8 = std::to_string(days);
    st.Boxes.Form8.Text9 = "3";
    st.Boxes.Form8.Text1 = "0";
    st.Boxes.Form8.Text2 = "0";
    st.Boxes.Form8.Check1 = 1;
    return st;
}

struct BenchHost : MenuHost {
    ScriptedDialogs dlg{"mealplot"};
    FixedEditModel model;
    FixedEditModel& grid() override { return model; }
    Dialogs& dialogs() override { return dlg; }
};

// The same pages by plain QPainter: one PDF a page, each call as recorded.
void plainPages(const std::vector<RecordedDocument>& docs, const fs::path& folder) {
    fs::create_directories(folder);
    int n = 0;
    for (const auto& d : docs) {
        QPrinter printer(QPrinter::HighResolution);
        setUpPlainPrinter(printer, folder / (std::to_string(++n) + ".pdf"));
        QPainter p(&printer);
        const double k = printer.resolution() / 1440.0;
        for (const auto& c : d.calls) {
            switch (c.kind) {
            case CallKind::Text: {
                if (c.bytes.empty()) break;
                QFont f(c.font.name == "CB8" ? "DejaVu Sans" : "DejaVu Serif");
                f.setPointSizeF(c.font.size * printer.resolution() / printer.logicalDpiY());
                f.setBold(c.font.bold);
                f.setItalic(c.font.italic);
                f.setUnderline(c.font.underline);
                p.setFont(f);
                p.setPen(Qt::black);
                p.drawText(QPointF(c.x1 * k, c.y1 * k + QFontMetricsF(f, &printer).ascent()), cp437(c.bytes));
                break;
            }
            case CallKind::Line:
                p.setPen(QPen(Qt::black, c.drawWidth * printer.resolution() / 600.0));
                p.drawLine(QPointF(c.x1 * k, c.y1 * k), QPointF(c.x2 * k, c.y2 * k));
                break;
            case CallKind::Box:
                p.setPen(QPen(Qt::black, c.drawWidth * printer.resolution() / 600.0));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(QPointF(c.x1 * k, c.y1 * k), QPointF(c.x2 * k, c.y2 * k)));
                break;
            case CallKind::FillBox:
                p.fillRect(QRectF(QPointF(c.x1 * k, c.y1 * k), QPointF(c.x2 * k, c.y2 * k)),
                           QColor(c.fillColor.red, c.fillColor.green, c.fillColor.blue));
                break;
            default: break;
            }
        }
    }
}

// Every item line of the generated days a house item, so the rows fill.
void starDays(const fs::path& station, int days) {
    for (int d = 1; d <= days; ++d)
        for (int s = 1; s <= 3; ++s) {
            std::string t = dayFile(d, s);
            for (int n = 4; n <= 121; ++n) {
                std::size_t at = std::size_t(n - 1) * 226;
                if (t[at + 1] == 'L') t[at + 3] = '*';
            }
            writeHost(station / "c" / "qmt" / "menu" / "smenu4" /
                          ("M" + std::to_string(d) + "T" + std::to_string(s) + ".4"),
                      t);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int largest = argc > 1 ? std::max(28, std::min(364, std::atoi(argv[1]))) : 364;
    const fs::path base = fs::temp_directory_path() / ("preview-bench-" + std::to_string(::getpid()));
    makeStation(base / "station", largest);
    starDays(base / "station", largest);
    fs::create_directories(base / "station" / "c" / "qmt" / "prog" / "setup");
    setenv("STATION_ROOT", (base / "station").c_str(), 1);

    std::printf("graphical spread sheets, sets 1-3, virtual PDF printer\n");
    ltc::bench::Aims aims;
    std::printf("%6s %7s %10s %10s %7s %13s %13s\n", "days", "pages", "print s", "plain s", "ratio",
                "print ms/page", "plain ms/page");
    for (int days : {28, 364}) {
        if (days > largest) break;
        MenuState st = stateFor(days);
        BenchHost host;
        auto printer = QtPrintSurface::forPdf(base / ("print" + std::to_string(days)), "PDF");
        st.PvMode = 0;
        auto t0 = std::chrono::steady_clock::now();
        printPreviewRun(st, host, *printer, {});
        const double printSeconds = seconds(std::chrono::steady_clock::now() - t0);

        MenuState rec = stateFor(days);
        BenchHost quiet;
        RecordingSurface recording;
        rec.PvMode = 0;
        printPreviewRun(rec, quiet, recording, {});
        t0 = std::chrono::steady_clock::now();
        plainPages(recording.documents(), base / ("plain" + std::to_string(days)));
        const double plainSeconds = seconds(std::chrono::steady_clock::now() - t0);
        const double pages = double(recording.documents().size());
        std::printf("%6d %7.0f %10.3f %10.3f %7.2f %13.2f %13.2f\n", days, pages, printSeconds, plainSeconds,
                    printSeconds / plainSeconds, 1000 * printSeconds / pages, 1000 * plainSeconds / pages);
        aims.add(std::to_string(days) + " days", printSeconds / plainSeconds, 1.5);
        if (!host.dlg.shown().empty()) std::printf("  messages: %zu\n", host.dlg.shown().size());
    }

    MenuState st = stateFor(1);
    BenchHost host;
    PreviewSurface page(kPreviewPageWidth, kPreviewPageHeight);
    page.setForeColor(kPreviewInk);
    loadPv(st, host, page);  // fonts loaded once, as after the start-up
    const int redraws = 20;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < redraws; ++i) loadPv(st, host, page);
    std::printf("on-screen redraw (loadPv to the preview picture): %.1f ms\n",
                1000 * seconds(std::chrono::steady_clock::now() - t0) / redraws);
    std::printf("aim: ratio at most 1.5, the cost per page flat; a redraw well within 100 ms\n");
    fs::remove_all(base);
    aims.print();
    return 0;
}
