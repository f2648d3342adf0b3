// mealplot's start-up to its grid shown and focused, against a minimal Qt
// Widgets program that shows one window. Each is a fresh process (this same
// binary in one of its modes), timed from its start until it reports that
// its window is exposed; the runs alternate so all see the same machine.
// A second baseline shows one line of text, so the start of the font system
// (which any window with text pays, and an empty window does not) is seen
// apart. Prints the median of each and the ratios.
#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "MenuTestStation.h"
#include "menu/windows/Form1.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"

namespace {

constexpr int kRuns = 15;

void ready() {
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    _exit(0);  // the time until shown is what counts, not the teardown
}

// withText: one label, so the font system starts as in any window with text.
int minimalProgram(int argc, char** argv, bool withText) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("minimal");
    w.resize(1056, 816);
    if (withText) (new QLabel("Menu Planning Program", &w))->move(10, 10);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 2;
    ready();
    return 0;
}

// The stages of mealplot's start-up, each from the one before, in ms: the
// application object, the font database (set up here on its own so its
// share is seen; otherwise the first control with text pays it), the window
// and its controls, the start-up steps (setup, signature, settings, the day),
// and showing until exposed.
int mealplotProgram(int argc, char** argv, bool stages) {
    QElapsedTimer t;
    t.start();
    std::vector<double> at;
    auto mark = [&] { at.push_back(t.nsecsElapsed() / 1e6); };
    QApplication app(argc, argv);
    QApplication::setApplicationName("mealplot");
    mark();
    if (stages) (void)QFontDatabase::families();
    mark();
    ltc::menu::MenuState state;
    ltc::ScriptedDialogs dialogs("mealplot");
    ltc::menu::Form1 form(state, dialogs, ltc::Printers::virtualOnly("/tmp", {"PDF"}));
    mark();
    if (!form.startUp()) return 3;
    mark();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) return 2;
    if (form.focusWidget() != form.findChild<QWidget*>("RichTextBox1")) return 4;
    mark();
    if (stages) {
        std::printf("stages %.2f %.2f %.2f %.2f %.2f\n", at[0], at[1] - at[0], at[2] - at[1], at[3] - at[2],
                    at[4] - at[3]);
        std::fflush(stdout);
    }
    ready();
    return 0;
}

double runChild(const char* self, const char* mode, QByteArray* output = nullptr) {
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(QString::fromLocal8Bit(self), {QString::fromLatin1(mode)});
    if (!p.waitForStarted(10000)) return -1;
    QByteArray out;
    while (!out.contains("ready") && p.waitForReadyRead(20000)) out += p.readAllStandardOutput();
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(5000);
    out += p.readAllStandardOutput();
    if (output) *output = out;
    return out.contains("ready") ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--minimal") return minimalProgram(argc, argv, false);
    if (argc > 1 && std::string(argv[1]) == "--minimal-text") return minimalProgram(argc, argv, true);
    if (argc > 1 && std::string(argv[1]) == "--mealplot") return mealplotProgram(argc, argv, false);
    if (argc > 1 && std::string(argv[1]) == "--mealplot-stages") return mealplotProgram(argc, argv, true);

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A station with a day of 130 lines already made, as on a working station.
    ltc::menu::test::MenuStation station(3);
    station.fs.write(ltc::menu::test::kMenuSlot + "\\smenu4\\M1T1.4", ltc::menu::test::menuTemplate());
    station.fs.write(ltc::menu::test::kMenuSlot + "\\spmes.4", ltc::menu::test::messageFile("Happy Holidays"));

    // --once: one mealplot start on this station and no timing, for a
    // profiler that follows the child (valgrind --trace-children=yes).
    if (argc > 1 && std::string(argv[1]) == "--once") return runChild(argv[0], "--mealplot") < 0 ? 1 : 0;

    std::vector<double> minimal, minimalText, mealplot;
    runChild(argv[0], "--mealplot");  // warm the caches for all three
    for (int i = 0; i < kRuns; ++i) {
        const double a = runChild(argv[0], "--minimal");
        const double b = runChild(argv[0], "--minimal-text");
        const double c = runChild(argv[0], "--mealplot");
        if (a < 0 || b < 0 || c < 0) {
            std::fprintf(stderr, "a child did not report its window (%.1f, %.1f, %.1f)\n", a, b, c);
            return 1;
        }
        minimal.push_back(a);
        minimalText.push_back(b);
        mealplot.push_back(c);
    }
    // Where mealplot's time goes, in a run apart so the timing above is not
    // disturbed by it.
    std::vector<double> app, fonts, window, steps, shown;
    for (int i = 0; i < kRuns; ++i) {
        QByteArray out;
        runChild(argv[0], "--mealplot-stages", &out);
        const int at = out.indexOf("stages");
        double a = 0, f = 0, b = 0, c = 0, d = 0;
        if (at < 0 || std::sscanf(out.constData() + at, "stages %lf %lf %lf %lf %lf", &a, &f, &b, &c, &d) != 5)
            continue;
        app.push_back(a);
        fonts.push_back(f);
        window.push_back(b);
        steps.push_back(c);
        shown.push_back(d);
    }
    const double m = median(minimal), t = median(minimalText), p = median(mealplot);
    std::printf("platform %s, %d runs each, median from process start to window shown\n",
                std::getenv("QT_QPA_PLATFORM"), kRuns);
    std::printf("minimal Qt Widgets window           : %8.1f ms\n", m);
    std::printf("minimal window with one text label  : %8.1f ms\n", t);
    std::printf("mealplot grid shown and focused     : %8.1f ms\n", p);
    std::printf("ratio to the minimal window         : %8.2f (aim: at most 1.5)\n", p / m);
    std::printf("ratio to the window with text       : %8.2f\n", p / t);
    if (!app.empty()) {
        std::printf("mealplot stages (median, from main): application %.1f ms, font database %.1f ms, "
                    "window and controls %.1f ms, start-up steps %.1f ms, shown %.1f ms\n",
                    median(app), median(fonts), median(window), median(steps), median(shown));
    }
    return 0;
}
