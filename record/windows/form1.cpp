#include "record/windows/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <cstdlib>
#include <span>

#include "platform/core/SharedDrive.h"
#include "platform/core/StationPath.h"
#include "platform/core/VbKeys.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ExitPicture.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/SingleInstance.h"
#include "platform/gui/WindowPlace.h"
#include "record/core/Blocks.h"
#include "record/core/Caret.h"
#include "record/core/CompletionTest.h"
#include "record/core/EmailPage.h"
#include "record/core/HandOff.h"
#include "record/core/KeyMap.h"
#include "record/core/Launcher.h"
#include "record/core/RecordStore.h"
#include "record/core/Sections.h"
#include "record/core/StationContext.h"
#include "record/entries/EntryCalls.h"
#include "record/entries/FoodCategories.h"
#include "record/entries/Nourishment.h"
#include "record/entries/Stamps.h"
#include "record/windows/Form2.h"
#include "record/windows/GetRP.h"
#include "record/windows/PickForm.h"
#include "record/windows/form1Controls.h"

namespace ltc::record {

namespace {
constexpr Rgb kMdsRed = Rgb::fromVb(0x0000FF);
constexpr Rgb kMdsWhite = Rgb::fromVb(0xFFFFFF);

// A control's row of the window's table: its design place, size and font.
const ControlSpec& designOf(std::string_view name) {
    for (const ControlSpec& row : std::span<const ControlSpec>(kForm1Controls, kForm1ControlCount))
        if (name == row.name) return row;
    std::abort();  // every name asked for stands in the table
}
}  // namespace

form1::form1(Dialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
    setObjectName("form1");
    // A window of fixed size that the user cannot move: no maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    installEntryCalls(state_);
    buildWindow();
}

form1::~form1() = default;

void form1::buildWindow() {
    setBackColor(this, Rgb::fromVb(kForm1Grey));
    setAutoFillBackground(true);
    setWindowTitle(QString::fromLatin1(kDesignCaption));
    buildControls(this, std::span<const ControlSpec>(kForm1Controls, kForm1ControlCount));
    RichTextBox1 = control<FixedEditView>(this, "RichTextBox1");
    Label1 = control<Label>(this, "Label1");
    Label2 = control<Label>(this, "Label2");
    Image1 = control<ImageBox>(this, "Image1");
    Command11 = control<CommandButton>(this, "Command11");
    Command52 = control<CommandButton>(this, "Command52");
    Command42 = control<CommandButton>(this, "Command42");
    Command49 = control<CommandButton>(this, "Command49");
    // One line each: the line number and the room and name.
    Label1->setWordWrap(false);
    Label2->setWordWrap(false);

    Command11->setIcon(exitPicture());
    Command11->onClick = [this] { Command11_Click(); };
    Command52->onClick = [this] { Command11_Click(); };
    Command42->onClick = [this] {
        if (!ended_) Command42_Click(state_, *this);
    };
    onButton("Command1", Command1_Click);
    onButton("Command2", Command2_Click);
    onButton("Command4", Command4_Click);
    onButton("Command5", Command5_Click);
    onButton("Command8", Command8_Click);
    onButton("Command9", Command9_Click);
    onButton("Command10", Command10_Click);
    onButton("Command17", Command17_Click);
    onButton("Command34", Command34_Click);
    onButton("Command35", Command35_Click);
    onButton("Command36", Command36_Click);
    onButton("Command50", Command50_Click);
    onButton("Command51", Command51_Click);
    onButton("Command6", RiskButton);
    onButton("Command14", VerDiet);
    onButton("Command15", VerCog);
    onButton("Command43", Command43_Click);
    onButton("Command44", Command44_Click);
    onButton("Command45", Command45_Click);
    onButton("Command46", Command46_Click);
    onButton("Command47", Command47_Click);
    control<CommandButton>(this, "Command33")->onClick = [this] {
        if (!ended_) Command33_Click();
    };
    // The food categories: a light red box over the editor, hidden until asked
    // for. It only shows the facility's list: nothing is typed or pasted into it.
    Text3 = new MultiLineTextBox(this);
    Text3->setObjectName("Text3");
    // The window's own face and size, as its buttons and labels have: the box
    // was sized for a list of about twenty lines in it, so they fill its room,
    // the widest across and the list down; a wider line draws them smaller.
    Text3->setFont(fontFor("MS Sans Serif", 8.25));
    Text3->setReadOnly(true);
    Text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The bar across comes only for a line still wider than the box: over
    // lines that fit it would scroll their trailing blanks and take the room
    // of the list's last line.
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackColor(Text3, Rgb::fromVb(0xC0C0FF));
    Text3->setAutoFillBackground(true);
    placeTwips(Text3, 4080, 2400, 5400, 4080);
    Text3->hide();
    RichTextBox1->onFocusIn = [this](Qt::FocusReason reason) { RichTextBox1_GotFocus(reason); };
    RichTextBox1->onKeyDown = [this](int& KeyCode, int Shift) { RichTextBox1_KeyDown(KeyCode, Shift); };
    RichTextBox1->onKeyPress = [this](int& KeyAscii) {
        if (ended_) KeyAscii = 0;
        else KeyPress(state_, *this, KeyAscii);
    };
    RichTextBox1->onKeyUp = [this](int KeyCode, int Shift) { RichTextBox1_KeyUp(KeyCode, Shift); };
    RichTextBox1->onClick = [this] {
        if (!ended_) RichTextBox1_Click(state_, *this);
    };
    // A selection made with the mouse goes to vorlix.
    RichTextBox1->onMouseUp = [this](int, int) {
        if (!ended_) RichTextBox1_MouseUp(state_, *this, RichTextBox1->SelText());
    };
    RichTextBox1->model().setRightMargin(130);
    wireLaunchButtons();
}

void form1::wireLaunchButtons() {
    for (std::size_t i = 0; i < kLaunchTableSize; ++i) {
        const LaunchRow& row = kLaunchTable[i];
        // The completion test and the e-mail page have launchers of their own.
        if (!*row.button || row.start == Start::Elsewhere) continue;
        auto* b = control<CommandButton>(this, row.button);
        if (!b) continue;
        b->setEnabled(true);
        const LaunchRow* launchRow = &row;
        b->onClick = [this, launchRow] {
            if (!ended_ && launch(state_, *this, *launchRow) == LaunchOutcome::End) endProgram();
        };
    }
    const auto own = [this](const char* name, LaunchOutcome (*click)(RecordState&, RecordHost&)) {
        auto* b = control<CommandButton>(this, name);
        b->setEnabled(true);
        b->onClick = [this, click] {
            if (!ended_ && click(state_, *this) == LaunchOutcome::End) endProgram();
        };
    };
    own("Command40", Command40_Click);
    own("Command16", Command16_Click);
    control<CommandButton>(this, "Command16")->setToolTip(QString::fromLatin1(kCompTestTip));
    // The right button prints at once, without the printing program asking.
    const auto instantPrint = [this](LaunchOutcome (*click)(RecordState&, RecordHost&)) {
        return [this, click](int Button, int) {
            LaunchOutcome out = LaunchOutcome::Done;
            if (!ended_ && instantPrintMouseDown(state_, *this, Button, click, out) && out == LaunchOutcome::End)
                endProgram();
        };
    };
    control<CommandButton>(this, "Command22")->onMouseDown = instantPrint(Command22_Click);
    control<CommandButton>(this, "Command53")->onMouseDown = instantPrint(Command53_Click);
}

StartUpOutcome form1::startUp() {
    instance_ = std::make_unique<SingleInstance>("carebook");
    if (instance_->anotherIsRunning()) {
        setWindowTitle(windowTitle() + " duplicate instance.");
        ended_ = true;
        return StartUpOutcome::DuplicateInstance;
    }
    instance_->setWindow(this);

    if (setfac(state_, *this) == SetfacOutcome::End) {
        endProgram();
        return StartUpOutcome::Ended;
    }
    // Said once a run: a drive whose locks stay on this station cannot show
    // another station's open record as in use.
    warnAboutLocalLocks({state_.slot(2) + "\\data" + state_.FacCode()}, dialogs_);
    // The colour tells of the resident current at start-up only.
    Command49->setBackColor(mdsMarked(state_) ? kMdsRed : kMdsWhite);

    show();
    RichTextBox1->setFocus();
    // The record loads when the editor first takes the focus; a platform
    // that gives no focus (offscreen) loads it all the same.
    if (!ended_ && state_.LoadState == kLoadFromDisk) RichTextBox1_GotFocus(Qt::OtherFocusReason);
    return ended_ ? StartUpOutcome::Ended : StartUpOutcome::Running;
}

void form1::layOutWindow() {
    // A mode that keeps a design value gives back the table's, so a station
    // setup run that changes the mode leaves the window as the start-up in
    // that mode would.
    const ScreenLayout l = screenLayout(state_.ScrMode());
    const int height = l.windowHeight > 0 ? l.windowHeight : kForm1Height;
    setFixedSize(twipsToPixels(l.windowWidth), twipsToPixels(height));
    // The user cannot move the window; its left edge stands at 0.
    keepPlace(*this, QPoint(0, y()));
    placeTwips(RichTextBox1, 0, cellsToTwipsY(10), cellsToTwipsX(l.editorCols), cellsToTwipsY(l.editorRows));
    FixedEditModel& m = RichTextBox1->model();
    m.setVisibleRows(l.VisLines);
    if (l.rightMargin > 0) m.setRightMargin(l.rightMargin);
    m.setSelFontSize(l.fontSize > 0 ? l.fontSize : designOf("RichTextBox1").size);
    const ControlSpec& label1 = designOf("Label1");
    placeTwips(Label1, cellsToTwipsX(l.label1Left), label1.y, label1.width, label1.height);
    for (const char* name : {"Command27", "Command28", "Command29"}) {
        const ControlSpec& b = designOf(name);
        const int top = l.scratchButtonsTop > 0 ? cellsToTwipsY(l.scratchButtonsTop) : b.y;
        placeTwips(control<QWidget>(this, name), b.x, top, b.width, b.height);
    }
}

void form1::onButton(const char* name, void (*click)(RecordState&, RecordHost&)) {
    control<CommandButton>(this, name)->onClick = [this, click] {
        if (ended_) return;
        inButton_ = true;
        click(state_, *this);
        inButton_ = false;
    };
}

void form1::Command33_Click() {
    if (state_.CatFlag == 0) {
        state_.CatFlag = 1;
        inButton_ = true;
        const std::optional<std::string> list = putcats(state_, *this);
        inButton_ = false;
        if (list) {
            Text3->setPlainText(bytesToQString(*list));
            Text3->show();
            Text3->raise();
        }
    } else {
        state_.CatFlag = 0;
        Text3->clear();
        Text3->hide();
    }
    inButton_ = true;
    focusEditor();
    inButton_ = false;
    if (LoadRec(state_, *this) == LoadOutcome::End) endProgram();
}

void form1::RichTextBox1_GotFocus(Qt::FocusReason reason) {
    // Coming back to the window is no focus move inside it: the record
    // stays as it is on the screen.
    if (ended_ || inButton_ || reason == Qt::ActiveWindowFocusReason) return;
    if (LoadRec(state_, *this) == LoadOutcome::End) endProgram();
}

void form1::RichTextBox1_KeyDown(int& KeyCode, int Shift) {
    if (ended_) {
        KeyCode = 0;
        return;
    }
    int shift = Shift;
    switch (KeyDown(state_, *this, KeyCode, shift)) {
    case KeyOutcome::End: Command11_Click(); break;
    case KeyOutcome::Quit:
        KeyCode = 0;
        endProgram();
        break;
    case KeyOutcome::Done: break;
    }
}

void form1::RichTextBox1_KeyUp(int KeyCode, int Shift) {
    if (!ended_) KeyUp(state_, *this, KeyCode, Shift);
}

void form1::Command11_Click() {
    if (ended_) return;
    // A "No" in the save's boxes ends at once without saving. A save that
    // could not be made now (a box has said why) keeps the program and the
    // edits on the screen.
    if (SaveRec(state_, *this) == SaveOutcome::Kept) return;
    endProgram();
}

// ---- the record's own dialogs ----

void form1::launchButton(const char* button) {
    if (!ended_ && launch(state_, *this, button) == LaunchOutcome::End) endProgram();
}

void form1::Command12_Click() { launchButton("Command12"); }
void form1::Command13_Click() { launchButton("Command13"); }
void form1::Command19_Click() { launchButton("Command19"); }
void form1::Command20_Click() { launchButton("Command20"); }

void form1::openDialog(const std::string& name) {
    if (ended_) return;
    if (name == "ICD9") {
        if (!icd9_) icd9_ = new ICD9(state_, *this, this);
        icd9_->show();
        icd9_->setFocus();
        icd9_->LoadICD9();
    } else if (name == "Meds") {
        if (!meds_) meds_ = new Meds(state_, *this, this);
        meds_->show();
        meds_->setFocus();
        meds_->LoadMeds();
    } else if (name == "Form2") {
        if (!form2_) form2_ = new Form2(state_, *this, this);
        form2_->show();
        form2_->loadDt();
    } else if (name == "GetRP") {
        if (!getRP_) {
            getRP_ = new GetRP(state_, *this, this);
            getRP_->lp = [this] { lp(state_, *this); };
        }
        getRP_->show();
        getRP_->GetRap();
    }
}

void form1::closeEvent(QCloseEvent* e) {
    Command11_Click();
    e->accept();
}

void form1::endProgram() {
    if (ended_) return;
    ended_ = true;
    state_.lock.release();
    hide();
    if (onEnd) onEnd();
    else QCoreApplication::quit();
}

// ---- RecordHost ----

const std::string& form1::editorText() const { return RichTextBox1->text(); }
void form1::setEditorText(std::string text) { RichTextBox1->setText(std::move(text)); }
int form1::selStart() const { return RichTextBox1->SelStart(); }
void form1::setSelStart(int offset) { RichTextBox1->setSelStart(offset); }
void form1::setSelLength(int length) { RichTextBox1->setSelLength(length); }
void form1::selectCharacter(int offset) { RichTextBox1->model().select(offset, 1); }
void form1::setSelText(std::string_view bytes) { RichTextBox1->setSelText(bytes); }
void form1::overtype(int offset, std::string_view bytes, int next) {
    RichTextBox1->model().replaceAt(offset, bytes, next, 1);
}
int form1::firstVisibleLine() const { return RichTextBox1->firstVisibleLine(); }
void form1::setEditorHidden(bool hidden) { RichTextBox1->model().setFrozen(hidden); }
void form1::focusEditor() { RichTextBox1->setFocus(); }
void form1::showWindow() {
    if (!ended_) show();
}
void form1::setCaption(const std::string& caption) { setWindowTitle(bytesToQString(caption)); }
std::string form1::windowCaption() const { return qstringToBytes(windowTitle()); }
void form1::setLabel1(const std::string& text) { Label1->setCaption(text); }
void form1::setLabel2(const std::string& text) { Label2->setCaption(text); }

bool form1::setPicture(const std::string& stationPath) {
    if (stationPath.empty()) {
        Image1->clear();
        return true;
    }
    auto host = resolveExisting(stationPath);
    if (!host || !Image1->loadPicture(QString::fromStdString(host->string()))) {
        Image1->clear();
        return false;
    }
    return true;
}

void form1::setButtonBackColor(std::string_view name, Rgb color) {
    if (auto* b = control<CommandButton>(this, std::string(name).c_str())) b->setBackColor(color);
}

DateTime form1::now() { return clockNow(); }

}  // namespace ltc::record
