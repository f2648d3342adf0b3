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
    const StartupBench bench{"startup_carebook", "carebook", "form1", "VKT Resident Bedfolio    Esc=Quit",
                             "the record loaded, the caret on its line", describe};
    return runStartupBench(argc, argv, bench, station);
}
