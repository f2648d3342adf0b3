/*
 * Runs the item list window. It builds its controls from its table, then sizes the grid either
 * from its designed twips or from a layout size that is given. Every click, key and double click
 * is forwarded to an ItemListEditor, which works on the shared ItemListState. The category index,
 * the finger-foods check and the search text are written into that state as they change, and
 * listControlsChanged copies the state back into the controls. The close box goes through the
 * editor's Command1_Click before the window deletes itself.
 */
#include "menu/windows/Form2.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/core/VbKeys.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ExitPicture.h"
#include "platform/gui/Fonts.h"

namespace ltc::menu {

namespace {

// Green backs the print button and Red backs the picture button Command1. F is the one font face
// used by every control.
constexpr Rgb Green{0, 192, 0};
constexpr Rgb Red{255, 0, 0};
constexpr const char* F = "MonoG";

constexpr int kDesignedWidth = 11400;   // twips
constexpr int kDesignedHeight = 7200;   // twips
constexpr int kGridTop = 420;           // twips
// At the designed size the grid is 58 cells of 120 twips, which makes it 6960 twips wide.
constexpr int kDesignedGridCells = 58;  // character cells of 120 twips
// Divided into rows of 240 twips, 6240 gives 26 visible rows.
constexpr int kDesignedGridHeight = 6240;
constexpr int kCellTwips = 120;

const ControlSpec kForm2Controls[] = {
    // name        kind                   caption        x     y     w     h   font size  bold   back   fore  tool tip
    {"Label2",    Kind::Label,           "&Category",     0,   60,  960,  300, F, 9},
    {"Combo1",    Kind::ComboBox,        "",            960,    0, 1500,  330, F, 9},
    {"Command2",  Kind::Button,          "&Load",      2520,    0,  660,  330, F, 9},
    {"Check1",    Kind::CheckBox,        "Finger Fds", 3240,    0, 1380,  330, F, 9, false, NoColor, NoColor,
     " Check This Box to View/Edit the Finger Foods Version of the Menu Item List "},
    {"Label1",    Kind::Label,           "&Text",      4680,   60,  540,  300, F, 9},
    {"Text2",     Kind::TextBox,         "",           5220,    0, 2040,  330, F, 9},
    {"Command3",  Kind::Button,          "&Search",    7320,    0,  900,  330, F, 9},
    {"Command4",  Kind::GraphicalButton, "&Print",     8280,    0,  780,  330, F, 9, false, Green},
    {"Text1",     Kind::TextBox,         "",           9120,    0,  600,  330, F, 9, false, NoColor, NoColor,
     " Menu Item Number for Menu Item at the Cursor "},
    {"Command1",  Kind::GraphicalButton, "",          10200,    0,  660,  375, F, 9, false, Red},
    {"Command5",  Kind::Button,          "&x",        10920,    0,  300,  300, F, 9},
    {"RichTextBox1", Kind::Editor,       "",              0, kGridTop, kDesignedGridCells * kCellTwips,
     kDesignedGridHeight, "MonoG", 9, true},
};

}  // namespace

std::span<const ControlSpec> form2Controls() { return kForm2Controls; }

// list_ is a reference, so the ItemListState must outlive this window. Form1 keeps it for the
// whole program.
Form2::Form2(MenuState& st, MenuHost& host, ItemListState& list, std::optional<Form2Size> size, QWidget* parent)
    : QWidget(parent, Qt::Window), list_(list) {
    setObjectName("Form2");
    setFont(fontFor(F, 9));
    buildControls(this, form2Controls());
    grid_ = control<FixedEditView>(this, "RichTextBox1");
    // The grid's right margin is set one column past kListLine.
    grid_->model().setRightMargin(kListLine + 1);
    combo_ = control<QComboBox>(this, "Combo1");
    // The combo is editable, but typed text is never added as an item. comboIndex maps that text
    // back to a category.
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* name : kListCategories) combo_->addItem(QString::fromLatin1(name));
    // The filter catches Enter and double clicks in the combo's line edit and in Text2. They are
    // handled in eventFilter.
    combo_->lineEdit()->installEventFilter(this);
    control<TextBox>(this, "Text2")->installEventFilter(this);

    // Without a size, the designed width, grid width and height, and the 58 grid units are used. A
    // given Form2Size replaces all four values.
    int width = kDesignedWidth, gridWidth = kDesignedGridCells * kCellTwips, gridHeight = kDesignedGridHeight;
    list_.GridWidthUnits = kDesignedGridCells;
    if (size) {
        width = size->windowWidth;
        gridWidth = size->gridWidth;
        gridHeight = size->gridHeight;
        list_.GridWidthUnits = size->gridWidthUnits;
    }
    placeTwips(grid_, 0, kGridTop, gridWidth, gridHeight);
    // Rows are whole 240-twip lines, so 6240 gives 26 rows and any part row is dropped.
    grid_->model().setVisibleRows(gridHeight / 240);
    // The window's height is the grid top plus the grid plus 120 twips: 420 + 6240 + 120 = 6780 at
    // the designed size.
    resize(twipsToPixels(width), twipsToPixels(kGridTop + gridHeight + 120));

