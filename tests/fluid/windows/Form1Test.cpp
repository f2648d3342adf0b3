// The whole program: in process on a fixture station with scripted dialogs and
// the virtual printer, and the built binary for the ways it ends at start-up.
#include "fluid/windows/Form1.h"

#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <optional>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "FluidFixture.h"
#include "fluid/Worksheet.h"
#include "platform/core/Fields.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/print/Printers.h"

namespace ltc::fluid {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class WholeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        test::layStation(st);
        printFolder = st.root() / "prints";
        fs::create_directories(printFolder);
    }
    test::FixtureStation st;
    fs::path printFolder;
    ScriptedDialogs dialogs{"sipcalc"};
};

// Loads the worksheet for resident 10234, types an amount, prints the sign with Command2, then
// leaves with Esc, and checks the saved file and the virtual printer's output.
TEST_F(WholeProgram, TypeAnAmountPrintTheSignAndLeaveWithEsc) {
    Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
    Form1 form(dialogs, printers);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.windowTitle().toStdString(), "Fluid Restriction for 112-A  Eleanor Whitfield        ");
    EXPECT_EQ(control<QComboBox>(&form, "Combo1")->currentText(), "PDF");

    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    ASSERT_NE(editor, nullptr);
    const std::string built = st.read(test::worksheetPath("10234"));
    ASSERT_EQ(built.size(), kHydBytes);
    EXPECT_EQ(editor->SelStart(), 48 * 82 + 11);
    EXPECT_EQ(editor->firstVisibleLine(), 39);  // screen mode 1: 22 rows
    // The window's width is given in twips and compared after conversion, so the check holds at
    // any screen resolution.
    EXPECT_EQ(form.width(), twipsToPixels(10500));

    QTest::keyClicks(editor, "25");  // the breakfast amount, past the separator
    // Command2 prints the sign; with a virtual printer nothing goes wrong, so no box may appear.
    QTest::mouseClick(control<CommandButton>(&form, "Command2"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.shown().empty());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);

    std::string expected = built;
    expected.replace(48 * 82 + 12, 2, "25");
    EXPECT_EQ(st.read(test::worksheetPath("10234")), expected);
    EXPECT_FALSE(st.exists(test::kHydSetPath));  // Esc stores no printer choice

    // The virtual printer numbers its jobs: the first job on "PDF" leaves a journal 0001-PDF.txt,
    // plus 0001-PDF.pdf.
    const std::string journal = slurp(printFolder / "0001-PDF.txt");
    // Each journal line is tab-separated: "text", the position, the font, the size, three more
    // fields, and then the printed words. The journal is printed when the check fails.
    EXPECT_NE(journal.find("text\t1000,6000\tTimes New Roman\t24\t1\t0\t0\tBrk: 250 cc\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("text\t1900,1300\tTimes New Roman\t36\t1\t0\t0\t1500 cc Fluid Restriction\n"), std::string::npos);
    EXPECT_NE(journal.find("\tNight Shift: 100 cc\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(printFolder / "0001-PDF.pdf"));
}

// Each of the three exits must store the combo's text as the printer choice and leave the
// worksheet as load built it, so the typed "9" is discarded.
TEST_F(WholeProgram, ExitsStoreThePrinterAndKeepTheFileAsSaved) {
    const std::vector<std::pair<const char*, std::function<void(Form1&)>>> exits = {
        {"&x", [](Form1& f) { QTest::mouseClick(control<CommandButton>(&f, "Command3"), Qt::LeftButton); }},
        {"red button", [](Form1& f) { QTest::mouseClick(control<CommandButton>(&f, "Command6"), Qt::LeftButton); }},
        {"close box", [](Form1& f) { f.close(); }},
    };
    for (const auto& [name, leave] : exits) {
        SCOPED_TRACE(name);
        Printers printers = Printers::virtualOnly(printFolder, {"PDF", "Ward"});
        // The printer setting is a 100-byte record: "Ward" padded with 96 blanks, and later "Typed
        // Name" padded with 90.
        st.write(test::kHydSetPath, "Ward" + std::string(96, ' '));
        // Removing the worksheet makes load build it anew, so "built" is what load wrote, not what
        // an earlier pass left behind.
        fs::remove(st.hostPath(test::worksheetPath("10234")));
        Form1 form(dialogs, printers);
        int ends = 0;
        form.onEnd = [&] { ++ends; };
        ASSERT_TRUE(form.load());
        // Load picks the printer named in the stored setting.
        EXPECT_EQ(printers.current(), "Ward");
        const std::string built = st.read(test::worksheetPath("10234"));

        QTest::keyClicks(control<FixedEditView>(&form, "RichTextBox1"), "9");
        control<QComboBox>(&form, "Combo1")->setEditText("Typed Name");
        leave(form);
        // Exactly one end is expected: leaving through a button must not report a second end when
        // the window then closes.
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(st.read(test::worksheetPath("10234")), built);
        EXPECT_EQ(st.read(test::kHydSetPath), "Typed Name" + std::string(90, ' '));
    }
}

// carebook names the resident it started the worksheet for: a setup file
// whose record 1 names another one (a station sharing it switched residents
// meanwhile) opens nothing and touches no file, nor does a value that names
// no resident; started on its own, or for record 1's resident, the worksheet
// opens.
TEST_F(WholeProgram, AStartForAnotherResidentThanRecord1OpensNothing) {
    // The refusal names both the resident asked for and the one record 1 now holds.
    const std::string otherResident =
        "Worksheet for Resident 10105 NOT Opened: c:\\qmt\\setup\\F.VKT now names Resident 10234 (another station "
        "sharing it changed residents).  Start it again from the Bedfolio.";
    // The refusal quotes the value exactly as handed over, blanks included.
    const auto noId = [](const char* shown) {
        return std::string("Worksheet NOT Opened: the resident handed over by the Bedfolio, \"") + shown +
               "\", is not a valid resident id.  Start it again from the Bedfolio.";
    };
    struct Case {
        const char* name;
        const char* startedFor;  // nullptr: the variable is not set
        std::string refused;     // empty: the worksheet opens
    };
    // Blanks around a valid id are not trimmed; the value must be the id exactly.
    const Case kCases[] = {
        {"started on its own", nullptr, ""},
        {"started for record 1's resident", "10234", ""},
        {"started for another resident", "10105", otherResident},
        {"empty", "", noId("")},
        {"letters", "abc", noId("abc")},
        {"path characters", "..\\..\\x", noId("..\\..\\x")},
        {"a blank before record 1's resident", " 10234", noId(" 10234")},
        {"a blank after record 1's resident", "10234 ", noId("10234 ")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const bool opens = c.refused.empty();
        // Without the old worksheet, its presence after load shows whether this start built one.
        fs::remove(st.hostPath(test::worksheetPath("10234")));
        // A record for 10105 exists, so any refusal of 10105 comes from the mismatch with record 1
        // and not from a missing record.
        st.write(test::recordPath("10105"), test::standardRecord());
        // The optional leaves the variable unset for the case with no value, and it lives for one
        // pass of the loop only.
        std::optional<test::ScopedEnv> env;
        if (c.startedFor) env.emplace("STATION_RESIDENT", c.startedFor);
        Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
        ScriptedDialogs boxes{"sipcalc"};
        Form1 form(boxes, printers);
        bool ended = false;
        form.onEnd = [&] { ended = true; };
        EXPECT_EQ(form.load(), opens);
        EXPECT_EQ(ended, !opens);
        // A refused start must not build the worksheet of record 1's resident either.
        EXPECT_EQ(st.exists(test::worksheetPath("10234")), opens);
        EXPECT_FALSE(st.exists(test::worksheetPath("10105")));
        EXPECT_EQ(boxes.texts(), opens ? std::vector<std::string>{} : std::vector<std::string>{c.refused});
        // Neither opening nor refusing stores a printer choice.
        EXPECT_FALSE(st.exists(test::kHydSetPath));
    }
}

// Esc on a full disk: the box says the disk is full, and the window and
// the typing stay so that Esc can be pressed again once there is room.
TEST_F(WholeProgram, EscOnAFullDiskSaysSoAndKeepsTheWindow) {
    Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
    Form1 form(dialogs, printers);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_TRUE(form.load());
    const std::string built = st.read(test::worksheetPath("10234"));
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    QTest::keyClicks(editor, "25");
    {
        // Writes larger than 1000 bytes fail while the limit lives; the braces end it before the
        // second Esc.
        test::FileSizeLimit limit(1000);
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"c:\\qmt\\fluid\\mis4\\10234F.4 cannot be written: the disk is full."});
    EXPECT_FALSE(ended);
    // The failed save leaves the file as built, not half-written.
    EXPECT_EQ(st.read(test::worksheetPath("10234")), built);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(ended);
    EXPECT_EQ(field(hydLine(st.read(test::worksheetPath("10234")), 49), 13, 3), "250");
}

// "&x" on a full disk: the printer choice cannot be stored, and the box
// says why before the program ends (no question about the lock file first).
TEST_F(WholeProgram, LeavingOnAFullDiskSaysWhyThePrinterIsNotStored) {
    Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
    Form1 form(dialogs, printers);
    bool ended = false;
    form.onEnd = [&] { ended = true; };
    ASSERT_TRUE(form.load());
    {
        // 50 bytes is less than the 100-byte printer record, so storing the setting fails.
        test::FileSizeLimit limit(50);
        QTest::mouseClick(control<CommandButton>(&form, "Command3"), Qt::LeftButton);
    }
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"c:\\qmt\\prog\\setup\\HYDSet.4 cannot be written: the disk is full."});
    // Unlike Esc on a full disk, leaving still ends the program after the box.
    EXPECT_TRUE(ended);
}

TEST_F(WholeProgram, PrintButtonsOnAFailingPrinter) {
    // The test expects every print job on this printer to fail.
    Printers printers = Printers::virtualOnly(printFolder, {"Ward!fail"});
    Form1 form(dialogs, printers);
    form.onEnd = [] {};
    ASSERT_TRUE(form.load());
    const QString caption = form.windowTitle();
    QTest::mouseClick(control<CommandButton>(&form, "Command1"), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Printing failed on Ward!fail."});
    // The caption is shown unchanged after the failure, and the button is enabled again.
    EXPECT_EQ(form.windowTitle(), caption);
    EXPECT_TRUE(control<CommandButton>(&form, "Command1")->isEnabled());
    EXPECT_FALSE(form.ended());
}

TEST_F(WholeProgram, ResetAnsweredYesDropsTheEdits) {
    Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
    Form1 form(dialogs, printers);
    form.onEnd = [] {};
    ASSERT_TRUE(form.load());
    const std::string built = st.read(test::worksheetPath("10234"));
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    QTest::keyClicks(editor, "77");
    // The answer is queued before the click, because the scripted box takes its answer from the
    // queue when it appears.
    dialogs.addAnswer("Yes");
    QTest::mouseClick(control<CommandButton>(&form, "Command4"), Qt::LeftButton);
    EXPECT_EQ(editor->text(), built);
    EXPECT_EQ(form.state().HydText, built);
    EXPECT_EQ(editor->SelStart(), 48 * 82 + 11);
}

TEST_F(WholeProgram, EditorKeysReachTheWorksheetRules) {
    Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
    Form1 form(dialogs, printers);
    form.onEnd = [] {};
    ASSERT_TRUE(form.load());
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    const std::string built = editor->text();
    const int line49 = 48 * 82;
    // From column 12 (offset 11), Right moves to offset 12, the first byte after the separator.
    QTest::keyClick(editor, Qt::Key_Right);  // past the separator in column 12
    QTest::keyClick(editor, Qt::Key_Tab);
    // Tab jumps to the next field of the same line, at offset 61.
    EXPECT_EQ(editor->SelStart(), line49 + 61);
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editor->SelStart(), line49 + 12);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Columns 1-12 are protected: back to the last field of line 48.
    EXPECT_EQ(editor->SelStart(), line49 - 82 + 70);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(editor->SelStart(), line49 + 1);
    EXPECT_EQ(editor->text(), built);
    EXPECT_FALSE(form.ended());
}

// The window's access keys work while the worksheet editor has the focus,
// as they do from every other control.
TEST_F(WholeProgram, AccessKeysWorkFromTheEditor) {
    // Each entry pairs an access key with the check that shows its button was pressed.
    struct Key {
        const char* name;
        Qt::Key key;
        std::function<void(const fs::path& prints, const ScriptedDialogs& shown, bool ended)> check;
    };
    const Key kKeys[] = {
        {"Alt+P prints the worksheet", Qt::Key_P,
         [](const fs::path& prints, const ScriptedDialogs&, bool) { EXPECT_TRUE(fs::exists(prints / "0001-PDF.pdf")); }},
        {"Alt+S prints the sign", Qt::Key_S,
         [](const fs::path& prints, const ScriptedDialogs&, bool) {
             EXPECT_NE(slurp(prints / "0001-PDF.txt").find("cc Fluid Restriction"), std::string::npos);
         }},
        {"Alt+R asks to reset", Qt::Key_R,
         [](const fs::path&, const ScriptedDialogs& shown, bool) {
             EXPECT_EQ(shown.texts(), std::vector<std::string>{" ERASE and Setup Worksheet ?"});
         }},
        {"Alt+X ends", Qt::Key_X, [](const fs::path&, const ScriptedDialogs&, bool ended) { EXPECT_TRUE(ended); }},
    };
    for (const auto& k : kKeys) {
        SCOPED_TRACE(k.name);
        // Emptying the print folder restarts job numbering at 0001, so old output cannot satisfy a
        // check.
        for (const auto& e : fs::directory_iterator(printFolder)) fs::remove(e.path());
        ScriptedDialogs boxes{"sipcalc"};
        Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
        Form1 form(boxes, printers);
        bool ended = false;
        form.onEnd = [&] { ended = true; };
        ASSERT_TRUE(form.load());
        // Access keys reach the window only while it is active, so the test waits for that before
        // typing.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* editor = control<FixedEditView>(&form, "RichTextBox1");
        // Load must leave the focus in the editor; otherwise the test would not be pressing the
        // key from the editor.
        ASSERT_TRUE(editor->hasFocus());
        QTest::keyClick(editor, k.key, Qt::AltModifier);
        // A button's access key presses it and lets go a moment later.
        QTest::qWait(300);
        k.check(printFolder, boxes, ended);
    }
}

// The built program under the offscreen platform, answering its boxes from a file.
TEST_F(WholeProgram, TheRedExitButtonShowsTheExitPicture) {
    Printers printers = Printers::virtualOnly(printFolder, {"PDF"});
    Form1 form(dialogs, printers);
    form.onEnd = [] {};
    ASSERT_TRUE(form.load());
    // The red exit button carries a picture instead of a caption.
    auto* red = control<CommandButton>(&form, "Command6");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->text(), "");
    EXPECT_FALSE(red->icon().isNull());
}

