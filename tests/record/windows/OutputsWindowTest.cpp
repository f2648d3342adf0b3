// The outputs in the window: typing, "E&-Mail" with a browser that keeps a
// copy of its page, Esc; Alt+A with a test program that leaves code 62, a
// letter typed where the labs jump put the caret, Esc: the record as the
// core makes it of the same keys.
#include <QTest>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CarebookProcess.h"
#include "Form1Window.h"
#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "Siblings.h"
#include "platform/core/Dialogs.h"
#include "platform/core/VbKeys.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "record/windows/form1.h"

namespace ltc::record {
namespace {

using namespace test;

using OutputsInWindow = Form1Window;

TEST_F(OutputsInWindow, TypeThenEmailThenEsc) {
    layStation(st);
    st.write("c:\\qmt\\email\\keep", "");
    const auto script = st.root() / "browser.sh";
    const auto copy = st.root() / "opened.htm";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\ncp \"$1\" '" << copy.string() << "'\n";
    }
    chmod(script.c_str(), 0755);
    ScopedEnv browser("STATION_BROWSER", script.string());
    ASSERT_NO_FATAL_FAILURE(startForm());
    QTest::keyClicks(editor, "xyz");  // line 24 from column 2
    auto* email = control<CommandButton>(&form, "Command40");
    ASSERT_TRUE(email->isEnabled());
    QTest::mouseClick(email, Qt::LeftButton);
    std::ifstream in(copy, std::ios::binary);
    const std::string page(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(page.find("|xyz"), std::string::npos);
    EXPECT_EQ(page, st.read("c:\\qmt\\email\\C10234.htm"));
    EXPECT_EQ(form.editorText().find("<HTML>"), std::string::npos);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    const std::string rec = st.read(recordPath());
    EXPECT_EQ(recordField(rec, 24, 2, 3), "xyz");
    EXPECT_TRUE(dialogs.shown().empty());
}

// The record after F4, a "q" and the save, in the core alone.
std::string afterLabsJumpAndALetter(const SetupOptions& o) {
    std::string want;
    {
        FixtureStation twinStation;
        layStation(twinStation, o);
        RecordState s;
        ScriptedRecordHost host;
        EXPECT_EQ(setfac(s, host), SetfacOutcome::Ready);
        EXPECT_EQ(LoadRec(s, host), LoadOutcome::Done);
        int key = 115, shift = 0, letter = 'q';
        (void)KeyDown(s, host, key, shift);
        KeyPress(s, host, letter);
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
        want = twinStation.read(recordPath());
    }
    return want;
}

// The working date and the labs' entry date (station string 3).
SetupOptions pinnedDates() {
    SetupOptions o;
    o.stationStr = {"", "12-15-26", "", "12-14-26", "", ""};
    return o;
}

// The first lab line of the fixture's record with no results: the labs date
// the jump wrote and the letter typed after it.
void expectDatedLabLineWithLetter(const std::string& rec) {
    long found = 0;
    for (int n = 131; n <= 150 && !found; ++n)
        if (recordField(rec, n, 11, 1) == "q") found = n;
    ASSERT_NE(found, 0) << "no lab line holds the letter";
    EXPECT_EQ(recordField(rec, int(found), 2, 8), "12-14-26");
}

TEST_F(OutputsInWindow, AltAWithCode62ThenALetterThenEsc) {
    const SetupOptions o = pinnedDates();
    const std::string want = afterLabsJumpAndALetter(o);
    layStation(st, o);
    st.write("c:\\qmt\\prog\\setup\\HYDSet.4", "");
    SiblingPrograms progs(st, "c:\\qmt\\prog");
    progs.install({"bravol"});
    progs.setScenario("bravol\tcode\t62\n");
    ASSERT_NO_FATAL_FAILURE(startForm());
    QTest::keyClick(editor, Qt::Key_A, Qt::AltModifier);
    // The code took the caret to the first free lab line.
    const int line = editor->SelStart() / 82 + 1;
    EXPECT_GE(line, 131);
    EXPECT_LE(line, 150);
    QTest::keyClicks(editor, "q");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(progs.names(), std::vector<std::string>{"bravol"});
    EXPECT_EQ(st.read(recordPath()), want);
    expectDatedLabLineWithLetter(st.read(recordPath()));
    EXPECT_TRUE(dialogs.shown().empty());
}

// The built program on a virtual display: Alt+A with a test bravol that
// leaves code 62, a letter, Esc.
TEST(CarebookOutputs, AltAOnAVirtualDisplay) {
    const SetupOptions o = pinnedDates();
    const std::string want = afterLabsJumpAndALetter(o);
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.error().toStdString();
    FixtureStation st;
    layStation(st, o);
    st.write("c:\\qmt\\prog\\setup\\HYDSet.4", "");
    SiblingPrograms progs(st, "c:\\qmt\\prog");
    progs.install({"bravol"});
    progs.setScenario("bravol\tcode\t62\n");
    ProgramRun r;
    start(r, st, "", display.name());
    ASSERT_TRUE(display.focusWindow("Eleanor Whitfield"))
        << "no carebook window on " << display.name().toStdString() << state(r);
    display.xdotool({"key", "--delay", "30", "alt+a"});
    ASSERT_TRUE(waitFor([&] { return progs.names().size() == 1; })) << "bravol did not run";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    display.xdotool({"type", "--delay", "30", "q"});
    display.xdotool({"key", "--delay", "100", "Escape"});
    EXPECT_TRUE(r.p.waitForFinished(20000));
    EXPECT_EQ(st.read(recordPath()), want);
    expectDatedLabLineWithLetter(st.read(recordPath()));
    EXPECT_EQ(slurp(r.log), "");
}

}  // namespace
}  // namespace ltc::record
