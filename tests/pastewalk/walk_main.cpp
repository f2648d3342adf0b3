// The paste walk's programs run on X, on a virtual display of their own: its
// clipboard and selection belong to no program, which is what a desktop
// shows a station right after log-in, and what Qt's paste stumbles on. The
// display is started before the application object and ended after it.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "VirtualDisplay.h"
#include "platform/core/Dialogs.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ltc::ScriptedDialogs::setMisfitHandler([](const std::string& what) { ADD_FAILURE() << what; });
    if (::testing::GTEST_FLAG(list_tests)) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    ltc::test::VirtualDisplay display;
    if (!display.start()) {
        std::fprintf(stderr, "The walk needs an X display of its own: %s.\n", qPrintable(display.error()));
        return 1;
    }
    setenv("DISPLAY", qPrintable(display.name()), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