struct BinaryCase {
    const char* name;
    // The station function prepares a fresh fixture station; for "no setup file" it does nothing,
    // so nothing is laid.
    std::function<void(test::FixtureStation&)> station;
    // logLine is the one line the binary must write to its dialog log before ending.
    std::string logLine;
};

TEST(SipcalcBinary, EndsWithItsMessageWhenSomethingIsMissing) {
    const BinaryCase cases[] = {
        {"no setup file", [](test::FixtureStation&) {}, "OK\tsipcalc\tCannot Find Setup File\tOK"},
        {"no template",
         [](test::FixtureStation& f) {
             test::layStation(f);
             fs::remove(f.hostPath(test::kTemplatePath));
         },
         "OK\tsipcalc\tc:\\\\qmt\\\\fluidtpl\\\\hyd.1 NOT FOUND\tOK"},
        {"no record",
         [](test::FixtureStation& f) {
             test::layStation(f);
             fs::remove(f.hostPath(test::recordPath("10234")));
         },
         "OK\tsipcalc\tc:\\\\qmt\\\\resdata\\\\data4\\\\10234.~4 NOT FOUND\tOK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureStation st;
        c.station(st);
        const fs::path answers = st.root() / "answers.txt";
        const fs::path log = st.root() / "dialogs.log";
        // One "OK" answers the single box the binary shows before it ends.
        std::ofstream(answers) << "OK\n";

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("STATION_ROOT", QString::fromStdString(st.root().string()));
        env.insert("STATION_DIALOG_ANSWERS", QString::fromStdString(answers.string()));
        env.insert("STATION_DIALOG_LOG", QString::fromStdString(log.string()));
        // The binary is pointed at a print folder under the station root, though none of these
        // cases gets as far as printing.
        env.insert("STATION_PRINT_TO", QString::fromStdString((st.root() / "prints").string()));
        // The offscreen platform lets the binary run without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QString(LTC_BIN_DIR) + "/sipcalc", {});
        // Thirty seconds are allowed; a binary that stays on its box past that fails the test.
        ASSERT_TRUE(p.waitForFinished(30000)) << "sipcalc did not end";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // Ending on a missing file still counts as a normal end with exit code 0.
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(slurp(log), c.logLine + "\n");
        // None of the failed starts may leave a worksheet behind.
        EXPECT_FALSE(st.exists(test::worksheetPath("10234")));
    }
}

}  // namespace
}  // namespace ltc::fluid
