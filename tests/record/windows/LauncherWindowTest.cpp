// The launch buttons through the real window, and the built program on a
// virtual X display, with the sibling test program in the programs folder.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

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

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool waitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// A virtual X display of its own: Xvfb picks a free display number.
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
    QString xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name_);
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        p.waitForFinished(30000);
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

private:
    QProcess xvfb_;
    QString name_;
};

// Typing, Alt+Z with a program that writes line 60, Esc: the typed entry and
// the program's both reach the record file.
TEST(CarebookLaunch, TypedEntryAndTheProgramsChangeBothKept) {
    ASSERT_FALSE(QStandardPaths::findExecutable("Xvfb").isEmpty()) << "needs Xvfb (scripts/test installs it)";
    ASSERT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "needs xdotool (scripts/test installs it)";
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << "Xvfb did not start";
    FixtureStation st;
    layStation(st);
    SiblingPrograms progs(st, kPrograms);
    progs.install({"fenwa"});
    progs.setScenario("fenwa\tline\t60\t11\tPRUNE JUICE 120CC\n");

    const fs::path answers = st.root() / "answers.txt";
    const fs::path log = st.root() / "dialogs.log";
    std::ofstream(answers) << "";
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("STATION_ROOT", QString::fromStdString(st.root().string()));
    env.insert("STATION_DIALOG_ANSWERS", QString::fromStdString(answers.string()));
    env.insert("STATION_DIALOG_LOG", QString::fromStdString(log.string()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display.name());
    p.setProcessEnvironment(env);
    p.start(QString(LTC_BIN_DIR) + "/carebook", {});
    ASSERT_TRUE(p.waitForStarted(10000));
    QString window;
    ASSERT_TRUE(waitFor([&] {
        window = display.xdotool({"search", "--onlyvisible", "--name", "Eleanor Whitfield"}).section('\n', 0, 0);
        return !window.isEmpty();
    })) << "no carebook window on " << display.name().toStdString();
    display.xdotool({"windowfocus", "--sync", window});
    display.xdotool({"type", "--delay", "30", "abc"});
    display.xdotool({"key", "--delay", "30", "alt+z"});
    ASSERT_TRUE(waitFor([&] { return progs.names().size() == 1; })) << "fenwa did not run";
    display.xdotool({"key", "--delay", "100", "Escape"});
    EXPECT_TRUE(p.waitForFinished(20000));
    std::string want = withLine(standardRecord(), 24, 2, "abc");
    want = withLine(want, 60, 11, "PRUNE JUICE 120CC");
    EXPECT_EQ(st.read(recordPath()), want);
    EXPECT_EQ(slurp(log), "");
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
}

}  // namespace
}  // namespace ltc::record
