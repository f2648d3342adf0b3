#pragma once
// What the print benchmarks share: the generated station laid out for a print
// run, the main window as far as a print run sees it (a shown window whose
// caption follows the state, painting when the run lets it), and the station
// bytes as the plain pages draw them.
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>

#include "support/GeneratedStation.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/gui/print/QtPrintSurface.h"

namespace ltc::bench {

// The generated station of `days` days under root, with what the day store
// needs to load the main window's day after the print, as the station root.
inline void makePrintStation(const fs::path& root, int days) {
    makeStation(root, days);
    writeHost(root / "c" / "qmt" / "menu" / "stemp1.4", dayFile(1, 1));
    fs::create_directories(root / "c" / "qmt" / "prog" / "setup");
    setenv("STATION_ROOT", root.c_str(), 1);
}

// The generated station's state with the boxes of a print of days 1-days on
// the printer "PDF".
inline menu::MenuState printState(int days) {
    menu::MenuState st = generatedStationState();
    st.Printers = {"PDF"};
    st.Setup.FacName = "Generated Care Center";
    st.Setup.StationStr[1] = "12-01-26";
    st.PrnName = "PDF";
    st.Caption = " Menu for Menu Day:1   Set:1";
    st.Boxes.Form1.Text3 = "1";
    st.Boxes.Form1.Text4 = std::to_string(days);
    st.Boxes.Form1.Text22 = "12-01-26";
    return st;
}

// A printer for the plain pages set up as the virtual PDF printer is: high
// resolution, letter landscape without margins, one file.
inline void setUpPlainPrinter(QPrinter& printer, const fs::path& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    printer.setOutputFileName(QString::fromStdString(file.string()));
}

// Counts the paints it was let do and those that found another caption than
// the run's own, and the time they took (the plain pages paint no window).
struct BenchHost : menu::MenuHost {
    BenchHost(menu::MenuState& s, QWidget& w, fs::path folder, const char* printingCaption)
        : st(s), window(w), out(std::move(folder)), caption(printingCaption) {}
    menu::MenuState& st;
    QWidget& window;
    fs::path out;
    const char* caption;
    ScriptedDialogs dlg{"mealplot"};
    FixedEditModel model;
    long repaints = 0, wrongCaption = 0;
    double repaintSeconds = 0;

    FixedEditModel& grid() override { return model; }
    Dialogs& dialogs() override { return dlg; }
    void captionChanged() override { window.setWindowTitle(QString::fromStdString(st.Caption)); }
    std::unique_ptr<PrintSurface> surfaceForCurrent() override { return QtPrintSurface::forPdf(out, "PDF"); }
    void repaintWhilePrinting() override {
        const auto t0 = std::chrono::steady_clock::now();
        ++repaints;
        window.update();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::ExcludeSocketNotifiers);
        if (window.windowTitle() != QLatin1String(caption)) ++wrongCaption;
        repaintSeconds += seconds(std::chrono::steady_clock::now() - t0);
    }
};

inline QString cp437(const std::string& bytes) {
    QString s;
    s.reserve(int(bytes.size()));
    for (unsigned char c : bytes) s += QChar(char16_t(cp437ToUnicode(c)));
    return s;
}

}  // namespace ltc::bench
