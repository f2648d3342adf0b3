/*
 * The main menu-planning window: it builds its controls from a table and binds each one-line box
 * and check box to a field of the shared state's Form1 boxes through member pointers. Keys, clicks
 * and spinner releases go to free functions that act on the state and this window. Edits flow from
 * a control into the state through its handler, and boxesToControls pushes the state back into the
 * controls under fillingControls_, so that refill never writes the state again. The tool windows
 * are made on first use; with paintFirst, the tool windows and the preview wait for the first
 * paint, and a close asked for during a print waits for the print to end.
 */
#include "menu/windows/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QScrollBar>
#include <QIcon>

#include "menu/core/DayStore.h"
#include "menu/core/ItemSearch.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/Mupd.h"
#include "menu/core/Navigation.h"
#include "menu/core/Respread.h"
#include "menu/print/TextSheet.h"
#include "menu/tools/CopyDays.h"
#include "menu/tools/EmailPages.h"
#include "menu/windows/Form3.h"
#include "menu/windows/Form5.h"
#include "menu/windows/Form6.h"
#include "menu/windows/Form7.h"
#include "menu/windows/Form8.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/core/StationPath.h"
#include "platform/core/VbKeys.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/SingleInstance.h"

namespace ltc::menu {

namespace {

// Set in build; showCaption later replaces it with state_.Caption.
constexpr const char* kCaption = "Menu Planning Program";

// The one-line boxes of the main window and where their texts live.
struct BoxBinding {
    const char* name;
    std::string Form1Boxes::*text;
};
// Each name is looked up among the built controls in bindBoxes, and a name with no control is
// skipped. Text5 is absent because it is a multi-line box bound on its own.
const BoxBinding kTextBoxes[] = {
    {"Text1", &Form1Boxes::Text1},   {"Text2", &Form1Boxes::Text2},
    {"Text3", &Form1Boxes::Text3},   {"Text4", &Form1Boxes::Text4},
    {"Text6", &Form1Boxes::Text6},   {"Text7", &Form1Boxes::Text7},
    {"Text8", &Form1Boxes::Text8},   {"Text9", &Form1Boxes::Text9},
    {"Text10", &Form1Boxes::Text10}, {"Text11", &Form1Boxes::Text11},
    {"Text12", &Form1Boxes::Text12}, {"Text13", &Form1Boxes::Text13},
    {"Text14", &Form1Boxes::Text14}, {"Text15", &Form1Boxes::Text15},
    {"Text16", &Form1Boxes::Text16}, {"Text17", &Form1Boxes::Text17},
    {"Text18", &Form1Boxes::Text18}, {"Text19", &Form1Boxes::Text19},
    {"Text20", &Form1Boxes::Text20}, {"Text21", &Form1Boxes::Text21},
    {"Text22", &Form1Boxes::Text22},
};

// The check-box counterpart of BoxBinding: a check box's state is an int member of Form1Boxes.
struct CheckBinding {
    const char* name;
    int Form1Boxes::*value;
};
const CheckBinding kCheckBoxes[] = {
    {"Check1", &Form1Boxes::Check1},
    {"Check2", &Form1Boxes::Check2},
    {"Check3", &Form1Boxes::Check3},
    {"Check4", &Form1Boxes::Check4},
};

// The message box shows lines; the file and the settings keep CR LF.
std::string toLf(const std::string& crlf) {
    std::string out;
    out.reserve(crlf.size());
    // Only a CR directly followed by LF is dropped; a lone CR stays, so "a\r\nb\r" becomes
    // "a\nb\r".
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
        out += crlf[i];
    }
    return out;
}
std::string toCrLf(const std::string& lf) {
    std::string out;
    // The extra room is a guess of one line per 64 bytes; more lines only cost a reallocation.
    out.reserve(lf.size() + lf.size() / 64);
    for (char c : lf) {
        // Every LF gets a CR before it, so "a\nb" becomes "a\r\nb".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// Given printers are used by printers() instead of those read from the environment.
Form1::Form1(MenuState& state, Dialogs& dialogs, Printers printers, QWidget* parent)
    : Form1(state, dialogs, parent) {
    printers_ = std::move(printers);
}

// Without paintFirst, the tool windows are made at the end of construction.
Form1::Form1(MenuState& state, Dialogs& dialogs, QWidget* parent) : Form1(state, dialogs, parent, false) {}

// No parent; Form4, Form5 and the laid-out item list wait for the first paint.
Form1::Form1(MenuState& state, Dialogs& dialogs, PaintFirst) : Form1(state, dialogs, nullptr, true) {}

// bindBoxes must run before wireEvents, because the Text9/Text10 handlers wrap the onChange that
// bindBoxes sets; swapping them would lose the write into the state. boxesToControls then fills
// the controls from the state without writing back.
Form1::Form1(MenuState& state, Dialogs& dialogs, QWidget* parent, bool paintFirst)
    : QWidget(parent), state_(state), dialogs_(dialogs), paintFirst_(paintFirst) {
    onQuit = [](int code) { QCoreApplication::exit(code); };
    build();
    gridEditor_ = std::make_unique<GridEditor>(state_, *this);
    itemSearch_ = std::make_unique<ItemSearch>(state_, *this);
    bindBoxes();
    wireEvents();
    boxesToControls();
    if (!paintFirst_) {
        form4();
        // form5() makes Form6 first, since the upload window needs it.
        form5();
    }
}

Form1::~Form1() {
    // The controls go first, while the handlers they call still exist.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Valid only after build has found RichTextBox1.
FixedEditModel& Form1::grid() { return RichTextBox1->model(); }

void Form1::build() {
    setObjectName("Form1");
    setWindowTitle(kCaption);
    setFont(fontFor("SVGC", 9));
    buildControls(this, form1Controls());

    for (const auto& row : form1Controls()) {
        if (auto* box = control<TextBox>(this, row.name)) {
            if (form1BoxCentred(row.name)) box->setAlignment(Qt::AlignCenter);
            // A box holds no more than its field in the settings file keeps, so
            // a typed value is never silently cut to another valid one.
            if (int n = boxMaxLength("Form1", row.name); n > 0) box->setMaxLength(n);
        }
    }

    // Not in the control table: the multi-line box is made and placed here, with a permanent
    // vertical scroll bar.
    Text5 = new MultiLineTextBox(this);
    Text5->setObjectName("Text5");
    Text5->setFont(fontFor("Thin1", 9.75));
    Text5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTwips(Text5, 0, 3600, 6375, 1095);

    RichTextBox1 = control<FixedEditView>(this, "RichTextBox1");
    Combo1 = control<QComboBox>(this, "Combo1");
    UpDown1 = control<Spinner>(this, "UpDown1");
    UpDown2 = control<Spinner>(this, "UpDown2");
    // 227 cells: no menu line ever wraps.
    grid().setRightMargin(kMenuLineLength + 1);
    // Taken from the state at first; layOut later sets the rows its screen layout computes.
    grid().setVisibleRows(state_.GridRows);

    if (auto* b = control<CommandButton>(this, "Command13")) b->setIcon(exitPicture());
    // "&x" lies over the red button's corner; both must stay clickable.
    if (auto* b = control<CommandButton>(this, "Command3")) b->raise();

    // The two day spinners step between 1 and 999.
    for (const char* name : {"UpDown1", "UpDown2"})
        if (auto* s = control<Spinner>(this, name)) s->setRange(1, 999);
}

void Form1::bindBoxes() {
    // Each found box is remembered with its member for boxesToControls, and every later edit
    // copies its text into that member unless a refill is running.
    for (const auto& b : kTextBoxes) {
        TextBox* box = control<TextBox>(this, b.name);
        if (!box) continue;
        textBoxes_.push_back({box, b.text});
        auto member = b.text;
        box->onChange = [this, box, member] {
            if (!fillingControls_) state_.Boxes.Form1.*member = box->Text();
        };
    }
    for (const auto& c : kCheckBoxes) {
        CheckBox* box = control<CheckBox>(this, c.name);
        if (!box) continue;
        checkBoxes_.push_back({box, c.value});
        auto member = c.value;
        box->onClick = [this, box, member] {
            if (!fillingControls_) state_.Boxes.Form1.*member = box->Value();
        };
    }
    QObject::connect(Text5, &QPlainTextEdit::textChanged, this, [this] {
        // The box holds LF lines while the state keeps CR LF, so the text is converted on its way
        // into Form1Boxes.Text5.
        if (!fillingControls_) state_.Boxes.Form1.Text5 = toCrLf(qstringToBytes(Text5->toPlainText()));
    });
}

void Form1::boxesToControls() {
    const Form1Boxes& boxes = state_.Boxes.Form1;
    // While set, the change handlers ignore the writes below, so a refill never writes the state
    // back.
    fillingControls_ = true;
    for (const auto& [box, text] : textBoxes_)
        if (box->Text() != boxes.*text) box->setText(boxes.*text);
    for (const auto& [box, value] : checkBoxes_)
        if (box->Value() != boxes.*value) box->setValue(boxes.*value);
    if (UpDown1) UpDown1->setValue(boxes.UpDown1);
    if (UpDown2) UpDown2->setValue(boxes.UpDown2);
    // A PrnIndex outside the list leaves the combo and the current printer unchanged.
    if (Combo1 && state_.PrnIndex >= 0 && state_.PrnIndex < Combo1->count()) {
        Combo1->setCurrentIndex(state_.PrnIndex);
        if (printers_) printers_->setCurrentIndex(state_.PrnIndex);
    }
    // Compared in the state's CR LF form, so an unchanged text is not reset in the box.
    if (toCrLf(qstringToBytes(Text5->toPlainText())) != boxes.Text5)
        Text5->setPlainText(bytesToQString(toLf(boxes.Text5)));
    fillingControls_ = false;
    // The preview window, when it exists, is refilled after the flag is cleared.
    if (form8_) form8_->boxesToControls();
}

void Form1::wireEvents() {
    auto* text1 = control<TextBox>(this, "Text1");
    auto* text2 = control<TextBox>(this, "Text2");
    for (TextBox* box : {text1, text2}) {
        box->onKeyDown = [this](int& KeyCode, int) {
            if (KeyCode != vbKeyReturn) return;
            // Enter is swallowed here before the day or set is entered; Text7 below leaves its key
            // code as it is.
            KeyCode = 0;
            ltc::menu::dayOrSetEntered(state_, *this);
        };
    }
    control<TextBox>(this, "Text7")->onKeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn) facilityEntered(state_, *this);
    };
    for (const char* name : {"Text15", "Text16"}) {
        control<TextBox>(this, name)->onKeyDown = [this](int& KeyCode, int) {
            if (KeyCode == vbKeyReturn) respreadLinesEntered(state_, *this);
        };
    }
    for (const char* name : {"Text9", "Text10"}) {
        TextBox* box = control<TextBox>(this, name);
        // The binding from bindBoxes still writes the state first; then one character at the caret
        // is selected after every change.
        auto bound = box->onChange;
        box->onChange = [box, bound] {
            if (bound) bound();
            box->setSelLength(1);
        };
    }

    auto* check3 = control<CheckBox>(this, "Check3");
    // The box's value is read when the mouse is released.
    check3->onMouseUp = [this, check3](int, int) { fingerFoodsToggled(state_, *this, check3->Value()); };
    for (const char* name : {"Check1", "Check2"})
        control<CheckBox>(this, name)->onLostFocus = [this] {
            // Leaving either box updates the menu, except once the exit path has started.
            if (!exiting_) Mupd();
        };

    control<Spinner>(this, "UpDown1")->onMouseUp = [this](int, int) {
        ltc::menu::spinnerReleased(state_, *this, true, UpDown1->Value());
    };
    control<Spinner>(this, "UpDown2")->onMouseUp = [this](int, int) {
        ltc::menu::spinnerReleased(state_, *this, false, UpDown2->Value());
    };

    QObject::connect(Combo1, &QComboBox::activated, this, [this](int index) {
        // An index beyond the state's printer list is ignored; otherwise the printer, its index,
        // its name and the stored Combo1 text all change together.
        if (index < 0 || index >= int(state_.Printers.size())) return;
        printers().setCurrentIndex(index);
        state_.PrnIndex = index;
        state_.PrnName = state_.Printers[std::size_t(index)];
        state_.Boxes.Form1.Combo1 = state_.PrnName;
    });

    control<CommandButton>(this, "Command1")->onClick = [this] { Command1_Click(); };
    control<CommandButton>(this, "Command2")->onClick = [this] { Command2_Click(); };
    control<CommandButton>(this, "Command8")->onClick = [this] { Command8_Click(); };
    control<CommandButton>(this, "Command9")->onClick = [this] { Command9_Click(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { Command3_Click(); };
    control<CommandButton>(this, "Command12")->onClick = [this] { Command12_Click(); };
    // The exit picture does the same as "&x": both run the exit path.
    control<CommandButton>(this, "Command13")->onClick = [this] { Command3_Click(); };
    control<CommandButton>(this, "Command6")->onClick = [this] { Command6_Click(); };
    control<CommandButton>(this, "Command10")->onClick = [this] { Command10_Click(); };
    control<CommandButton>(this, "Command11")->onClick = [this] {
        // The analysis program runs on its own; mealplot waits for it and goes on.
        (void)ExecCmd(state_.Setup.slot(23) + "\\zanthe.exe");
    };
    control<CommandButton>(this, "Command14")->onMouseUp = [this](int Button, int) {
        // A right click asks for the other variant of the template pull; the boxes and caption are
        // redisplayed because the pull changes the state.
        pullTemplateButton(state_, *this, Button == vbRightButton);
        boxesToControls();
        showCaption();
    };

    auto* command4 = control<CommandButton>(this, "Command4");
    command4->onClick = [this] { itemSearch_->Command4_Click(); };
    // Focus given to the search button moves on to Text8, with the caret at its start.
    command4->onGotFocus = [this] {
        auto* text8 = control<TextBox>(this, "Text8");
        text8->setFocus();
        text8->setSelStart(0);
    };
    auto* text8 = control<TextBox>(this, "Text8");
    text8->onKeyDown = [this, text8](int& KeyCode, int Shift) {
        // The search box types over what stands at the caret, and the
        // character is chosen before Enter, Esc or F1 act, as for every key.
        if (ItemSearch::Text8SelectsOne(KeyCode) && text8->SelStart() < int(text8->text().size()))
            text8->setSelection(text8->SelStart(), 1);
        itemSearch_->Text8KeyDown(KeyCode, Shift);
    };
    control<CommandButton>(this, "Command5")->onClick = [this] {
        // Respread and BlankOut change the stored boxes, so the controls are refilled from the
        // state afterwards.
        Respread(state_, *this);
        boxesToControls();
    };
    control<CommandButton>(this, "Command7")->onClick = [this] {
        BlankOut(state_, *this);
        boxesToControls();
    };

    // Every key and mouse event of the grid goes to the grid editor.
    RichTextBox1->onKeyDown = [this](int& KeyCode, int Shift) { gridEditor_->KeyDown(KeyCode, Shift); };
    RichTextBox1->onKeyPress = [this](int& KeyAscii) { gridEditor_->KeyPress(KeyAscii); };
    RichTextBox1->onKeyUp = [this](int KeyCode, int Shift) { gridEditor_->KeyUp(KeyCode, Shift); };
    RichTextBox1->onMouseUp = [this](int Button, int Shift) { gridEditor_->MouseUp(Button, Shift); };
}

void Form1::showMainWindow() {
    show();
    RichTextBox1->setEnabled(true);
    RichTextBox1->setVisible(true);
}

void Form1::showCaption() { setWindowTitle(bytesToQString(state_.Caption)); }

void Form1::focusGrid() {
    // The window is brought forward only when the grid is shown; focus moves to the grid in either
    // case.
    if (RichTextBox1->isVisible()) activateWindow();
    RichTextBox1->setFocus();
}

// ---- the public operations ----

void Form1::getset() { readBoxes(state_, *this); }

void Form1::putset() { storeBoxes(state_, *this); }

bool Form1::loadfil() { return loadDay(state_, *this); }

bool Form1::savecpl() { return saveDay(state_, *this); }

void Form1::Mupd() { ltc::menu::Mupd(state_, *this); }

void Form1::rfline() { ltc::menu::rfline(state_, grid()); }

void Form1::PullTmp() {
    ltc::menu::PullTmp(state_, *this);
    // The caption is repainted from state_.Caption after the template is pulled.
    showCaption();
}

// ---- the copy window ----

void Form1::Command6_Click() {
    // Form3 is made once; on each open both its day boxes get state_.DayText and its Text1 takes
    // focus.
    copyWindowOpened(state_, *this);
    if (!form3_) form3_ = new Form3(state_, *this, this);
    for (const char* name : {"Text1", "Text2"}) control<TextBox>(form3_, name)->setText(state_.DayText);
    form3_->show();
    form3_->raise();
    form3_->activateWindow();
    control<TextBox>(form3_, "Text1")->setFocus();
}

Form3* Form1::form3() const { return form3_; }
// ---- the e-mail pages ----

void Form1::Command10_Click() {
    // A save that failed has been reported; the pages are built from the files.
    (void)saveDay(state_, *this);
    // The alternative name is asked for before the e-mail window shows.
    askAltName(state_, dialogs_);
    form7().showEmail();
}

Form7& Form1::form7() {
    if (!form7_) form7_ = new Form7(state_, *this, this);
    return *form7_;
}

// Refreshes the main window and whichever of the e-mail and upload windows exist.
void Form1::boxesChanged() {
    boxesToControls();
    if (form7_) form7_->boxesToControls();
    if (form5_) form5_->boxesToControls();
}

// ---- the tool windows ----

void Form1::Command2_Click() {
    // The boxes are stored and the day saved before the item list opens.
    storeBoxes(state_, *this);
    saveDay(state_, *this);
    // A size waiting from layOut makes the window with that size; only when none is waiting and no
    // window exists is it made with an empty list and its designed size.
    makeLaidOutForm2();
    if (!form2_) {
        // A window made anew after its close box holds no list until it loads
        // one, and has its designed size.
        mlist_.MlistPath.clear();
        mlist_.MlistText.clear();
        mlist_.MlistSaved.clear();
        form2_ = new Form2(state_, *this, mlist_, std::nullopt, this);
    }
    form2_->showList();
    form2_->editor().LoadMlist();
}

void Form1::Command8_Click() {
    form4()->show();
    // The index is loaded again on each open.
    form4()->index().LoadI();
}

void Form1::Command9_Click() { form5()->showUpload(); }

bool Form1::saveToolWindows() {
    // The saves run in the order item list, smart file, index, and the first that fails stops the
    // rest with false.
    if (form2_ && !form2_->editor().SaveMlist()) return false;
    // A tool window not made yet holds nothing to save.
    if (form6_ && !form6_->editor().saveSmart()) return false;
    return !form4_ || form4_->index().saveIndex();
}

// ---- the exit path ----

void Form1::Command3_Click() { exitPath(); }

// ---- printing ----

void Form1::Command1_Click() {
    whilePrinting([this] { ltc::menu::Command1_Click(state_, *this); });
}

void Form1::whilePrinting(const std::function<void()>& run) {
    // A print asked for while another runs is ignored.
    if (printing_) return;
    printing_ = true;
    run();
    printing_ = false;
    // A close asked for while the pages went out acts now.
    if (closeAsked_) {
        closeAsked_ = false;
        exitPath();
    }
}

// Paint events only: keys, clicks and the station's socket wait in their
// queues, and a close waits for the end of the print (closeEvent).
void Form1::repaintWhilePrinting() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
}

// A declined exit leaves exiting_ false, so a later attempt runs the path again.
void Form1::exitPath() {
    if (exiting_) return;
    exiting_ = ltc::menu::exitPath(state_, *this);
}

void Form1::quit(int code) {
    // Set first so that focus handlers such as Check1/Check2's skip Mupd while the program ends.
    exiting_ = true;
    // The program ends at once: pages being assembled are neither written
    // nor opened.
    if (form7_) form7_->pages().stop();
    if (onQuit) onQuit(code);
}

void Form1::closeEvent(QCloseEvent* e) {
    // A close during a print is refused and remembered; whilePrinting runs the exit path when the
    // pages are out.
    if (printing_) {
        closeAsked_ = true;
        e->ignore();
        return;
    }
    if (!exiting_) exitPath();
    // The window closes only when the exit path agreed to end.
    if (exiting_) e->accept();
    else e->ignore();
}

// ---- start-up ----

bool Form1::startUp() {
    outcome_ = runStartUp(state_, *this);
    // Any outcome other than Running ends the start-up with false.
    if (outcome_ != StartUpOutcome::Running) return false;
    // The start-up ends with the preview in front; without it, the grid.
    if (!previewOpened_) focusGrid();
    return true;
}

void Form1::openPreview() {
    previewOpened_ = true;
    // Before the first paint with paintFirst, the preview is only marked; the queued call in
    // paintEvent opens it.
    if (paintFirst_ && !firstPaintDone_) previewPending_ = true;
    else Command12_Click();
}

void Form1::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // Acts once, on the first paint, and only with paintFirst.
    if (!paintFirst_ || firstPaintDone_) return;
    firstPaintDone_ = true;
    // Once this paint is on the screen: the tool windows, then the preview
    // the start-up opens over this window.
    QMetaObject::invokeMethod(
        this,
        [this] {
            makeLaidOutForm2();
            form4();
            form5();
            if (previewPending_) {
                previewPending_ = false;
                Command12_Click();
            }
        },
        Qt::QueuedConnection);
}

Form4* Form1::form4() {
    if (!form4_) form4_ = new Form4(state_, *this, index_, this);
    return form4_;
}

Form6* Form1::form6() {
    if (!form6_) form6_ = new Form6(state_, *this, smart_, this);
    return form6_;
}

Form5* Form1::form5() {
    // Form5 needs Form6 and the smart file, so form6() runs first.
    if (!form5_) form5_ = new Form5(state_, *this, *form6(), smart_, this);
    return form5_;
}

Form8* Form1::preview() {
    // The preview is made without a parent.
    if (!form8_) form8_ = new Form8(state_, *this);
    return form8_;
}

// ---- the preview ----

void Form1::Command12_Click() {
    preview();
    // The preview takes the main Text1 as its Text4 and Text22 as station string 1; the boxes are
    // stored with putset before loadPv reads them.
    state_.PvMode = 1;
    form8_->SetObj();
    state_.Boxes.Form8.Text4 = state_.Boxes.Form1.Text1;
    form8_->boxesToControls();
    state_.Setup.StationStr[1] = state_.Boxes.Form1.Text22;
    form8_->show();
    form8_->raise();
    form8_->activateWindow();
    putset();
    form8_->loadPv();
}

bool Form1::forwardToRunningInstance() {
    // True when another instance runs; otherwise this window is registered with the
    // single-instance guard.
    instance_ = std::make_unique<SingleInstance>("mealplot");
    if (instance_->anotherIsRunning()) return true;
    instance_->setWindow(this);
    return false;
}

void Form1::sizeWindow(int widthTwips, int heightTwips) {
    // The position is fixed; only the size comes from the arguments.
    move(twipsToPixels(kMainWindowX), twipsToPixels(kMainWindowY));
    resize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

void Form1::setText22(const std::string& text) {
    state_.Boxes.Form1.Text22 = text;
    boxesToControls();
}

void Form1::showSignature(const std::string& picturePath) {
    auto* image = control<ImageBox>(this, "Image1");
    if (!image) return;
    // The picture is cleared first, so an empty or unresolved path leaves the image blank.
    image->clear();
    if (picturePath.empty()) return;
    if (auto host = resolveExisting(picturePath))
        image->loadPicture(QString::fromStdString(host->string()));
}

Printers& Form1::printers() {
    // Read from the environment on first use unless printers were given at construction.
    if (!printers_) printers_ = Printers::fromEnvironment();
    return *printers_;
}

std::vector<std::string> Form1::printerNames() { return printers().names(); }

int Form1::defaultPrinterIndex() { return printers().systemDefaultIndex(); }

void Form1::fillPrinterList(const std::vector<std::string>& names) {
    Combo1->clear();
    for (const auto& n : names) Combo1->addItem(bytesToQString(n));
}

void Form1::layOut(const ScreenLayout& layout) {
    // Only the width follows the layout; the height is kept.
    resize(twipsToPixels(layout.windowWidth), height());
    placeTwips(RichTextBox1, 0, kGridTop, layout.gridWidth, layout.gridHeight);
    grid().setVisibleRows(layout.GridRows);
    placeTwips(Text5, 0, layout.text5Top, layout.text5Width, layout.text5Height);
    // The item list window: 16000 twips wide, its grid as wide as the main
    // grid and four rows taller.
    if (form2_) return;
    laidOutForm2_ = Form2Size{16000, layout.gridWidth, layout.gridHeight + 4 * 240, layout.gridWidthUnits};
    // With paintFirst, the window waits for the first paint.
    if (!paintFirst_ || firstPaintDone_) makeLaidOutForm2();
}

void Form1::makeLaidOutForm2() {
    // A waiting size is used once and then dropped, even when the item list already exists.
    if (!laidOutForm2_) return;
    if (!form2_) form2_ = new Form2(state_, *this, mlist_, *laidOutForm2_, this);
    laidOutForm2_.reset();
}

std::unique_ptr<PrintSurface> Form1::surfaceForCurrent() { return printers().surfaceForCurrent(); }

}  // namespace ltc::menu
