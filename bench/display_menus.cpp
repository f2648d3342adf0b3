// The display menus of days 1-N of set 1 of a generated station (the
// re-spread benchmark's station), printed by "&Print" with "&Display" checked
// to the virtual PDF printer with the window repainting once per page,
// against the same pages drawn by plain QPainter on a QPrinter set up the
// same way (PDF, high resolution, letter landscape without margins, a file a
// page), in one run, at 28, 364 and 999 days. Prints both times, their ratio
// and the cost per page (aim: at most 1.5 times the plain pages, flat per
// page), and whether the caption stayed " Printing Display Menus ..." while
// the window painted.
//
//     display_menus [largest day count]   (default 999)
#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "PrintBenchHost.h"
#include "menu/core/MenuState.h"
#include "menu/print/DisplayMenus.h"
#include "menu/print/TextSheet.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/print/RecordingSurface.h"
#include "support/Aims.h"

using namespace ltc;
using namespace ltc::menu;
using namespace ltc::bench;

namespace {


MenuState stateFor(int days) {
    MenuState st = printState(days);
    st.Boxes.Form1.Text14 = "01-03-27";
    st.Boxes.Form1.Check4 = 1;
    return st;
}

// The same pages by plain QPainter: one PDF a page, texts in DejaVu Sans at
// their recorded size and weight, the frame, lines and bands.
void plainPages(const std::vector<RecordedDocument>& docs, const fs::path& folder) {
    fs::create_directories(folder);
    int n = 0;
    for (const auto& d : docs) {
        if (d.end != DocumentEnd::Ended) continue;
        QPrinter printer(QPrinter::HighResolution);
        setUpPlainPrinter(printer, folder / (std::to_string(++n) + ".pdf"));
        QPainter p(&printer);
        const double dpi = printer.resolution();
        const double k = dpi / 1440;
        for (const auto& c : d.calls) {
            switch (c.kind) {
            case CallKind::Text: {
                if (c.bytes.empty()) break;
                QFont f("DejaVu Sans");
                f.setPointSizeF(c.font.size * dpi / printer.logicalDpiY());
                f.setBold(c.font.bold);
                p.setFont(f);
                const double ascent = QFontMetricsF(f, &printer).ascent();
                p.drawText(QPointF(c.x1 * k, c.y1 * k + ascent), cp437(c.bytes));
                break;
            }
            case CallKind::Line:
                p.setPen(QPen(Qt::black, c.drawWidth * dpi / 600));
                p.drawLine(QPointF(c.x1 * k, c.y1 * k), QPointF(c.x2 * k, c.y2 * k));
                break;
            case CallKind::Box:
                p.setPen(QPen(Qt::black, c.drawWidth * dpi / 600));
                p.setBrush(Qt::NoBrush);
                p.drawRect(QRectF(QPointF(c.x1 * k, c.y1 * k), QPointF(c.x2 * k, c.y2 * k)));
                break;
            case CallKind::FillBox:
                p.fillRect(QRectF(QPointF(c.x1 * k, c.y1 * k), QPointF(c.x2 * k, c.y2 * k)),
                           QColor(c.fillColor.red, c.fillColor.green, c.fillColor.blue));
                break;
            default:
                break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int largest = argc > 1 ? std::max(28, std::min(999, std::atoi(argv[1]))) : 999;
    const fs::path base = fs::temp_directory_path() / ("display-bench-" + std::to_string(::getpid()));
    makePrintStation(base / "station", largest);

    QWidget window;
    window.resize(1056, 816);
    window.show();

    // One week printed first, untimed: the fonts and the PDF writer load once
    // for both kinds of page.
    {
        MenuState st = stateFor(7);
        BenchHost host(st, window, base / "warm", kDisplayCaption);
        Command1_Click(st, host);
    }

    std::printf("display menus, set 1, diet column 1, virtual PDF printer\n");
    ltc::bench::Aims aims;
    std::printf("%6s %7s %10s %10s %7s %13s %13s %9s\n", "days", "pages", "print s", "plain s", "ratio",
                "print ms/page", "plain ms/page", "caption");
    for (int days : {28, 364, 999}) {
        if (days > largest) break;
        const fs::path out = base / ("print" + std::to_string(days));
        MenuState st = stateFor(days);
        BenchHost host(st, window, out, kDisplayCaption);
        auto t0 = std::chrono::steady_clock::now();
        Command1_Click(st, host);
        const double printSeconds = seconds(std::chrono::steady_clock::now() - t0);

        // The pages the print made, recorded (not timed), then drawn plainly.
        MenuState rec = stateFor(days);
        rec.DispFlag = 1;
        rec.PgLeft = 200;
        rec.PgTop = 400;
        rec.PgRight = 15140;
        rec.PgBottom = 11240;
        RecordingSurface recording;
        struct Quiet : MenuHost {
            ScriptedDialogs dlg{"mealplot"};
            FixedEditModel model;
            FixedEditModel& grid() override { return model; }
            Dialogs& dialogs() override { return dlg; }
        } quiet;
        PrFancy(rec, quiet, recording);
        std::size_t pages = 0;
        for (const auto& d : recording.documents()) pages += d.end == DocumentEnd::Ended;
        t0 = std::chrono::steady_clock::now();
        plainPages(recording.documents(), base / ("plain" + std::to_string(days)));
        const double plainSeconds = seconds(std::chrono::steady_clock::now() - t0);

        std::printf("%6d %7zu %10.3f %10.3f %7.2f %13.2f %13.2f %9s\n", days, pages, printSeconds, plainSeconds,
                    printSeconds / plainSeconds, 1000 * printSeconds / double(pages),
                    1000 * plainSeconds / double(pages), host.wrongCaption == 0 ? "kept" : "LOST");
        aims.add(std::to_string(days) + " days", printSeconds / plainSeconds, 1.5);
        if (!host.dlg.shown().empty()) std::printf("  messages: %zu\n", host.dlg.shown().size());
    }
    std::printf("aim: ratio at most 1.5, the cost per page flat\n");
    fs::remove_all(base);
    aims.print();
    return 0;
}
