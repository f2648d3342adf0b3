/*
 * Lays a fresh copy of the demo station for one program and one screen mode, then works that
 * program's main form through its buttons so each window it opens is shown. Shown windows are
 * handed, with their names, to the caller's visitor. forEachDemoWindow picks the walker by program
 * name. Each walker owns its station copy, dialogs and forms only for the walk, so a DemoWindow's
 * pointer is good only inside the visit call. Order matters: each Command*_Click must run before
 * the accessor that returns the window it opens.
 */
#include "DemoWindows.h"

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "FixtureStation.h"
#include "fluid/windows/Form1.h"
#include "menu/core/MenuState.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form2.h"
#include "menu/windows/Form3.h"
#include "menu/windows/Form4.h"
#include "menu/windows/Form5.h"
#include "menu/windows/Form6.h"
#include "menu/windows/Form7.h"
#include "menu/windows/Form8.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/print/Printers.h"
#include "record/windows/Form2.h"
#include "record/windows/GetRP.h"
#include "record/windows/PickForm.h"
#include "record/windows/form1.h"

namespace ltc::test {

namespace fs = std::filesystem;

// overwrite_existing lets the copied demo files replace any file already at the same path under
// the fixture's root.
DemoStation::DemoStation(int scrMode) : now("STATION_NOW", "2026-12-15T09:00:00") {
    fs::copy(fs::path(LTC_SOURCE_DIR) / "demo" / "station", st.root(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Opening for both reading and writing in binary keeps the file's length and contents, so the
    // one put below changes a single byte in place.
    std::fstream setup(st.root() / "c" / "qmt" / "setup" / "F.VKT", std::ios::in | std::ios::out | std::ios::binary);
    // 199 * 32 + 8 = 6376, the ninth byte of the two-hundredth record when records are 32 bytes
    // long.
    setup.seekp(199 * 32 + 8);
    // The mode is stored as one ASCII digit, so mode 3 writes '3'.
    setup.put(char('0' + scrMode));
    prints = st.root() / "prints";
    fs::create_directories(prints);
}

namespace {

void shown(const char* program, const char* name, QWidget* w, const std::function<void(const DemoWindow&)>& visit) {
    ASSERT_NE(w, nullptr) << program << " " << name;
    w->show();
    // Processing events lets the show and the layout it triggers run before the visitor measures
    // the window.
    QApplication::processEvents();
    visit({program, name, w});
}

void mealplotWindows(int scrMode, const std::function<void(const DemoWindow&)>& visit) {
    DemoStation demo(scrMode);
    menu::MenuState state;
    // "Em&ail" asks for an alternate facility name: none.
    ScriptedDialogs dialogs{"mealplot", {""}};
    menu::Form1 form(state, dialogs, Printers::virtualOnly(demo.prints, {"PDF"}));
    // The quit handler is set to do nothing, so quitting the form during the walk calls only this
    // empty handler.
    form.onQuit = [](int) {};
    ASSERT_TRUE(form.startUp());
    shown("mealplot", "Form1", &form, visit);
    // The preview comes straight after startUp, with no click.
    shown("mealplot", "Form8", form.preview(), visit);
    form.Command2_Click();
    shown("mealplot", "Form2", form.form2(), visit);
    form.Command6_Click();
    shown("mealplot", "Form3", form.form3(), visit);
    form.Command8_Click();
    shown("mealplot", "Form4", form.form4(), visit);
    form.Command9_Click();
    shown("mealplot", "Form5", form.form5(), visit);
    // One Command9_Click opens both Form5 and Form6.
    shown("mealplot", "Form6", form.form6(), visit);
    form.Command10_Click();
    // form7() gives a reference rather than a pointer, hence the address taken here.
    shown("mealplot", "Form7", &form.form7(), visit);
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
}

void carebookWindows(int scrMode, const std::function<void(const DemoWindow&)>& visit) {
    DemoStation demo(scrMode);
    ScriptedDialogs dialogs{"carebook"};
    record::form1 form(dialogs);
    form.onEnd = [] {};
    // Only a start-up that reports Running lets the walk go on; any other outcome ends it at this
    // assertion.
    ASSERT_EQ(form.startUp(), record::StartUpOutcome::Running);
    shown("carebook", "form1", &form, visit);
    // The food categories over the editor.
    QTest::mouseClick(control<CommandButton>(&form, "Command33"), Qt::LeftButton);
    // The same widget is handed over a second time under another name, so a caller that tells
    // windows apart by pointer meets it twice.
    shown("carebook", "form1 with the food categories", &form, visit);
    QTest::mouseClick(control<CommandButton>(&form, "Command33"), Qt::LeftButton);
    form.Command19_Click();
    shown("carebook", "Form2", form.form2(), visit);
    form.Command20_Click();
    shown("carebook", "GetRP", form.getRP(), visit);
    form.Command13_Click();
    shown("carebook", "ICD9", form.icd9(), visit);
    form.Command12_Click();
    shown("carebook", "Meds", form.meds(), visit);
    // Hiding every top-level widget leaves no window of this program shown when the walk ends.
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
}

void sipcalcWindows(int scrMode, const std::function<void(const DemoWindow&)>& visit) {
    DemoStation demo(scrMode);
    ScriptedDialogs dialogs{"sipcalc"};
    Printers printers = Printers::virtualOnly(demo.prints, {"PDF"});
    fluid::Form1 form(dialogs, printers);
    form.onEnd = [] {};
    ASSERT_TRUE(form.load());
    shown("sipcalc", "Form1", &form, visit);
    // sipcalc opens one window, so only that form is hidden.
    form.hide();
}

}  // namespace

void forEachDemoWindow(const std::string& program, int scrMode, const std::function<void(const DemoWindow&)>& visit) {
    // Each call builds its own station copy.
    if (program == "mealplot") mealplotWindows(scrMode, visit);
    else if (program == "carebook") carebookWindows(scrMode, visit);
    else if (program == "sipcalc") sipcalcWindows(scrMode, visit);
    else FAIL() << "no program " << program;
}

}  // namespace ltc::test
