#pragma once
// A virtual X display of a test's own, for the runs of a built program that
// need keys or a window system: Xvfb picks a free display number and writes
// it on its output; xdotool drives the windows on it and reads their places.
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <string>

namespace ltc::test {

// Waits until the condition holds, up to 20 seconds.
bool waitFor(const std::function<bool()>& done);

// True when the program is found on PATH.
bool onPath(const char* program);

// Sends a program's output and errors to a file: left on pipes that no one
// reads, they would stop the program once a pipe is full. Call it before
// the program starts.
void sendOutputTo(QProcess& program, const std::filesystem::path& file);

// How a started program stands, for the message of a test that waited for
// it in vain: still running, and what each of its threads waits in, or how
// it ended; then the last lines of the output it wrote to the file.
std::string programState(QProcess& program, const std::filesystem::path& output);

class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // Starts Xvfb with one screen of the size given; false, with what went
    // wrong in error(), when Xvfb or xdotool is missing or Xvfb does not start.
    // It needs no application object, so a display can be started before one.
    bool start(int width = 1280, int height = 1024);
    const QString& name() const { return name_; }
    const QString& error() const { return error_; }

    // Runs xdotool on this display; its output, trimmed.
    QString xdotool(const QStringList& args) const;
    // The first shown window whose title matches the pattern (xdotool's
    // regular expression), waited for; empty when none comes.
    QString findWindow(const QString& title) const;
    // Waits for a shown window whose title matches and gives it the
    // keyboard; false when none comes.
    bool focusWindow(const QString& title) const;
    // Where the window stands on the screen and its size; empty when unknown.
    QRect geometry(const QString& window) const;

private:
    QProcess xvfb_;
    QString name_;
    QString error_;
};

}  // namespace ltc::test
