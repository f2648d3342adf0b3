/*
 * Builds the menu index window from its control table and creates a MenuIndex that receives this
 * window as its IndexWindow. The Load button, both exit buttons and the keys typed in the
 * RichTextBox1 grid are all forwarded to MenuIndex. The close box goes through the same
 * Command1_Click as the exit buttons, and when that returns false the window stays open.
 */
#include "menu/windows/Form4.h"

#include <QCloseEvent>

#include "platform/gui/Controls.h"
#include "platform/gui/ExitPicture.h"
#include "platform/gui/Fonts.h"

namespace ltc::menu {

namespace {

// The background of Command1, which the constructor gives the exit picture.
constexpr Rgb Red{255, 0, 0};
// The font name used for every control and for the window itself.
constexpr const char* F = "MonoG";

// Rows give name, kind, caption, x, y, width and height in twips, then font, size, bold and back
// colour. The editor starts at 420 twips, below the row of buttons, and is 10080 twips wide.
const ControlSpec kForm4Controls[] = {
    // name        kind                   caption   x     y     w     h   font size bold  back
    {"Command2",  Kind::Button,          "&Load",    0,    0,  780,  330, F, 9},
    {"Command1",  Kind::GraphicalButton, "",      9000,    0,  660,  375, F, 9, false, Red},
    {"Command3",  Kind::Button,          "&x",    9720,    0,  300,  300, F, 9},
    {"RichTextBox1", Kind::Editor,       "",         0,  420, 10080, 6240, "MonoG", 9, true},
};

}  // namespace

// A span over the static table, valid for as long as the program runs.
std::span<const ControlSpec> form4Controls() { return kForm4Controls; }

// The controls are built and grid_ is looked up before index_ is made, so indexGrid() has a view
// to return by the time MenuIndex exists.
Form4::Form4(MenuState& st, MenuHost& host, IndexState& index, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("Form4");
    setWindowTitle("Index of Menus");
    setFont(fontFor(F, 9));
    buildControls(this, form4Controls());
    grid_ = control<FixedEditView>(this, "RichTextBox1");
    // The margin is one column past kIndexLine, and 26 rows are shown at a time.
    grid_->model().setRightMargin(kIndexLine + 1);
    grid_->model().setVisibleRows(26);
    // 10200 by 6780 twips leaves room around the 10080 by 6240 editor placed 420 twips down.
    resize(twipsToPixels(10200), twipsToPixels(6780));
    index_ = std::make_unique<MenuIndex>(st, host, index, *this);

    control<CommandButton>(this, "Command2")->onClick = [this] { index_->loadDayOfLine(); };
    control<CommandButton>(this, "Command1")->setIcon(exitPicture());
    control<CommandButton>(this, "Command1")->onClick = [this] { index_->Command1_Click(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { index_->Command1_Click(); };
    // KeyCode is passed by reference, so MenuIndex can change or clear the key before the grid
    // acts on it.
    grid_->onKeyDown = [this](int& KeyCode, int Shift) { index_->KeyDown(KeyCode, Shift); };
    grid_->onKeyPress = [this](int& KeyAscii) { index_->KeyPress(KeyAscii); };
}

// The child controls are deleted in the body, which runs before index_ is destroyed; without this
// the QWidget base would delete them only after index_ was gone.
Form4::~Form4() { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

FixedEditModel& Form4::indexGrid() { return grid_->model(); }

void Form4::focusIndexGrid() {
    // The window is activated first so that the focus set on the grid takes effect in the active
    // window.
    activateWindow();
    grid_->setFocus();
}

void Form4::closeEvent(QCloseEvent* e) {
    // The close box saves a changed index like the window's other closes.
    if (isVisible() && !index_->Command1_Click()) {
        e->ignore();
        return;
    }
    e->accept();
}

}  // namespace ltc::menu
