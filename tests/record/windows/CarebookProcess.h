#pragma once
// The built carebook run on a fixture station: scripted boxes, the dialog
// log, the offscreen platform or a virtual X display of the test's own.
#include <QProcess>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "FixtureStation.h"
#include "VirtualDisplay.h"

namespace ltc::record::test {

namespace fs = std::filesystem;
using ltc::test::FixtureStation;
using ltc::test::VirtualDisplay;
using ltc::test::waitFor;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ProgramRun {
    fs::path answers, log, output;
    QProcess p;
};

// How the run stands, for a failure's message.
inline std::string state(ProgramRun& r) { return ltc::test::programState(r.p, r.output); }

// On the offscreen platform unless `display` names an X display. Without
// answers the boxes are shown, to be answered on the display.
inline void start(ProgramRun& r, FixtureStation& st, const std::optional<std::string>& answers,
                  const QString& display = {}) {
    r.answers = st.root() / "answers.txt";
    r.log = st.root() / "dialogs.log";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("STATION_ROOT", QString::fromStdString(st.root().string()));
    env.remove("STATION_DIALOG_ANSWERS");
    if (answers) {
        std::ofstream(r.answers) << *answers;
        env.insert("STATION_DIALOG_ANSWERS", QString::fromStdString(r.answers.string()));
    }
    env.insert("STATION_DIALOG_LOG", QString::fromStdString(r.log.string()));
    if (display.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
    }
    r.p.setProcessEnvironment(env);
    r.output = st.root() / "program.out";
    ltc::test::sendOutputTo(r.p, r.output);
    r.p.start(QString(LTC_BIN_DIR) + "/carebook", {});
    ASSERT_TRUE(r.p.waitForStarted(10000));
}

}  // namespace ltc::record::test
