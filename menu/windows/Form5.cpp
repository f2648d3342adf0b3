/*
 * Builds the upload window, adds one 420 by 300 button for each entry of categoryButtons(), and
 * creates a TextUpload that receives this window as its UploadWindow and the smart window's
 * editor. Nine text boxes are bound both ways to state_.Boxes.Form5: each edit is written into the
 * shared state, and boxesToControls() copies the state back into the boxes. Every button and the
 * close box call into the upload; "&Load" shows the smart window and loads a smart file into it.
 */
#include "menu/windows/Form5.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "menu/core/MenuSettings.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form6.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowPlace.h"

namespace ltc::menu {

namespace {

// The fixed size of the window in twips.
constexpr int kWidthTwips = 7740;
constexpr int kHeightTwips = 2520;

// A box's name paired with the Form5Boxes field it edits; here the fields live in the shared
// MenuState and not in the window.
struct BoxBinding {
    const char* name;
    std::string Form5Boxes::*text;
};
const BoxBinding kTextBoxes[] = {
    {"Text1", &Form5Boxes::Text1}, {"Text2", &Form5Boxes::Text2}, {"Text3", &Form5Boxes::Text3},
    {"Text4", &Form5Boxes::Text4}, {"Text5", &Form5Boxes::Text5}, {"Text6", &Form5Boxes::Text6},
    {"Text7", &Form5Boxes::Text7}, {"Text8", &Form5Boxes::Text8}, {"Text9", &Form5Boxes::Text9},
};

}  // namespace

// upload_ exists before the controls are wired. bindBoxes needs the controls that build() made,
// and boxesToControls runs last so the boxes open with the stored values.
Form5::Form5(MenuState& st, MenuHost& host, Form6& smart, SmartState& smartState, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(st), host_(host), smart_(smart) {
    upload_ = std::make_unique<TextUpload>(st, host, *this, smart.editor(), smartState);
    build();
    bindBoxes();
    wireEvents();
    boxesToControls();
}

Form5::~Form5() {
    // The controls go first, while the handlers they call still exist.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void Form5::build() {
    setObjectName("Form5");
    setWindowTitle(kForm5Caption);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    centreWhenOpened(*this);
    buildControls(this, form5Controls());
    // Each category button takes its name, caption and position from the placing table, with a
    // fixed size of 420 by 300 twips.
    for (const CategoryButton& b : categoryButtons())
        createControl(this, ControlSpec{b.name, Kind::Button, b.caption, b.left, b.top, 420, 300});
    for (const auto& row : form5Controls()) {
        // A box holds no more than its field in MenuSet keeps.
        if (auto* box = control<TextBox>(this, row.name))
            if (int n = boxMaxLength("Form5", row.name); n > 0) box->setMaxLength(n);
    }
    if (auto* b = control<CommandButton>(this, "Command2")) b->setIcon(exitPicture());
    // "&x" lies over the red button; both must stay clickable.
    if (auto* b = control<CommandButton>(this, "Command44")) b->raise();
}

void Form5::bindBoxes() {
    for (const auto& b : kTextBoxes) {
        TextBox* box = control<TextBox>(this, b.name);
        // Kept so that boxesToControls can walk the same pairs in reverse, from state to control.
        textBoxes_.push_back({box, b.text});
        auto member = b.text;
        // Only Text7 selects one character after a change.
        const bool selectsOne = std::string_view(b.name) == "Text7";
        box->onChange = [this, box, member, selectsOne] {
            // While boxesToControls is filling the boxes, any change the fill raises neither
            // writes back to the state nor changes Text7's selection.
            if (fillingControls_) return;
            state_.Boxes.Form5.*member = box->Text();
            // The next key typed replaces the character at the caret.
            if (selectsOne) box->setSelLength(1);
        };
    }
}

void Form5::boxesToControls() {
    const Form5Boxes& boxes = state_.Boxes.Form5;
    fillingControls_ = true;
    for (const auto& [box, text] : textBoxes_)
        if (box->Text() != boxes.*text) box->setText(boxes.*text);
    fillingControls_ = false;
}

void Form5::wireEvents() {
    control<CommandButton>(this, "Command1")->onClick = [this] { upload_->Command1_Click(); };
    control<CommandButton>(this, "Command5")->onClick = [this] { upload_->Command5_Click(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { upload_->Command3_Click(); };
    control<CommandButton>(this, "Command4")->onClick = [this] { upload_->Command4_Click(); };
    control<CommandButton>(this, "Command42")->onClick = [this] { upload_->Command42_Click(); };
    control<CommandButton>(this, "Command2")->onClick = [this] { upload_->Command2_Click(); };
    control<CommandButton>(this, "Command44")->onClick = [this] { upload_->Command2_Click(); };
    // The smart window is shown and raised before LoadSm, and focus moves to its grid last.
    control<CommandButton>(this, "Command43")->onClick = [this] {
        smart_.show();
        smart_.raise();
        smart_.editor().LoadSm();
        smart_.focusSmartGrid();
    };
    for (const CategoryButton& b : categoryButtons()) {
        // The lambda keeps a pointer to the table entry, so that entry must stay in place for as
        // long as the window exists.
        const CategoryButton* button = &b;
        control<CommandButton>(this, b.name)->onClick = [this, button] { upload_->categoryClick(*button); };
    }
}

void Form5::showUpload() {
    // The upload is told the window is opening before the boxes are refreshed from the state;
    // after that the window is shown, raised, activated, and Text3 takes focus.
    upload_->opened();
    boxesToControls();
    show();
    raise();
    activateWindow();
    control<TextBox>(this, "Text3")->setFocus();
}

void Form5::focusUpload() {
    // A hidden window is not activated, so calls during a run do not bring it up.
    if (isVisible()) activateWindow();
}

std::string Form5::caption() { return qstringToBytes(windowTitle()); }

void Form5::setCaption(const std::string& caption) {
    // Turns the caption from bytes into the window's title.
    setWindowTitle(bytesToQString(caption));
    // The caption paints at once; keys and clicks wait for the run's end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form5::closeEvent(QCloseEvent* e) {
    // The close box is the red button: a waiting line ends the run.
    e->ignore();
    // The close event itself never closes the window; it stays open unless Command2_Click hides
    // it.
    upload_->Command2_Click();
}

}  // namespace ltc::menu
