#pragma once
// carebook's main window on a station of the test's own, started as the
// program starts it: the boxes scripted, the program's end noted in `ended`
// instead of quitting the test. A test lays the station (`st`), then calls
// ASSERT_NO_FATAL_FAILURE(startForm()) and drives `form` and its `editor`.
#include <gtest/gtest.h>

#include "FixtureStation.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/windows/form1.h"

namespace ltc::record::test {

class Form1Window : public ::testing::Test {
protected:
    void startForm() {
        form.onEnd = [this] { ended = true; };
        ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
        editor = control<FixedEditView>(&form, "RichTextBox1");
    }
    ltc::test::FixtureStation st;
    ScriptedDialogs dialogs{"carebook"};
    form1 form{dialogs};
    bool ended = false;
    FixedEditView* editor = nullptr;
};

}  // namespace ltc::record::test
