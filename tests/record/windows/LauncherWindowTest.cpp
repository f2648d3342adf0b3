// The launch buttons through the real window, and the built program on a
// virtual X display, with the sibling test program in the programs folder.
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "CarebookProcess.h"
#include "RecordFixture.h"
#include "Siblings.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/Launcher.h"
#include "record/core/RecordLines.h"
#include "record/windows/form1.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr const char* kPrograms = "c:\\qmt\\prog";

std::string withLine(std::string text, int line1, int col1, const std::string& value) {
    text.replace(std::size_t(recordOffset(line1, col1)), value.size(), value);
    return text;
}

class LaunchWindow : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        st.write("c:\\qmt\\prog\\setup\\HYDSet.4", "");
    }
    FixtureStation st;
    SiblingPrograms progs{st, kPrograms};
    ScriptedDialogs dialogs{"carebook"};
};

// Typing, "Fluid R&es" with a worksheet program that copies the record it
// finds, Esc: the program saw what was typed, the caret came back on line 50,
// and what was typed is in the file.
TEST_F(LaunchWindow, FluidRestrictionSeesWhatWasTyped) {
    progs.install({"sipcalc"});
    progs.setScenario("sipcalc\tcopy\tc:\\qmt\\seen.txt\n");
    form1 form(dialogs);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    QTest::keyClicks(editor, "abc");
    const std::string typed = withLine(standardRecord(), 24, 2, "abc");
    ASSERT_EQ(editor->text(), typed);

    auto* fluid = control<CommandButton>(&form, "Command30");
    ASSERT_TRUE(fluid->isEnabled());
    QTest::mouseClick(fluid, Qt::LeftButton);
    EXPECT_EQ(progs.names(), std::vector<std::string>{"sipcalc"});
    EXPECT_EQ(st.read("c:\\qmt\\seen.txt"), typed);
    EXPECT_EQ(editor->text(), typed);
    EXPECT_EQ(editor->SelStart(), recordOffset(50, 2));
    EXPECT_EQ(form.state().Dirty, 1);

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(st.read(recordPath()), typed);
    EXPECT_TRUE(dialogs.shown().empty());
}

// The right button on "Assesme&nt" prints at once: the flag for it is made
// before the assessment runs; a left click makes none.
TEST_F(LaunchWindow, RightButtonOnTheAssessmentPrintsAtOnce) {
    progs.install({"halbrit"});
    progs.setScenario("halbrit\tcopy\tc:\\qmt\\autop-seen.txt\n");
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    const std::string caption = form.windowCaption();
    auto* assessment = control<CommandButton>(&form, "Command22");
    QTest::mouseClick(assessment, Qt::LeftButton);
    EXPECT_EQ(progs.names(), std::vector<std::string>{"halbrit"});
    EXPECT_FALSE(st.exists("c:\\qmt\\prog\\setup\\autop.4"));
    QTest::mousePress(assessment, Qt::RightButton);
    QTest::mouseRelease(assessment, Qt::RightButton);
    EXPECT_EQ(progs.names(), (std::vector<std::string>{"halbrit", "halbrit"}));
    EXPECT_TRUE(st.exists("c:\\qmt\\prog\\setup\\autop.4"));
    EXPECT_EQ(form.windowCaption(), caption);
    EXPECT_EQ(form.state().LoadState == kRightButton, false);
}

// ---- the built program ----

// Typing, Alt+Z with a program that writes line 60, Esc: the typed entry and
// the program's both reach the record file.
TEST(CarebookLaunch, TypedEntryAndTheProgramsChangeBothKept) {
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.error().toStdString();
    FixtureStation st;
    layStation(st);
    SiblingPrograms progs(st, kPrograms);
    progs.install({"fenwa"});
    progs.setScenario("fenwa\tline\t60\t11\tPRUNE JUICE 120CC\n");

    ProgramRun r;
    start(r, st, "", display.name());
    ASSERT_TRUE(display.focusWindow("Eleanor Whitfield"))
        << "no carebook window on " << display.name().toStdString() << state(r);
    display.xdotool({"type", "--delay", "30", "abc"});
    display.xdotool({"key", "--delay", "30", "alt+z"});
    ASSERT_TRUE(waitFor([&] { return progs.names().size() == 1; })) << "fenwa did not run";
    display.xdotool({"key", "--delay", "100", "Escape"});
    EXPECT_TRUE(r.p.waitForFinished(20000));
    std::string want = withLine(standardRecord(), 24, 2, "abc");
    want = withLine(want, 60, 11, "PRUNE JUICE 120CC");
    EXPECT_EQ(st.read(recordPath()), want);
    EXPECT_EQ(slurp(r.log), "");
}

}  // namespace
}  // namespace ltc::record
