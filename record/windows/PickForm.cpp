/*
 * Builds a pick list window from control tables and hands every user event to a PickList, which
 * works the window back through the PickWindow calls below. The window is put together from five
 * tables in a fixed order: the search box and hint, the window's block and list editors, the
 * shared place buttons, the window's own buttons, and the close buttons. ICD9 and Meds differ only
 * in their settings, box sizes and extra buttons, and in which names serve as slot and delete
 * buttons. The logic exists from the end of the constructor until after the controls are deleted.
 */
#include "record/windows/PickForm.h"

#include <QCloseEvent>

#include "platform/core/VbKeys.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ExitPicture.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowPlace.h"

namespace ltc::record {

namespace {

constexpr Rgb kLightCyan{128, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr const char* C = "CB8";
// Tooltip of the search box, Text1.
constexpr const char* kSearchTip = " Type in first 4-5 letters of Diagnosis and Press Enter Until it is Found ";

// Both windows are 7440 x 4905 twips; the hint stands at character column
// 26, row 0.3, beside the search box.
constexpr int kPickWidth = 7440;
constexpr int kPickHeight = 4905;

// What both windows have in the same place: the search box and its hint
// first, the close buttons last.
const ControlSpec kSearchControls[] = {
    // name           kind                   caption               x     y     w     h   font     size  bold  back
    {"Label1",       Kind::CentredLabel,    "&Search",             60,   45,  735,  255, C,       9.75, true, kLightCyan},
    {"Text1",        Kind::TextBox,         "",                   840,   24, 2175,  312, C,       9.75, false, NoColor, NoColor, kSearchTip},
    {"Hint",         Kind::Label,           "",                  3120,   72, 2340,  255, C,       9.75, false},
};
// Placing: the next blank slot, and slots 1-5.
const ControlSpec kPlaceControls[] = {
    {"Command2",     Kind::Button,          "Place in &Next Blank", 5736, 1920, 1455, 375, C,       9.75},
    {"Command3",     Kind::Button,          "F1 = # &1",         5520, 2400,  855,  315, C,       8.25},
    {"Command4",     Kind::Button,          "F2 = # &2",         5520, 2760,  855,  315, C,       8.25},
    {"Command5",     Kind::Button,          "F3 = # &3",         5520, 3120,  855,  315, C,       8.25},
    {"Command7",     Kind::Button,          "F4 = # &4",         5520, 3480,  855,  315, C,       8.25},
    {"Command8",     Kind::Button,          "F5 = # &5",         5520, 3840,  855,  315, C,       8.25},
};
const ControlSpec kCloseControls[] = {
    {"Command6",     Kind::GraphicalButton, "",                  6480,    0,  840,  400, C,       8.25, false, kRed},
    {"Command1",     Kind::Button,          "&x",                7080,  120,  135,  192, C,       8.25},
};

// RichTextBox2 is the block (blockBox) and RichTextBox3 the list (listBox); only the list's font
// is bold.
const ControlSpec kIcd9Boxes[] = {
    {"RichTextBox2", Kind::Editor,          "",                     0,  405, 7335, 1455, "MonoG", 8.5,  false},
    {"RichTextBox3", Kind::Editor,          "",                     0, 1920, 5400, 2880, "MonoG", 9,    true},
};
// ICD9's own buttons: slots 6 to 14 and its delete button, Command18.
const ControlSpec kIcd9Controls[] = {
    {"Command9",     Kind::Button,          "F6 = # &6",         5520, 4200,  855,  315, C,       8.25},
    {"Command10",    Kind::Button,          "F7 = # &7",         5520, 4560,  855,  315, C,       8.25},
    {"Command11",    Kind::Button,          "F8 = # &8",         6480, 2400,  855,  315, C,       8.25},
    {"Command12",    Kind::Button,          "F9 = # &9",         6480, 2760,  855,  315, C,       8.25},
    {"Command13",    Kind::Button,          "F10=#10",           6480, 3120,  855,  315, C,       8.25},
    {"Command14",    Kind::Button,          "F11=#11",           6480, 3480,  855,  315, C,       8.25},
    {"Command15",    Kind::Button,          "F12=#12",           6480, 3840,  855,  315, C,       8.25},
    {"Command16",    Kind::Button,          "Space 13",          6480, 4200,  855,  315, C,       8.25},
    {"Command17",    Kind::Button,          "Space 14",          6480, 4560,  855,  315, C,       8.25},
    {"Command18",    Kind::Button,          "&Delete",           5520,    0,  735,  375, C,       8.25},
};
// Slot 1 is Command3 and each next name is the next slot, up to slot 14; Command6 is not among
// them because it is the red close button.
constexpr const char* kIcd9SlotButtons[] = {"Command3",  "Command4",  "Command5",  "Command7",  "Command8",
                                            "Command9",  "Command10", "Command11", "Command12", "Command13",
                                            "Command14", "Command15", "Command16", "Command17"};

// The medication list's boxes are smaller; its slot buttons run to 12 in
// two columns of six.
const ControlSpec kMedsBoxes[] = {
    {"RichTextBox2", Kind::Editor,          "",                     0,  405, 4215, 1215, "MonoG", 8.5,  false},
    {"RichTextBox3", Kind::Editor,          "",                     0, 1680, 5400, 3120, "MonoG", 9,    true},
};
// Here Command16 is the delete button, not a slot as it is in ICD9.
const ControlSpec kMedsControls[] = {
    {"Command9",     Kind::Button,          "&F6 = # &6",        5520, 4200,  855,  315, C,       8.25},
    {"Command10",    Kind::Button,          "F7 = # &7",         6480, 2400,  855,  315, C,       8.25},
    {"Command11",    Kind::Button,          "F8 = # &8",         6480, 2760,  855,  315, C,       8.25},
    {"Command12",    Kind::Button,          "F9 = # &9",         6480, 3120,  855,  315, C,       8.25},
    {"Command13",    Kind::Button,          "F10=#10",           6480, 3480,  855,  315, C,       8.25},
    {"Command14",    Kind::Button,          "F11=#11",           6480, 3840,  855,  315, C,       8.25},
    {"Command15",    Kind::Button,          "F12=#12",           6480, 4200,  855,  315, C,       8.25},
    {"Command16",    Kind::Button,          "&Delete",           4320,  360,  855,  375, C,       8.25},
};
// Twelve names for slots 1 to 12, Command3 to Command15 without Command6.
constexpr const char* kMedsSlotButtons[] = {"Command3",  "Command4",  "Command5",  "Command7",
                                            "Command8",  "Command9",  "Command10", "Command11",
                                            "Command12", "Command13", "Command14", "Command15"};

// The window's controls in the order PickForm builds them.
std::vector<ControlSpec> pickControls(std::span<const ControlSpec> boxes, std::span<const ControlSpec> controls) {
    // Joined in the same order as the constructor's buildControls calls, so that icd9Controls and
    // medsControls match the windows; the two orders must change together.
    std::vector<ControlSpec> all;
    for (std::span<const ControlSpec> part : {std::span<const ControlSpec>(kSearchControls), boxes,
                                              std::span<const ControlSpec>(kPlaceControls), controls,
                                              std::span<const ControlSpec>(kCloseControls)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Rows the boxes show whole lines of.
int rowsOf(int heightTwips, double points) { return std::max(1, int(heightTwips / (points * 20 * 1.25))); }

}  // namespace

std::vector<ControlSpec> icd9Controls() { return pickControls(kIcd9Boxes, kIcd9Controls); }
std::vector<ControlSpec> medsControls() { return pickControls(kMedsBoxes, kMedsControls); }

PickForm::PickForm(const PickSettings& settings, std::span<const ControlSpec> boxes, std::span<const ControlSpec> controls,
                   std::span<const char* const> slotButtons, const char* deleteButton, RecordState& s,
                   RecordHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    // The object name and the first caption come from the settings; setPickCaption can replace the
    // caption later.
    setObjectName(QString::fromLatin1(settings.windowName));
    setWindowTitle(QString::fromLatin1(settings.designCaption));
    setFont(fontFor(C, 9.75));
    // Each later lookup by name finds a control from one of these five tables.
    buildControls(this, kSearchControls);
    buildControls(this, boxes);
    buildControls(this, kPlaceControls);
    buildControls(this, controls);
    buildControls(this, kCloseControls);
    setFixedSize(twipsToPixels(kPickWidth), twipsToPixels(kPickHeight));
    centreWhenOpened(*this);
    RichTextBox2 = control<FixedEditView>(this, "RichTextBox2");
    RichTextBox3 = control<FixedEditView>(this, "RichTextBox3");
    Text1 = control<TextBox>(this, "Text1");
    Hint = control<Label>(this, "Hint");
    // The hint stays on one line beside the search box.
    Hint->setWordWrap(false);
    for (const ControlSpec& box : boxes) {
        auto* view = control<FixedEditView>(this, box.name);
        // A line is taken as the font size times 20 twips times 1.25. The ICD9 list, 2880 twips at
        // 9 points, gives 2880 / 225 = 12.8, so 12 rows. The Meds block, 1215 twips at 8.5 points,
        // gives 5.7, so 5 rows. rowsOf never gives fewer than 1.
        view->model().setVisibleRows(rowsOf(box.height, box.size));
        // The block's slots and the list's lines are read across: each shows
        // whole in its box where a size allows.
        view->setFitLines(true);
    }
    // The list's entry is marked across the list, as on the desktop, where
    // its 40 highlighted characters spanned the box.
    RichTextBox3->setLineBars(true);
    // The block's right margin is one past blockWidth and the list's is listLine, both taken from
    // the window's settings.
    RichTextBox2->model().setRightMargin(settings.blockWidth + 1);
    RichTextBox3->model().setRightMargin(settings.listLine);

    // The logic is made only after every control exists and gets this window as its PickWindow.
    // The handlers below capture it by reference, which holds for as long as logic_ lives.
    logic_ = std::make_unique<PickList>(settings, s, host, *this);
    PickList& L = *logic_;

    Text1->onKeyDown = [&L](int& KeyCode, int Shift) { L.SearchKeyDown(KeyCode, Shift); };
    RichTextBox3->onKeyDown = [&L](int& KeyCode, int Shift) { L.ListKeyDown(KeyCode, Shift); };
    RichTextBox3->onKeyPress = [this, &L](int& KeyAscii) { L.KeyPress(RichTextBox3->model(), KeyAscii); };
    RichTextBox3->onKeyUp = [&L](int, int) { L.ListKeyUp(); };
    RichTextBox3->onMouseUp = [&L](int, int) { L.ListMouseUp(); };
    RichTextBox2->onKeyDown = [&L](int& KeyCode, int Shift) { L.BlockKeyDown(KeyCode, Shift); };
    RichTextBox2->onKeyPress = [this, &L](int& KeyAscii) { L.KeyPress(RichTextBox2->model(), KeyAscii); };
    RichTextBox2->onKeyUp = [&L](int KeyCode, int) { L.BlockKeyUp(KeyCode); };
    // The right mouse button deletes at once through QuickDelete; any other button goes to
    // BlockMouseUp.
    RichTextBox2->onMouseUp = [&L](int Button, int) {
        if (Button == vbRightButton) L.QuickDelete();
        else L.BlockMouseUp();
    };
    // Focus that returns because the window was activated does not count as entering the block, so
    // BlockGotFocus runs only on a focus move inside the window.
    RichTextBox2->onFocusIn = [&L](Qt::FocusReason reason) {
        if (reason != Qt::ActiveWindowFocusReason) L.BlockGotFocus();
    };

    control<CommandButton>(this, "Command2")->onClick = [&L] { L.Place(); };
    // Button i of slotButtons places into slot i + 1.
    for (std::size_t i = 0; i < slotButtons.size(); ++i)
        control<CommandButton>(this, slotButtons[i])->onClick = [&L, i] { L.PlaceInSlot(int(i) + 1); };
    // The delete button's name differs per window: Command18 in ICD9, Command16 in Meds.
    control<CommandButton>(this, deleteButton)->onClick = [&L] { L.DeleteSlot(); };
    // Both close controls, and the frame's close below, go to PickList::Close.
    control<CommandButton>(this, "Command6")->setIcon(exitPicture());
    control<CommandButton>(this, "Command6")->onClick = [&L] { L.Close(); };
    control<CommandButton>(this, "Command1")->onClick = [&L] { L.Close(); };
}

PickForm::~PickForm() {
    // The controls go first, while the handlers they call still exist.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// The logic reads and writes the two boxes through their models: the list is RichTextBox3 and the
// block is RichTextBox2.
FixedEditModel& PickForm::listBox() { return RichTextBox3->model(); }
FixedEditModel& PickForm::blockBox() { return RichTextBox2->model(); }
std::string PickForm::searchText() const { return Text1->Text(); }
void PickForm::setSearchText(const std::string& text) { Text1->setText(text); }
// Captions pass as bytes through the code page conversion in both directions.
void PickForm::setPickCaption(const std::string& caption) { setWindowTitle(bytesToQString(caption)); }
std::string PickForm::pickCaption() const { return qstringToBytes(windowTitle()); }
void PickForm::showHint(const std::string& hint) { Hint->setCaption(hint); }

// The window is shown, brought to the front and made active, so a pick window lying behind form1
// comes forward.
void PickForm::showPick() {
    show();
    raise();
    activateWindow();
}

void PickForm::hidePick() { hide(); }
// The list paints nothing new while a search runs through it.
void PickForm::setListVisible(bool visible) { RichTextBox3->model().setFrozen(!visible); }
void PickForm::focusList() { RichTextBox3->setFocus(); }
void PickForm::focusSearch() { Text1->setFocus(); }
void PickForm::focusBlock() { RichTextBox2->setFocus(); }

void PickForm::closeEvent(QCloseEvent* e) {
    // The frame closes as the close buttons do.
    logic_->Close();
    e->accept();
}

// ICD9 passes its 14 slot names and Command18 as its delete button.
ICD9::ICD9(RecordState& s, RecordHost& host, QWidget* parent)
    : PickForm(kIcd9Settings, kIcd9Boxes, kIcd9Controls, kIcd9SlotButtons, "Command18", s, host, parent) {}

// Meds passes its 12 slot names and Command16 as its delete button.
Meds::Meds(RecordState& s, RecordHost& host, QWidget* parent)
    : PickForm(kMedsSettings, kMedsBoxes, kMedsControls, kMedsSlotButtons, "Command16", s, host, parent) {}

}  // namespace ltc::record
