// Test programs that touch Qt widgets need the application object first; the
// offscreen platform is the default so tests never open a real window.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/core/Dialogs.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    // A scripted answer the box cannot take fails the test that gave it.
    ltc::ScriptedDialogs::setMisfitHandler([](const std::string& what) { ADD_FAILURE() << what; });
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
