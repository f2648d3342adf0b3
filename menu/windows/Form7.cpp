#include "menu/windows/Form7.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "menu/core/MenuSettings.h"
#include "menu/windows/Form1.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowPlace.h"

namespace ltc::menu {

namespace {

constexpr Rgb LightRed{255, 192, 192};
constexpr int kWidthTwips = 6225;
constexpr int kHeightTwips = 2055;

struct BoxBinding {
    const char* name;
    std::string Form7Boxes::*text;
};
const BoxBinding kTextBoxes[] = {
    {"Text1", &Form7Boxes::Text1}, {"Text2", &Form7Boxes::Text2}, {"Text3", &Form7Boxes::Text3},
    {"Text4", &Form7Boxes::Text4}, {"Text5", &Form7Boxes::Text5},
};

struct CheckBinding {
    const char* name;
    int Form7Boxes::*value;
};
const CheckBinding kCheckBoxes[] = {
    {"Check1", &Form7Boxes::Check1},
    {"Check2", &Form7Boxes::Check2},
    {"Check3", &Form7Boxes::Check3},
};

}  // namespace

Form7::Form7(MenuState& state, MenuHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    pages_ = std::make_unique<EmailPages>(state_, host, *this);
    build();
    bindBoxes();
    boxesToControls();
}

Form7::~Form7() {
    // The controls go first, while the handlers they call still exist.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void Form7::build() {
    setObjectName("Form7");
    setWindowTitle(kForm7Caption);
    setBackColor(this, LightRed);
    setFixedSize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    centreWhenOpened(*this);
    buildControls(this, form7Controls());

    for (const auto& row : form7Controls()) {
        if (auto* box = control<TextBox>(this, row.name)) {
            box->setAlignment(Qt::AlignCenter);
            // A box holds no more than its field in MenuSet keeps.
            if (int n = boxMaxLength("Form7", row.name); n > 0) box->setMaxLength(n);
        }
    }
    if (auto* b = control<CommandButton>(this, "Command2")) b->setIcon(exitPicture());
    // "&x" lies over the red button's corner; both must stay clickable.
    if (auto* b = control<CommandButton>(this, "Command3")) b->raise();

    control<CommandButton>(this, "Command1")->onClick = [this] { Command1_Click(); };
    control<CommandButton>(this, "Command2")->onClick = [this] { Command2_Click(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { Command2_Click(); };
}

void Form7::bindBoxes() {
    for (const auto& b : kTextBoxes) {
        TextBox* box = control<TextBox>(this, b.name);
        textBoxes_.push_back({box, b.text});
        auto member = b.text;
        box->onChange = [this, box, member] {
            if (fillingControls_) return;
            state_.Boxes.Form7.*member = box->Text();
            // The next key typed replaces the character at the caret.
            box->setSelLength(1);
        };
    }
    for (const auto& c : kCheckBoxes) {
        CheckBox* box = control<CheckBox>(this, c.name);
        checkBoxes_.push_back({box, c.value});
        auto member = c.value;
        box->onClick = [this, box, member] {
            if (!fillingControls_) state_.Boxes.Form7.*member = box->Value();
        };
    }
}

void Form7::boxesToControls() {
    const Form7Boxes& boxes = state_.Boxes.Form7;
    fillingControls_ = true;
    for (const auto& [box, text] : textBoxes_)
        if (box->Text() != boxes.*text) box->setText(boxes.*text);
    for (const auto& [box, value] : checkBoxes_)
        if (box->Value() != boxes.*value) box->setValue(boxes.*value);
    fillingControls_ = false;
}

void Form7::showEmail() {
    show();
    raise();
    activateWindow();
    setFocus();
}

void Form7::Command1_Click() { pages_->Command1_Click(); }

void Form7::Command2_Click() { pages_->Command2_Click(); }

void Form7::closeEvent(QCloseEvent* e) {
    // The close box does what the red button does, so an assembly in
    // progress stops and the main window's day is saved and loaded again.
    e->ignore();
    Command2_Click();
}

// ---- EmailWindow ----

std::string Form7::caption() { return qstringToBytes(windowTitle()); }

void Form7::setCaption(const std::string& caption) { setWindowTitle(bytesToQString(caption)); }

// The red button and Alt+X are handled in the middle of an assembly, so a
// close stops it; the window repaints meanwhile.
void Form7::handleEvents() { QCoreApplication::processEvents(); }

}  // namespace ltc::menu
