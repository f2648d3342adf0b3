// mealplot's start-up against its hand-built twin: the time from starting the
// process to the first paint of the main window, for mealplot on the demo
// station (its grid holding the day; the preview opens over it next) and for
// startup_twin building the same controls as Form1 (kinds, count, faces,
// sizes and texts, the grid a QPlainTextEdit holding the same day file) with
// plain Qt. A window with one label shows what any window with text pays
// (the font system's start); the programs' own parts are given beside it.
// The runs alternate so all see the same machine; medians of 15 each.
//
//     startup_mealplot [--program <mealplot>] [--twin <startup_twin>] [--runs <n>]
//     startup_mealplot --describe <file>   the window written down for the twin, only
//     startup_mealplot --stages   where mealplot's own start-up goes, in process
//
// --program times another build's mealplot (the twin stays this build's).
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTest>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "menu/core/MenuState.h"
#include "menu/windows/Form1.h"
#include "platform/core/Dialogs.h"
#include "platform/core/StationPath.h"
#include "support/StartupBench.h"

using namespace ltc;
using namespace ltc::bench;

namespace {

// The stages of mealplot's start-up in this process, each from the one
// before, in ms: the application object, the font database (set up on its
// own here so its share is seen; otherwise the first control with text pays
// it), the window and its controls, the start-up steps (setup, signature,
// settings, the day, the preview), and showing until exposed.
int stages(int argc, char** argv) {
    QElapsedTimer t;
    t.start();
    std::vector<double> at;
    auto mark = [&] { at.push_back(t.nsecsElapsed() / 1e6); };
    QApplication app(argc, argv);
    QApplication::setApplicationName("mealplot");
    mark();
    (void)QFontDatabase::families();
    mark();
    menu::MenuState state;
    ScriptedDialogs dialogs("mealplot");
    menu::Form1 form(state, dialogs, Printers::virtualOnly("/tmp", {"PDF"}));
    mark();
    if (!form.startUp()) return 3;
    mark();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 2;
    mark();
    std::printf("stages: application %.1f ms, font database %.1f ms, window and controls %.1f ms, "
                "start-up steps %.1f ms, shown %.1f ms\n",
                at[0], at[1] - at[0], at[2] - at[1], at[3] - at[2], at[4] - at[3]);
    std::fflush(stdout);
    _exit(0);  // the teardown is no part of the start
}

// Form1 after its start-up on the station, written down for the twin.
bool describe(int argc, char** argv, const std::string& path, int& controls) {
    QApplication app(argc, argv);
    menu::MenuState state;
    ScriptedDialogs dialogs("mealplot");
    auto form = std::make_unique<menu::Form1>(state, dialogs);
    if (!form->startUp()) return false;
    const auto grid = resolveExisting(state.DayFile);
    const auto picture = resolveExisting(state.SigPicture);
    WindowDescription d(form.get(), {{"RichTextBox1", grid ? QString::fromStdString(grid->string()) : QString()},
                                     {"Image1", picture ? QString::fromStdString(picture->string()) : QString()}});
    controls = d.controls();
    // The single-instance guard goes with Form1, so the programs timed next
    // start as the only copy.
    form.reset();
    return d.save(path);
}

}  // namespace

int main(int argc, char** argv) {
    DemoStation station(LTC_SOURCE_DIR);
    if (argc > 1 && std::string(argv[1]) == "--stages") return stages(argc, argv);
    const StartupOptions o = startupOptions(argc, argv, "mealplot");

    const std::string twinFile = (station.root() / "Form1.twin").string();
    const std::string labelFile = (station.root() / "label.twin").string();
    int controls = 0;
    // --describe <file>: only the window written down, to look at.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--describe") return describe(argc, argv, argv[i + 1], controls) ? 0 : 1;
    if (!describe(argc, argv, twinFile, controls)) {
        std::fprintf(stderr, "mealplot does not start on the demo station\n");
        return 1;
    }
    {
        QFile f(QString::fromStdString(labelFile));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("window\tForm1\t-\t4\t23\t1056\t816\tSans Serif\t9\t0\t1\t\tMenu Planning Program\t\t\n"
                "label\tLabel1\t-\t10\t10\t200\t20\tSans Serif\t9\t0\t1\t\tMenu Planning Program\t\t0\n");
    }

    std::vector<double> program, twin, label;
    auto run = [&](const QString& exe, const QStringList& args, std::vector<double>* into) {
        const Start s = timeStart(exe, args, "Form1");
        if (s.ms < 0) {
            std::fprintf(stderr, "%s showed no window; it wrote:\n%s\n", qPrintable(exe),
                         s.output.right(2000).constData());
            std::exit(1);
        }
        if (into) into->push_back(s.ms);
    };
    // Warm the file cache for all three.
    run(o.program, {}, nullptr);
    run(o.twin, {QString::fromStdString(twinFile)}, nullptr);
    run(o.twin, {QString::fromStdString(labelFile)}, nullptr);
    for (int i = 0; i < o.runs; ++i) {
        run(o.twin, {QString::fromStdString(labelFile)}, &label);
        run(o.twin, {QString::fromStdString(twinFile)}, &twin);
        run(o.program, {}, &program);
    }
    const double p = median(program), t = median(twin), l = median(label);
    std::printf("startup_mealplot: %s, platform %s, %d runs each, median from process start to the first paint "
                "of the main window\n",
                qPrintable(o.program), std::getenv("QT_QPA_PLATFORM"), o.runs);
    std::printf("  a window with one label (the font system's start):  %8.1f ms\n", l);
    std::printf("  the twin: Form1's %d controls in plain Qt:           %8.1f ms   (%.1f ms beyond the label)\n",
                controls, t, t - l);
    std::printf("  mealplot, its grid holding the day:                  %8.1f ms   (%.1f ms beyond the label)\n", p,
                p - l);
    if (const std::string boxes = station.dialogs(); !boxes.empty())
        std::printf("  message boxes met (a station fault?): %s\n", boxes.c_str());
    std::printf("  ratio: %.2f (aim: at most 1.2)\n", p / t);
    return 0;
}