    // The editor is made before wireEvents because every handler calls editor_.
    editor_ = std::make_unique<ItemListEditor>(st, host, list_, *this);
    wireEvents();
    // This pushes the state's current category, check, item number and caption into the new
    // controls.
    listControlsChanged();
}

Form2::~Form2() {
    // The controls go first, while the handlers they call still exist.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// The result is -1 when the typed text matches no category. listControlsChanged ignores such an
// index.
int Form2::comboIndex() const { return combo_->findText(combo_->currentText()); }

void Form2::wireEvents() {
    // A click on "&Category" goes to the category list, as its access key does.
    control<Label>(this, "Label2")->onClick = [this] { combo_->setFocus(Qt::MouseFocusReason); };
    // The index is stored before categoryChosen so that the editor reads the category shown right
    // now.
    control<CommandButton>(this, "Command2")->onClick = [this] {
        list_.Combo1Index = comboIndex();
        editor_->categoryChosen();
    };
    auto* check1 = control<CheckBox>(this, "Check1");
    check1->onClick = [this, check1] { list_.Check1 = check1->Value(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { editor_->search(); };
    control<CommandButton>(this, "Command4")->onClick = [this] { editor_->print(); };
    control<CommandButton>(this, "Command1")->setIcon(exitPicture());
    // The red picture button and "&x" both run the editor's close.
    control<CommandButton>(this, "Command1")->onClick = [this] { editor_->Command1_Click(); };
    control<CommandButton>(this, "Command5")->onClick = [this] { editor_->Command1_Click(); };

    auto* text2 = control<TextBox>(this, "Text2");
    // Text2 is mirrored into the state on every change, so a search always reads the current text.
    text2->onChange = [this, text2] { list_.Text2 = text2->Text(); };
    // Outside the arrow keys, a caret before the end selects one character, so the key replaces
    // it. With "abc", the caret at 1 and X typed, "b" is selected and the text becomes "aXc".
    text2->onKeyDown = [this, text2](int& KeyCode, int) {
        // The search box types over the character at its caret.
        if (KeyCode != vbKeyLeft && KeyCode != vbKeyRight && text2->SelStart() < int(text2->text().size()))
            text2->setSelection(text2->SelStart(), 1);
        if (KeyCode == vbKeyReturn) {
            // Zeroing the key stops Enter from acting further once it has started the search.
            KeyCode = 0;
            editor_->search();
        }
    };

    // The grid's key and mouse events go to the editor unchanged.
    grid_->onKeyDown = [this](int& KeyCode, int Shift) { editor_->KeyDown(KeyCode, Shift); };
    grid_->onKeyPress = [this](int& KeyAscii) { editor_->KeyPress(KeyAscii); };
    grid_->onKeyUp = [this](int KeyCode, int Shift) { editor_->KeyUp(KeyCode, Shift); };
    grid_->onMouseUp = [this](int Button, int Shift) { editor_->MouseUp(Button, Shift); };
}

bool Form2::eventFilter(QObject* watched, QEvent* e) {
    auto* text2 = control<TextBox>(this, "Text2");
    // A double click on Text2 searches. A double click in the category box chooses the category,
    // just as Load does. Returning true consumes the event.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == text2) {
            editor_->search();
            return true;
        }
        if (watched == combo_->lineEdit()) {
            list_.Combo1Index = comboIndex();
            editor_->categoryChosen();
            return true;
        }
    }
    // Enter or the keypad's Enter in the category box also chooses the category, so the combo
    // never sees that key.
    if (e->type() == QEvent::KeyPress && watched == combo_->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            list_.Combo1Index = comboIndex();
            editor_->categoryChosen();
            return true;
        }
    }
    // Every other event, and every other watched object, passes on to the normal handling.
    return QWidget::eventFilter(watched, e);
}

FixedEditModel& Form2::listGrid() { return grid_->model(); }

// The grid is made visible explicitly, and raise and activate bring the window to the front.
void Form2::showList() {
    show();
    grid_->setVisible(true);
    raise();
    activateWindow();
}

void Form2::hideList() { hide(); }

void Form2::focusListGrid() { grid_->setFocus(); }

void Form2::focusCategory() { combo_->setFocus(); }

void Form2::focusSearch() { control<TextBox>(this, "Text2")->setFocus(); }

void Form2::listControlsChanged() {
    // An index out of range, such as -1 from unmatched text, leaves the combo's current choice as
    // it is.
    if (list_.Combo1Index >= 0 && list_.Combo1Index < combo_->count()) combo_->setCurrentIndex(list_.Combo1Index);
    control<CheckBox>(this, "Check1")->setValue(list_.Check1);
    auto* text1 = control<TextBox>(this, "Text1");
    // Text1 is rewritten only when it differs from the state.
    if (text1->Text() != list_.Text1) text1->setText(list_.Text1);
    setWindowTitle(bytesToQString(list_.Caption));
}

// When the window is visible and the editor's close returns false, the close is cancelled and the
// window stays. A hidden window closes without asking the editor.
void Form2::closeEvent(QCloseEvent* e) {
    // The close box saves like every other close, then the window is unloaded.
    if (isVisible() && !editor_->Command1_Click()) {
        e->ignore();
        return;
    }
    // Deleting on close unloads the window, and Form1's QPointer then reads nullptr.
    setAttribute(Qt::WA_DeleteOnClose);
    e->accept();
}

}  // namespace ltc::menu
