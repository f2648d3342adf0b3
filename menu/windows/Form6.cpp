/*
 * Builds the smart file window from its control table and creates a SmartEditor that receives this
 * window as its SmartWindow. Insert, Delete, both exit buttons and the grid's keys are forwarded
 * to the editor. The close box of a visible window goes through Command1_Click, which can keep the
 * window open.
 */
#include "menu/windows/Form6.h"

#include <QCloseEvent>

#include "menu/windows/Form1.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"

namespace ltc::menu {

namespace {

// The background of Command1, the graphical exit button.
constexpr Rgb Red{255, 0, 0};
// The font name used for every control and for the window itself.
constexpr const char* F = "MonoG";

// Command4, the "&x", sits just right of Command1, which runs from 5520 to 6180 twips; the grid
// starts at 420 twips, below the buttons.
const ControlSpec kForm6Controls[] = {
    // name           kind                   caption     x     y     w     h   font size bold  back
    {"Command2",     Kind::Button,          "&Insert",    0,    0,  900,  330, F, 9},
    {"Command3",     Kind::Button,          "&Delete",  960,    0,  900,  330, F, 9},
    {"Command1",     Kind::GraphicalButton, "",        5520,    0,  660,  375, F, 9, false, Red},
    {"Command4",     Kind::Button,          "&x",      6240,    0,  300,  300, F, 9},
    {"RichTextBox1", Kind::Editor,          "",           0,  420, 6600, 6240, "MonoG", 9, true},
};

}  // namespace

std::span<const ControlSpec> form6Controls() { return kForm6Controls; }

// The controls are built and grid_ is looked up before editor_ is made, so smartGrid() can return
// a view once the editor exists.
Form6::Form6(MenuState& st, MenuHost& host, SmartState& smart, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("Form6");
    setWindowTitle(kSmartCaption);
    setFont(fontFor(F, 9));
    buildControls(this, form6Controls());
    grid_ = control<FixedEditView>(this, "RichTextBox1");
    // The margin is one column past kSmartLine, and 26 rows are shown at a time.
    grid_->model().setRightMargin(kSmartLine + 1);
    grid_->model().setVisibleRows(26);
    if (auto* b = control<CommandButton>(this, "Command1")) b->setIcon(exitPicture());
    // 6720 by 6780 twips holds the 6600 by 6240 grid placed 420 twips down.
    resize(twipsToPixels(6720), twipsToPixels(6780));
    editor_ = std::make_unique<SmartEditor>(st, host, smart, *this);

    control<CommandButton>(this, "Command2")->onClick = [this] { editor_->Command2_Click(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { editor_->Command3_Click(); };
    control<CommandButton>(this, "Command1")->onClick = [this] { editor_->Command1_Click(); };
    control<CommandButton>(this, "Command4")->onClick = [this] { editor_->Command1_Click(); };
    // KeyCode is passed by reference, so the editor can change or clear the key before the grid
    // acts on it.
    grid_->onKeyDown = [this](int& KeyCode, int Shift) { editor_->KeyDown(KeyCode, Shift); };
    grid_->onKeyPress = [this](int& KeyAscii) { editor_->KeyPress(KeyAscii); };
}

// The controls, whose handlers call editor_, are deleted here, before editor_ is destroyed after
// the body.
Form6::~Form6() { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

FixedEditModel& Form6::smartGrid() { return grid_->model(); }

// The upload and the editor set the title through this, converting from bytes.
void Form6::setSmartCaption(const std::string& caption) { setWindowTitle(bytesToQString(caption)); }

void Form6::focusSmartGrid() {
    // Focus goes to the grid even when the window is hidden; activation happens only when the
    // window is visible.
    if (isVisible()) activateWindow();
    grid_->setFocus();
}

void Form6::closeEvent(QCloseEvent* e) {
    // The close box saves a changed smart file like the window's buttons.
    if (isVisible() && !editor_->Command1_Click()) {
        e->ignore();
        return;
    }
    e->accept();
}

}  // namespace ltc::menu
