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
    const StartupBench bench{"startup_mealplot", "mealplot", "Form1", "Menu Planning Program",
                             "its grid holding the day", describe};
    return runStartupBench(argc, argv, bench, station);
}
