#pragma once
// The built carebook run on a fixture station: scripted boxes, the dialog
// log, the offscreen platform or a virtual X display of its own.
#include <QProcess>
#include <gtest/gtest.h>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "FixtureStation.h"

namespace ltc::record::test {

namespace fs = std::filesystem;
using ltc::test::FixtureStation;

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct ProgramRun {
    fs::path answers, log;
    QProcess p;
};

// On the offscreen platform unless `display` names an X display.
inline void start(ProgramRun& r, FixtureStation& st, const std::string& answers, const QString& display = {}) {
    r.answers = st.root() / "answers.txt";
    r.log = st.root() / "dialogs.log";
    std::ofstream(r.answers) << answers;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("STATION_ROOT", QString::fromStdString(st.root().string()));
    env.insert("STATION_DIALOG_ANSWERS", QString::fromStdString(r.answers.string()));
    env.insert("STATION_DIALOG_LOG", QString::fromStdString(r.log.string()));
    if (display.isEmpty()) {
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display);
    }
    r.p.setProcessEnvironment(env);
    r.p.start(QString(LTC_BIN_DIR) + "/carebook", {});
    ASSERT_TRUE(r.p.waitForStarted(10000));
}

// Waits until the condition holds, up to 20 seconds.
inline bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// A virtual X display of its own: Xvfb picks a free display number and
// writes it to its output.
class VirtualDisplay {
public:
    ~VirtualDisplay() {
        if (xvfb_.state() != QProcess::NotRunning) {
            xvfb_.terminate();
            xvfb_.waitForFinished(10000);
        }
    }
    bool start() {
        xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!xvfb_.waitForStarted(10000)) return false;
        for (int i = 0; i < 200 && !xvfb_.canReadLine(); ++i) xvfb_.waitForReadyRead(100);
        const QByteArray number = xvfb_.readLine().trimmed();
        if (number.isEmpty()) return false;
        name_ = ":" + QString::fromLatin1(number);
        return true;
    }
    const QString& name() const { return name_; }
    // Runs xdotool on this display; its output.
    QString xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name_);
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        p.waitForFinished(30000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

    // Waits for a shown window whose title holds the text and gives it the
    // keyboard; false when none comes.
    bool focusWindow(const QString& title) const {
        QString window;
        if (!waitFor([&] {
                window = xdotool({"search", "--onlyvisible", "--name", title}).section('\n', 0, 0);
                return !window.isEmpty();
            }))
            return false;
        xdotool({"windowfocus", "--sync", window});
        return true;
    }

private:
    QProcess xvfb_;
    QString name_;
};

inline bool onPath(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

}  // namespace ltc::record::test
