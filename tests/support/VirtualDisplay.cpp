/*
 * Helpers for tests that start a program and drive it on an Xvfb display. waitFor polls a
 * condition, and sendOutputTo and programState capture a program's output and report how it
 * stands. VirtualDisplay starts one Xvfb server and learns its display name, then runs xdotool
 * against it with DISPLAY set to that name. start must succeed before xdotool, findWindow,
 * focusWindow or geometry are of use, since they rely on name_. The destructor stops the server,
 * first politely and then by force.
 */
#include "VirtualDisplay.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace ltc::test {

// Up to a minute: a program built with the sanitizers, started while the
// heaviest tests write their large files, took over 20 s to show its window.
bool waitFor(const std::function<bool()>& done) {
    // 1200 tries 50 ms apart is about 60 s; the final check after the loop still counts a
    // condition that came true during the last sleep.
    for (int i = 0; i < 1200; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

bool onPath(const char* program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

void sendOutputTo(QProcess& program, const std::filesystem::path& file) {
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setStandardOutputFile(QString::fromStdString(file.string()));
}

namespace {

std::string firstLine(const std::filesystem::path& file) {
    std::string line;
    std::ifstream in(file);
    std::getline(in, line);
    return line;
}

}  // namespace

std::string programState(QProcess& program, const std::filesystem::path& output) {
    std::ostringstream out;
    // A zero wait polls without blocking, so state() and the exit status take in a child that has
    // already ended.
    program.waitForFinished(0);
    if (program.state() != QProcess::NotRunning) {
        const std::filesystem::path proc = "/proc/" + std::to_string(program.processId());
        out << "\nthe program is still running";
        std::error_code ec;
        for (const auto& task : std::filesystem::directory_iterator(proc / "task", ec)) {
            // The state letter and the kernel function it sleeps in.
            const std::string stat = firstLine(task.path() / "stat");
            // The command name in stat sits in parentheses and may itself hold ')', hence the last
            // one; "123 (worker) S 1 ..." is cut to "123 (worker) S", keeping the state letter.
            const auto close = stat.rfind(')');
            out << "\n  thread " << task.path().filename().string() << ": "
                << (close == std::string::npos ? stat : stat.substr(0, close + 3)) << ", waits in "
                << firstLine(task.path() / "wchan");
        }
    } else if (program.exitStatus() == QProcess::CrashExit) {
        out << "\nthe program ended by a signal";
    } else {
        out << "\nthe program ended with exit code " << program.exitCode();
    }
    QFile log(QString::fromStdString(output.string()));
    std::string text = log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
    // Only the last 3000 characters are kept, marked with a leading "...".
    if (text.size() > 3000) text = "..." + text.substr(text.size() - 3000);
    out << "\nits output (" << output.string() << "):\n" << text;
    return out.str();
}

VirtualDisplay::~VirtualDisplay() {
    // A server never started, or already gone, needs no stopping.
    if (xvfb_.state() == QProcess::NotRunning) return;
    xvfb_.terminate();
    // Ten seconds for SIGTERM to end the server, then SIGKILL and up to five more.
    if (!xvfb_.waitForFinished(10000)) {
        xvfb_.kill();
        xvfb_.waitForFinished(5000);
    }
}

bool VirtualDisplay::start(int width, int height) {
    for (const char* program : {"Xvfb", "xdotool"}) {
        if (!onPath(program)) {
            error_ = QString("needs %1 (scripts/test installs it)").arg(program);
            return false;
        }
    }
    const QString screen = QString("%1x%2x24").arg(width).arg(height);
    // The display ends with this program, however it ends: a test that
    // crashes leaves no Xvfb behind.
    const pid_t parent = getpid();
    // Runs in the child before Xvfb: the kernel sends it SIGTERM when its parent dies, and if the
    // parent died before prctl took effect, the changed parent id makes the child quit at once.
    xvfb_.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
    });
    // -noreset: a server resets when its last client goes (a program ended,
    // each xdotool call), and a program connecting during the reset is
    // refused: "could not connect to display".
    xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    if (!xvfb_.waitForStarted(10000)) {
        error_ = "Xvfb did not start";
        return false;
    }
    // Up to 200 waits of 100 ms, about 20 s, for that line; a number "99" becomes the name ":99".
    for (int i = 0; i < 200 && !xvfb_.canReadLine(); ++i) xvfb_.waitForReadyRead(100);
    const QByteArray number = xvfb_.readLine().trimmed();
    if (number.isEmpty()) {
        error_ = "Xvfb named no display";
        return false;
    }
    name_ = ":" + QString::fromLatin1(number);
    return true;
}

QString VirtualDisplay::xdotool(const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", name_);
    p.setProcessEnvironment(env);
    p.start("xdotool", args);
    // Output is read even when xdotool has not finished within 30 s.
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

QString VirtualDisplay::findWindow(const QString& title) const {
    QString window;
    waitFor([&] {
        // xdotool prints one window id a line; only the first match is kept.
        window = xdotool({"search", "--onlyvisible", "--name", title}).section('\n', 0, 0);
        return !window.isEmpty();
    });
    return window;
}

bool VirtualDisplay::focusWindow(const QString& title) const {
    const QString window = findWindow(title);
    if (window.isEmpty()) return false;
    // --sync makes xdotool return only once the window has the focus.
    xdotool({"windowfocus", "--sync", window});
    return true;
}

QRect VirtualDisplay::geometry(const QString& window) const {
    // X=, Y=, WIDTH=, HEIGHT= one a line.
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
        const QString key = line.section('=', 0, 0), value = line.section('=', 1);
        if (key == "X") x = value.toInt();
        else if (key == "Y") y = value.toInt();
        else if (key == "WIDTH") w = value.toInt();
        else if (key == "HEIGHT") h = value.toInt();
    }
    // A zero or missing width or height, for instance when xdotool printed nothing, gives an empty
    // rectangle.
    return w > 0 && h > 0 ? QRect(x, y, w, h) : QRect();
}

}  // namespace ltc::test
