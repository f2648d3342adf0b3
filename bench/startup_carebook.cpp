// carebook's start-up against its hand-built twin: the time from starting the
// process to the first paint of the record window, for carebook on the demo
// station (the current resident's record loaded, the caret on its line) and
// for startup_twin building the same controls as form1 (kinds, count, faces,
// sizes and texts, the editor a QPlainTextEdit holding the same record file
// with the caret at the same place) with plain Qt. A window with one label
// shows what any window with text pays (the font system's start); the
// programs' own parts are given beside it. The runs alternate so all see the
// same machine; medians of 15 each.
//
//     startup_carebook [--program <carebook>] [--twin <startup_twin>] [--runs <n>]
//     startup_carebook --describe <file>   the window written down for the twin, only
//
// --program times another build's carebook (the twin stays this build's).
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/StationPath.h"
#include "record/core/Caption.h"
#include "record/windows/form1.h"
#include "support/StartupBench.h"

using namespace ltc;
using namespace ltc::bench;

namespace {

// form1 after its start-up on the station, written down for the twin.
bool describe(int argc, char** argv, const std::string& path, int& controls) {
    QApplication app(argc, argv);
    ScriptedDialogs dialogs("carebook");
    auto form = std::make_unique<record::form1>(dialogs);
    if (form->startUp() != record::StartUpOutcome::Running) return false;
    const auto recordFile = resolveExisting(form->state().RecPath);
    const auto picture = resolveExisting(record::picturePath(form->state()));
    WindowDescription d(form.get(),
                        {{"RichTextBox1", recordFile ? QString::fromStdString(recordFile->string()) : QString()},
                         {"Image1", picture ? QString::fromStdString(picture->string()) : QString()}});
    controls = d.controls();
    // The record's lock and the single-instance guard go with the window, so
    // the programs timed next start as the only copy.
    form->onEnd = [] {};
    form.reset();
    return d.save(path);
}

}  // namespace

int main(int argc, char** argv) {
    DemoStation station(LTC_SOURCE_DIR);
    const StartupOptions o = startupOptions(argc, argv, "carebook");

    const std::string twinFile = (station.root() / "form1.twin").string();
    const std::string labelFile = (station.root() / "label.twin").string();
    int controls = 0;
    // --describe <file>: only the window written down, to look at.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--describe") return describe(argc, argv, argv[i + 1], controls) ? 0 : 1;
    if (!describe(argc, argv, twinFile, controls)) {
        std::fprintf(stderr, "carebook does not start on the demo station\n");
        return 1;
    }
    {
        QFile f(QString::fromStdString(labelFile));
        if (!f.open(QIODevice::WriteOnly)) return 1;
        f.write("window\tform1\t-\t0\t23\t803\t580\tSans Serif\t9\t0\t1\t\tVKT Resident Bedfolio    Esc=Quit\t\t\n"
                "label\tLabel1\t-\t10\t10\t200\t20\tSans Serif\t9\t0\t1\t\tVKT Resident Bedfolio\t\t0\n");
    }

    std::vector<double> program, twin, label;
    auto run = [&](const QString& exe, const QStringList& args, std::vector<double>* into) {
        const Start s = timeStart(exe, args, "form1");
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
    std::printf("startup_carebook: %s, platform %s, %d runs each, median from process start to the first paint "
                "of the record window\n",
                qPrintable(o.program), std::getenv("QT_QPA_PLATFORM"), o.runs);
    std::printf("  a window with one label (the font system's start):  %8.1f ms\n", l);
    std::printf("  the twin: form1's %d controls in plain Qt:          %8.1f ms   (%.1f ms beyond the label)\n",
                controls, t, t - l);
    std::printf("  carebook, the record loaded, the caret on its line:  %8.1f ms   (%.1f ms beyond the label)\n", p,
                p - l);
    if (const std::string boxes = station.dialogs(); !boxes.empty())
        std::printf("  message boxes met (a station fault?): %s\n", boxes.c_str());
    std::printf("  ratio: %.2f (aim: at most 1.2)\n", p / t);
    return 0;
}
