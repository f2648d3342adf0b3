// The paste walk's programs run on X, on a virtual display of their own: its
// clipboard and selection belong to no program, which is what a desktop
// shows a station right after log-in, and what Qt's paste stumbles on. The
// display is started before the application object and ended with it.
#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Dialogs.h"

namespace {

pid_t xvfb = -1;

// Xvfb picks a free display number and writes it to the descriptor it is
// given. It ends with this program, however this program ends: a crash the
// walk finds must not leave a display behind.
std::string startDisplay() {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t parent = getpid();
    xvfb = fork();
    if (xvfb < 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    if (xvfb == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        close(out[0]);
        dup2(out[1], 3);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string number;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') number += c;
    close(out[0]);
    return number.empty() ? std::string() : ":" + number;
}

void endDisplay() {
    if (xvfb <= 0) return;
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    xvfb = -1;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ltc::ScriptedDialogs::setMisfitHandler([](const std::string& what) { ADD_FAILURE() << what; });
    if (::testing::GTEST_FLAG(list_tests)) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    const std::string display = startDisplay();
    if (display.empty()) {
        std::fprintf(stderr, "Xvfb could not be started: the walk needs an X display of its own.\n");
        endDisplay();
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int rc = 1;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    endDisplay();
    return rc;
}
