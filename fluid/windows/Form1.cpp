/*
 * Builds sipcalc's window from the control table, wires its buttons, printer box and editor keys
 * to handler methods, and serves as the worksheet logic's FluidHost. load runs the start-up in
 * order: station setup, resident check, local lock warning, printer list, then openWorksheet.
 * Every handler first checks ended_. endProgram sets that flag once, hides the window and calls
 * onEnd or quits, so events that arrive after the end do nothing.
 */
#include "fluid/windows/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <span>

#include "common/StationSetup.h"
#include "fluid/FluidSettings.h"
#include "fluid/windows/Form1Controls.h"
#include "fluid/HydEditor.h"
#include "fluid/Resident.h"
#include "fluid/Worksheet.h"
#include "fluid/WorksheetPrint.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/core/SharedDrive.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ExitPicture.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/print/Printers.h"

namespace ltc::fluid {

Form1::Form1(Dialogs& dialogs, Printers& printers, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), printers_(printers) {
    setObjectName("Form1");
    buildWindow();
}

Form1::~Form1() = default;

void Form1::buildWindow() {
    setBackColor(this, Rgb::fromVb(kForm1Grey));
    setAutoFillBackground(true);
    buildControls(this, std::span<const ControlSpec>(kForm1Controls, kForm1ControlCount));
    // The controls are found by the names in kForm1Controls, so these strings must match its rows.
    Command1 = control<CommandButton>(this, "Command1");
    Command4 = control<CommandButton>(this, "Command4");
    Command2 = control<CommandButton>(this, "Command2");
    Command6 = control<CommandButton>(this, "Command6");
    Command3 = control<CommandButton>(this, "Command3");
    Combo1 = control<QComboBox>(this, "Combo1");
    RichTextBox1 = control<FixedEditView>(this, "RichTextBox1");

    // A printer name may be typed; it is stored as typed when the program ends.
    Combo1->setEditable(true);
    // With NoInsert a typed name never joins the list, so combo indexes stay aligned with
    // printers_.names(), which Combo1_Click and CurPrn rely on.
    Combo1->setInsertPolicy(QComboBox::NoInsert);

    Command1->onClick = [this] { Command1_Click(); };
    Command2->onClick = [this] { Command2_Click(); };
    Command4->onClick = [this] { Command4_Click(); };
    Command6->setIcon(exitPicture());
    // The red picture button is a second exit sharing the "&x" handler.
    Command6->onClick = [this] { Command3_Click(); };
    Command3->onClick = [this] { Command3_Click(); };
    connect(Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
    RichTextBox1->onKeyDown = [this](int& KeyCode, int Shift) { editorKeyDown(KeyCode, Shift); };
    RichTextBox1->onKeyPress = [this](int& KeyAscii) { editorKeyPress(KeyAscii); };
    // The editor stays disabled until focusEditor enables it once a worksheet is open.
    RichTextBox1->setEnabled(false);
}

bool Form1::load() {
    resize(twipsToPixels(kForm1Width), twipsToPixels(kForm1Height));
    state_.LineLen = kHydLineLength;

    const SetupStatus status = setfac(state_.setup, SetupFlavour::Menu, kSipcalcSlots);
    if (status == SetupStatus::NotFound) {
        // Shows the facility name field when setfac left text there, otherwise the fixed not-found
        // message.
        dialogs_.ok(state_.setup.FacName.empty() ? std::string(kSetupNotFound) : state_.setup.FacName);
        endProgram();
        return false;
    }
    if (status == SetupStatus::Incomplete) {
        dialogs_.ok(state_.setup.problem);
        endProgram();
        return false;
    }
    if (const std::string refused = residentMismatch(state_, residentStartedFor()); !refused.empty()) {
        dialogs_.ok(refused);
        endProgram();
        return false;
    }

    // The folder checked is slot 2 followed by \data and the facility code.
    warnAboutLocalLocks({state_.setup.slot(2) + "\\data" + state_.FacCode()}, dialogs_);

    const auto& names = printers_.names();
    // notePrinters sets CurPrn; a negative value leaves the printer selection unchanged. The combo
    // rows follow names' order.
    notePrinters(state_, names, printers_.systemDefault());
    for (const auto& name : names) Combo1->addItem(bytesToQString(name));
    if (state_.CurPrn >= 0) printers_.setCurrentIndex(state_.CurPrn);

    return openWorksheet();
}

void Form1::applyPrinterChoice(const std::string& comboText) {
    // The listed printer is selected first; then the edit text is overwritten with the stored
    // text, so a typed name that matches no list entry still shows.
    if (state_.CurPrn >= 0) {
        printers_.setCurrentIndex(state_.CurPrn);
        Combo1->setCurrentIndex(state_.CurPrn);
    }
    Combo1->setEditText(bytesToQString(comboText));
}

bool Form1::openWorksheet() {
    applyPrinterChoice(getset(state_, printers_.names()));
    // Any outcome other than End keeps the window open.
    if (openHYD(state_, *this) == LoadHyd::End) {
        endProgram();
        return false;
    }
    return true;
}

FixedEditModel& Form1::editor() { return RichTextBox1->model(); }

void Form1::layoutEditor(const EditorLayout& layout) {
    // A layout with no rows is ignored, leaving the editor as it was.
    if (layout.rows <= 0) return;
    RichTextBox1->model().setVisibleRows(layout.rows);
    placeTwips(RichTextBox1, 120, 1080, cellsToTwipsX(layout.cols), cellsToTwipsY(layout.rows));
    // Only the width follows the layout; the window keeps its height.
    resize(twipsToPixels(layout.windowWidth), height());
}

void Form1::focusEditor() {
    RichTextBox1->setVisible(true);
    show();
    RichTextBox1->setEnabled(true);
    RichTextBox1->setFocus();
}

std::string Form1::caption() const { return qstringToBytes(windowTitle()); }
void Form1::setCaption(const std::string& caption) { setWindowTitle(bytesToQString(caption)); }
std::unique_ptr<PrintSurface> Form1::printerSurface() { return printers_.surfaceForCurrent(); }
std::string Form1::printerName() const { return printers_.current(); }
// Lets the window repaint between printed lines; clicks can also be delivered here, which is why
// the print buttons are disabled during a run.
void Form1::repaintWhilePrinting() { QApplication::processEvents(); }
DateTime Form1::now() const { return clockNow(); }

void Form1::Combo1_Click(int index) {
    // Only list picks arrive here; typed text is stored only by putset on exit.
    chooseListedPrinter(state_, printers_.names(), index);
    if (state_.CurPrn >= 0) printers_.setCurrentIndex(state_.CurPrn);
}

void Form1::Command3_Click() {
    // The guard stops a second putset when an exit comes after the program has already ended.
    if (ended_) return;
    // The combo's current text, typed or picked, is stored; only a failed write is told, and the
    // program ends either way.
    if (const SharedSaveOutcome stored = putset(state_, qstringToBytes(Combo1->currentText()), dialogs_);
        stored.status == SharedSaveOutcome::Status::Failed)
        dialogs_.ok(cannotWriteMessage(hydSetPath(state_), stored.failure));
    endProgram();
}

void Form1::closeEvent(QCloseEvent* e) {
    Command3_Click();
    // The close always goes ahead, even when the settings could not be written.
    e->accept();
}

void Form1::setPrintButtonsEnabled(bool on) {
    Command1->setEnabled(on);
    Command2->setEnabled(on);
}

void Form1::Command1_Click() {
    if (ended_) return;
    // Disabled for the whole run so that a click delivered by repaintWhilePrinting cannot start a
    // second print.
    setPrintButtonsEnabled(false);
    const bool end = printWorksheet(state_, *this);
    setPrintButtonsEnabled(true);
    if (end) endProgram();
}

void Form1::Command2_Click() {
    if (ended_) return;
    setPrintButtonsEnabled(false);
    const bool end = printSignRun(state_, *this);
    setPrintButtonsEnabled(true);
    if (end) endProgram();
}

void Form1::Command4_Click() {
    if (ended_) return;
    bool end = false;
    // true means the worksheet was reset and must be reopened, which also reapplies the printer
    // choice; otherwise end says whether to stop.
    if (resetHYD(state_, *this, end)) {
        // The result is not needed because openWorksheet ends the program itself on End.
        openWorksheet();
        return;
    }
    if (end) endProgram();
}

void Form1::editorKeyDown(int& KeyCode, int Shift) {
    if (ended_) {
        // Zeroing the key makes the editor drop it once the program has ended.
        KeyCode = 0;
        return;
    }
    if (hydKeyDown(RichTextBox1->model(), state_, KeyCode, Shift) == HydKey::SaveAndEnd) {
        // A save that fails keeps the window and the typing: the disk can be
        // freed and Esc pressed again, or the program left with "&x".
        if (const SharedSaveOutcome out = saveHYD(state_, dialogs_); !out) {
            if (out.status == SharedSaveOutcome::Status::Failed) dialogs_.ok(cannotWriteMessage(state_.HydFile, out.failure));
            return;
        }
        endProgram();
    }
}

void Form1::editorKeyPress(int& KeyAscii) {
    if (ended_) {
        KeyAscii = 0;
        return;
    }
    hydKeyPress(RichTextBox1->model(), state_, KeyAscii);
}

void Form1::endProgram() {
    if (ended_) return;
    // Set before hide and onEnd so that any re-entrant call returns at once.
    ended_ = true;
    hide();
    if (onEnd) onEnd();
    else QCoreApplication::quit();
}

}  // namespace ltc::fluid
