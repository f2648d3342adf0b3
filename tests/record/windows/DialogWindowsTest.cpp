// The record's own dialogs in process: the pick lists, the last assessment
// dates and the RAP settings, opened from form1's buttons and driven by keys
// and clicks.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <filesystem>
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "Siblings.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/RecordLines.h"
#include "record/windows/Form2.h"
#include "record/windows/GetRP.h"
#include "record/windows/PickForm.h"
#include "record/windows/form1.h"

namespace ltc::record {
namespace {

using namespace test;

std::string icdLine(const std::string& code, const std::string& text) {
    return put(put(std::string(42, ' '), 1, code), 10, text).substr(0, 42) + "\r\n";
}
std::string medsLine(const std::string& text) { return put(std::string(80, ' '), 1, text).substr(0, 80) + "\r\n"; }

class OwnDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        st.write("c:\\qmt\\ref\\ICD911.VKT", icdLine("401.9", "HYPERTENSION") + icdLine("250.00", "DIABETES MELLITUS") +
                                                 icdLine("707.0", "PRESSURE ULCER") + icdLine("V58.6", "LONG TERM DRUGS"));
        st.write("c:\\qmt\\ref\\Meds", medsLine("  MEDICATIONS") + medsLine("") + medsLine("") + medsLine("") +
                                           medsLine("     ASPIRIN") + medsLine("     with food") +
                                           medsLine("     FUROSEMIDE") + medsLine("     morning"));
        form.onEnd = [] {};
        ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    }
    template <class T>
    T* in(QWidget* w, const char* name) {
        auto* c = control<T>(w, name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    std::string line(int n) const { return recordLine(form.editorText(), n).substr(0, 80); }

    FixtureStation st;
    ScriptedDialogs dialogs{"carebook"};
    form1 form{dialogs};
};

TEST_F(OwnDialogs, DiagnosisSearchPlaceDeleteAndClose) {
    auto* button = in<CommandButton>(&form, "Command13");
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ICD9* w = form.icd9();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(form.state().Dirty, 1);
    auto* text1 = in<TextBox>(w, "Text1");
    auto* list = in<FixedEditView>(w, "RichTextBox3");
    auto* block = in<FixedEditView>(w, "RichTextBox2");
    EXPECT_EQ(in<Label>(w, "Hint")->Caption(), "Press Enter to Start Search.");

    QTest::keyClicks(text1, "diab");
    QTest::keyClick(text1, Qt::Key_Return);
    EXPECT_EQ(list->SelStart(), 44);
    EXPECT_EQ(list->SelLength(), 40);
    QTest::mouseClick(in<CommandButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_EQ(block->text().substr(1, 40), "2    250.00   " + padCut("DIABETES MELLITUS", 26));
    EXPECT_EQ(text1->Text(), "");

    // F3 in the search box: slot 3.
    list->setSelStart(3 * 44);
    QTest::keyClick(text1, Qt::Key_F3);
    EXPECT_EQ(block->text().substr(2 * 82 + 6, 8), "V58.6   ");

    // "&Delete" on slot 1, answered Yes.
    block->setSelStart(5);
    dialogs.addAnswer("Yes");
    QTest::mouseClick(in<CommandButton>(w, "Command18"), Qt::LeftButton);
    EXPECT_EQ(trimRight(block->text().substr(1, 40)), "");

    // The red button closes: the block goes into the editor.
    form.setEditorText(form.editorText());  // the main window's text as it is now
    QTest::mouseClick(in<CommandButton>(w, "Command6"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(line(44).substr(1, 40), "4    V58.6    " + padCut("LONG TERM DRUGS", 26));
    EXPECT_EQ(trimRight(line(42).substr(1, 40)), "");
    EXPECT_EQ(form.selStart(), 3363);
    EXPECT_EQ(form.state().LoadState, kCaretPlaced);
}

TEST_F(OwnDialogs, MedicationsPlaceAndCloseByEsc) {
    form.Command12_Click();
    Meds* w = form.meds();
    ASSERT_NE(w, nullptr);
    auto* list = in<FixedEditView>(w, "RichTextBox3");
    EXPECT_EQ(list->SelStart(), 4 * 82);  // the first medication line
    list->setSelStart(6 * 82);
    QTest::mouseClick(in<CommandButton>(w, "Command2"), Qt::LeftButton);
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(line(65).substr(42, 18), "2   FUROSEMIDE    ");
    EXPECT_EQ(line(36).substr(64, 8), form.state().setup.StationStr[1]);
    EXPECT_EQ(form.selStart(), 5249);
}

TEST_F(OwnDialogs, LastAssessmentDatesByAltSlashAndTheFrame) {
    auto* editor = in<FixedEditView>(&form, "RichTextBox1");
    std::string t = form.editorText();
    t.replace(std::size_t(recordOffset(37, 36)), 8, "09-14-26");
    form.setEditorText(t);
    form.setSelStart(int(recordOffset(100, 11)));
    form.state().Dirty = 0;
    QTest::keyClick(editor, Qt::Key_Slash, Qt::AltModifier);
    Form2* w = form.form2();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->box(2)->Text(), "09-14-26");

    // Nothing changed: OK leaves the record unmarked, the caret where it was.
    QTest::mouseClick(in<CommandButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(form.state().Dirty, 0);
    EXPECT_EQ(form.selStart(), int(recordOffset(100, 11)));

    // Typed over and shortened by Delete, then closed by the frame.
    in<CommandButton>(&form, "Command19")->click();
    ASSERT_TRUE(w->isVisible());
    TextBox* pt = w->box(2);
    pt->setCursorPosition(0);
    QTest::keyClicks(pt, "05-06-2");
    QTest::keyClick(pt, Qt::Key_Delete);
    EXPECT_EQ(pt->Text(), "05-06-2");
    QTest::keyClicks(w->box(0), "06-14-2002");  // at most 8 characters
    EXPECT_EQ(w->box(0)->Text().size(), 8u);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(line(37).substr(35, 8), "05-06-2 ");
    EXPECT_EQ(line(36).substr(55, 8), "06-14-20");
    EXPECT_EQ(form.state().Dirty, 1);
}

TEST_F(OwnDialogs, RapSettingsStartTheRapProgram) {
    SiblingPrograms programs(st, "c:\\qmt\\prog");
    programs.install({"pelvane"});
    const char* getrap = "c:\\qmt\\prog\\setup\\getrap.4";
    const char* winrap = "c:\\qmt\\prog\\setup\\winrap.4";
    st.write("c:\\qmt\\prog\\setup\\keep", "");

    in<CommandButton>(&form, "Command20")->click();
    GetRP* w = form.getRP();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->box(0)->Text(), "");  // no getrap yet
    EXPECT_EQ(w->box(1)->Text(), "");

    // Refusals: nothing written, nothing started.
    struct Refusal {
        const char *begin, *end, *type, *message;
        int box;
    };
    const Refusal refusals[] = {{"-5", "9", "1", "Begin/End Raps must be numbers from 0 to 99.", 0},
                                {"5", "", "1", "Begin/End Raps must be numbers from 0 to 99.", 1},
                                {"5", "9", "x", "Rap Type must be a digit.", 2}};
    for (const auto& r : refusals) {
        w->box(0)->setText(r.begin);
        w->box(1)->setText(r.end);
        w->box(2)->setText(r.type);
        QTest::mouseClick(in<CommandButton>(w, "Command2"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts().back(), r.message);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_FALSE(st.exists(getrap));
    EXPECT_FALSE(st.exists(winrap));
    EXPECT_TRUE(programs.names().empty());

    // "&Cancel" stores the boxes; the next opening shows them.
    w->box(0)->setText(" 7");
    w->box(1)->setText("2.");
    w->box(2)->setText("3");
    QTest::mouseClick(in<CommandButton>(w, "Command3"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(st.read(getrap), " 72.3" + std::string(95, ' '));
    form.Command20_Click();
    EXPECT_EQ(w->box(0)->Text(), " 7");
    EXPECT_EQ(w->box(1)->Text(), "2.");

    // The frame's close stores nothing.
    w->box(0)->setText("9");
    w->close();
    EXPECT_EQ(st.read(getrap).substr(0, 5), " 72.3");

    // "&Assemble And Print": the request written, then the RAP program runs.
    form.Command20_Click();
    form.state().Dirty = 0;
    QTest::mouseClick(in<CommandButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_EQ(programs.names(), std::vector<std::string>{"pelvane"});
    EXPECT_EQ(st.read(winrap), "7 2 3     ");
    EXPECT_EQ(form.state().Dirty, 1);
    EXPECT_FALSE(w->isVisible());

    // The request is there before the program starts: a program that takes
    // it away leaves none behind.
    programs.setScenario(std::string("pelvane\tremove\t") + winrap + "\n");
    form.Command20_Click();
    QTest::mouseClick(in<CommandButton>(w, "Command2"), Qt::LeftButton);
    EXPECT_FALSE(st.exists(winrap));
    programs.setScenario("");
    programs.clearLog();

    // "&Load Rap Program": stored, started, no request.
    form.Command20_Click();
    w->box(2)->setText("1");
    QTest::mouseClick(in<CommandButton>(w, "Command1"), Qt::LeftButton);
    EXPECT_EQ(programs.names(), std::vector<std::string>{"pelvane"});
    EXPECT_EQ(st.read(getrap).substr(0, 5), " 72.1");
    EXPECT_FALSE(st.exists(winrap));
    EXPECT_EQ(programs.errors(), "");
}

// The four dialogs open centred on the screen; moved by the user and closed
// by their buttons, they open where they were left. The main window, which
// the user cannot move, has no maximize button and goes back to its place.
TEST_F(OwnDialogs, DialogsOpenCentredAndTheMainWindowKeepsItsPlace) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto offCentre = [&](const QWidget* w) {
        return (w->frameGeometry().center() - screen.center()).manhattanLength();
    };
    const auto click = [](QWidget* w, const char* button) {
        QTest::mouseClick(control<CommandButton>(w, button), Qt::LeftButton);
    };
    struct Opening {
        const char* name;
        std::function<QWidget*()> open;
        const char* closeButton;  // the dialog's own
    };
    const Opening kDialogs[] = {
        {"Form2", [&]() -> QWidget* { form.Command19_Click(); return form.form2(); }, "Command1"},
        {"GetRP", [&]() -> QWidget* { form.Command20_Click(); return form.getRP(); }, "Command3"},
        {"ICD9", [&]() -> QWidget* { form.Command13_Click(); return form.icd9(); }, "Command1"},
        {"Meds", [&]() -> QWidget* { form.Command12_Click(); return form.meds(); }, "Command1"},
    };
    for (const Opening& d : kDialogs) {
        SCOPED_TRACE(d.name);
        QWidget* w = d.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        EXPECT_LE(offCentre(w), 2);
        w->move(7, 9);
        click(w, d.closeButton);
        ASSERT_FALSE(w->isVisible());
        EXPECT_EQ(d.open(), w);
        EXPECT_EQ(w->pos(), QPoint(7, 9));
        w->close();  // by the frame: the next opening is a window made anew
        d.open();
        EXPECT_LE(offCentre(w), 2);
        w->close();
    }

    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.x(), 0);
    const QPoint place = form.pos();
    form.windowHandle()->setFramePosition(place + QPoint(120, 80));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.pos() == place; }, 2000));
}

// The demo's road: "D&iagnosis", "diab", Enter, "Place in &Next Blank", Esc
// fill resident 10234's first blank slot; closing "&Meds" dates line 36.
TEST(DemoPickLists, DiabetesIntoTheFirstBlankSlot) {
    FixtureStation st;
    std::filesystem::copy(std::filesystem::path(LTC_SOURCE_DIR) / "demo" / "station", st.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    ScriptedDialogs dialogs{"carebook"};
    form1 form(dialogs);
    form.onEnd = [] {};
    ASSERT_EQ(form.startUp(), StartUpOutcome::Running);
    const std::string before = form.editorText();
    QTest::mouseClick(control<CommandButton>(&form, "Command13"), Qt::LeftButton);
    ICD9* w = form.icd9();
    ASSERT_NE(w, nullptr);
    auto* text1 = control<TextBox>(w, "Text1");
    QTest::keyClicks(text1, "diab");
    QTest::keyClick(text1, Qt::Key_Return);
    QTest::mouseClick(control<CommandButton>(w, "Command2"), Qt::LeftButton);
    QTest::keyClick(text1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(dialogs.shown().empty());
    // Slots 1, 2 and 8 were filled: slot 3 is the first blank one.
    const std::string slot3 = recordLine(form.editorText(), 44).substr(1, 40);
    EXPECT_EQ(slot3.substr(5, 8), "250.01  ") << slot3;
    EXPECT_NE(slot3.find("DIABETES"), std::string::npos) << slot3;
    EXPECT_EQ(recordLine(form.editorText(), 42), recordLine(before, 42));

    form.Command12_Click();
    ASSERT_NE(form.meds(), nullptr);
    QTest::keyClick(control<FixedEditView>(form.meds(), "RichTextBox3"), Qt::Key_Escape);
    EXPECT_EQ(recordLine(form.editorText(), 36).substr(64, 8), form.state().setup.StationStr[1]);
    EXPECT_TRUE(dialogs.shown().empty());
}

}  // namespace
}  // namespace ltc::record
