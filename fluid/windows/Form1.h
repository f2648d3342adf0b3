#pragma once
// sipcalc's one window: the print, reset and exit buttons, the printer box
// and the worksheet editor. It holds the program's state and forwards every
// event to the logic, which calls back through the window as its FluidHost.
#include <QWidget>
#include <functional>
#include <string>

#include "fluid/FluidHost.h"
#include "fluid/FluidState.h"

class QComboBox;

namespace ltc {
class CommandButton;
class Dialogs;
class FixedEditView;
class Printers;
}  // namespace ltc

namespace ltc::fluid {

class Form1 : public QWidget, private FluidHost {
    Q_OBJECT
public:
    Form1(Dialogs& dialogs, Printers& printers, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up: station, printers, the resident's worksheet. False when
    // the program ended during it (a message has told why).
    bool load();

    // Runs when the program ends by any of its exits; the default quits the
    // application.
    std::function<void()> onEnd;
    bool ended() const { return ended_; }

    FluidState& state() { return state_; }
    const FluidState& state() const { return state_; }

    // The exits: "&x", the red button and the close box.
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // FluidHost
    FixedEditModel& editor() override;
    void layoutEditor(const EditorLayout& layout) override;
    void focusEditor() override;
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    Dialogs& dialogs() override { return dialogs_; }
    std::unique_ptr<PrintSurface> printerSurface() override;
    std::string printerName() const override;
    void repaintWhilePrinting() override;
    DateTime now() const override;

    void buildWindow();
    bool openWorksheet();  // loadHYD with the window's part of it
    void applyPrinterChoice(const std::string& comboText);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Combo1_Click(int index);
    void editorKeyDown(int& KeyCode, int Shift);
    void editorKeyPress(int& KeyAscii);
    void setPrintButtonsEnabled(bool on);
    void endProgram();

    Dialogs& dialogs_;
    Printers& printers_;
    FluidState state_;
    bool ended_ = false;

    CommandButton* Command1 = nullptr;
    CommandButton* Command4 = nullptr;
    CommandButton* Command2 = nullptr;
    CommandButton* Command6 = nullptr;
    CommandButton* Command3 = nullptr;
    QComboBox* Combo1 = nullptr;
    FixedEditView* RichTextBox1 = nullptr;
};

}  // namespace ltc::fluid
