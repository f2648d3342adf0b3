#include <gtest/gtest.h>

#include "platform/core/Dialogs.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // A scripted answer the box cannot take fails the test that gave it.
    ltc::ScriptedDialogs::setMisfitHandler([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
