#pragma once
// The main window of mealplot: the menu grid, the boxes of the current day,
// set, print, display-menu and re-spread settings, the special message, the
// printer choice and the buttons. It builds its controls from its table,
// binds them to the settings boxes of the program state and forwards every
// event to one logic operation.
#include <QIcon>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <QWidget>
#include <memory>
#include <optional>
#include <span>

#include "menu/core/GridEditor.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/StartUp.h"
#include "menu/tools/ItemListEditor.h"
#include "menu/tools/MenuIndex.h"
#include "menu/tools/SmartFile.h"
#include "menu/windows/Form2.h"
#include "menu/windows/Form4.h"
#include "platform/gui/Controls.h"
#include "platform/gui/ExitPicture.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/print/Printers.h"

class QComboBox;

namespace ltc {
class Dialogs;
class SingleInstance;
}  // namespace ltc

namespace ltc::menu {

class ItemSearch;
class Form3;
class Form5;
class Form6;
class Form7;
class Form8;

using ltc::exitPicture;

// The table of Form1's controls, in the window's order.
std::span<const ControlSpec> form1Controls();
// Boxes whose text is centred.
bool form1BoxCentred(std::string_view name);

class Form1 : public QWidget, public MenuHost {
    Q_OBJECT
public:
    // The window works on the program's state and asks through dialogs; the
    // printer list is the system's (read at the start-up's printer step)
    // unless one is given.
    Form1(MenuState& state, Dialogs& dialogs, QWidget* parent = nullptr);
    Form1(MenuState& state, Dialogs& dialogs, Printers printers, QWidget* parent = nullptr);
    // The program's own window, painted first: what its first paint does not
    // need (the tool windows, and the preview the start-up's last step opens
    // over this window) is made once this window has been painted, so it
    // follows that paint instead of delaying it.
    struct PaintFirst {};
    Form1(MenuState& state, Dialogs& dialogs, PaintFirst);
    ~Form1() override;

    // The start-up (the window's Load): false when the program must end; the
    // reason is in startUpOutcome().
    bool startUp();
    StartUpOutcome startUpOutcome() const { return outcome_; }

    // The public operations the other windows call.
    void getset();
    void putset();
    // Loads the day the stored boxes name; false only for a missing template.
    bool loadfil();
    // Saves what changed; false when a save failed (already reported).
    bool savecpl();
    void Mupd();
    void rfline();
    void PullTmp();
    // "&x", the red button and the close box: store every box, save what
    // changed and end the program.
    void Command3_Click();
    // "&Copy": stores the boxes, saves what changed and shows the copy
    // window on the current day.
    void Command6_Click();
    // The copy window while it exists (closed from its frame it is gone).
    Form3* form3() const;
    // "&Print": the text spread sheets of the boxes' range.
    void Command1_Click();
    // "Em&ail": the day saved, the alternate name asked for, Form7 shown.
    void Command10_Click();
    Form7& form7();  // made when first asked for
    // "Pre&View": the preview window over this one, drawing the current day.
    void Command12_Click();
    // Runs a print: one at a time, the windows repaint only, and a close
    // asked for meanwhile acts at its end.
    void whilePrinting(const std::function<void()>& run);
    Form8* preview();  // made when first asked for

    MenuState& state() { return state_; }
    // The printers of the station; the program's printer is Combo1's.
    Printers& printers();
    // Ends the program (the event loop) after the exit path; tests replace it.
    std::function<void(int code)> onQuit;

    // MenuHost
    FixedEditModel& grid() override;
    Dialogs& dialogs() override { return dialogs_; }
    void captionChanged() override { showCaption(); }
    void boxesChanged() override;
    void showMainWindow() override;
    void focusGrid() override;
    bool forwardToRunningInstance() override;
    void sizeWindow(int widthTwips, int heightTwips) override;
    void setText22(const std::string& text) override;
    void showSignature(const std::string& picturePath) override;
    std::vector<std::string> printerNames() override;
    int defaultPrinterIndex() override;
    void fillPrinterList(const std::vector<std::string>& names) override;
    std::unique_ptr<PrintSurface> surfaceForCurrent() override;
    void repaintWhilePrinting() override;
    void layOut(const ScreenLayout& layout) override;
    void openPreview() override;
    void quit(int code) override;
    bool saveToolWindows() override;

    // "&MI Lists" and "&Index".
    void Command2_Click();
    void Command8_Click();
    // The item list window while it is loaded (nullptr after its close box
    // unloaded it) and the index window.
    Form2* form2() { return form2_; }
    Form4* form4();  // the tool windows: made when first asked for, if not yet
    // "&UpLoad": the upload window shown, focus on its first box.
    void Command9_Click();
    Form5* form5();
    Form6* form6();

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    Form1(MenuState& state, Dialogs& dialogs, QWidget* parent, bool paintFirst);
    void showCaption();

    void build();
    void bindBoxes();
    void wireEvents();
    // Copies the settings boxes into the controls (after getset and loads).
    void boxesToControls();
    void exitPath();
    // The item list window at the start-up's layout, once: at the layout, or
    // after the first paint when the window paints first.
    void makeLaidOutForm2();

    MenuState& state_;
    Dialogs& dialogs_;
    std::optional<Printers> printers_;  // read at the printer step of the start-up
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<GridEditor> gridEditor_;
    std::unique_ptr<ItemSearch> itemSearch_;
    QPointer<Form3> form3_;
    Form7* form7_ = nullptr;  // a child window, deleted with the controls
    FixedEditView* RichTextBox1 = nullptr;
    MultiLineTextBox* Text5 = nullptr;
    QComboBox* Combo1 = nullptr;
    Spinner* UpDown1 = nullptr;
    Spinner* UpDown2 = nullptr;
    std::vector<std::pair<TextBox*, std::string Form1Boxes::*>> textBoxes_;
    std::vector<std::pair<CheckBox*, int Form1Boxes::*>> checkBoxes_;
    Form8* form8_ = nullptr;  // the preview window, a window of its own
    bool previewOpened_ = false;
    bool paintFirst_ = false;
    bool firstPaintDone_ = false;
    bool previewPending_ = false;  // the start-up's preview waits for the first paint
    StartUpOutcome outcome_ = StartUpOutcome::Running;
    bool exiting_ = false;
    bool printing_ = false;
    bool closeAsked_ = false;  // the close box was used while the sheets printed
    // The tool windows' state lives as long as the program.
    ItemListState mlist_;
    IndexState index_;
    QPointer<Form2> form2_;
    std::optional<Form2Size> laidOutForm2_;  // the layout's item list window, not made yet
    Form4* form4_ = nullptr;
    SmartState smart_;
    Form6* form6_ = nullptr;
    Form5* form5_ = nullptr;
    bool fillingControls_ = false;
};

}  // namespace ltc::menu
