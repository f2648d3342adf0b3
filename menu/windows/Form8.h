#pragma once
// The preview window: the graphical spread sheet of one menu day and set on
// screen, scrolled inside its viewport, stepped by day and set, printed for a
// range of days and sets, and the way back to the grid. It opens beside the
// main window and works on the program's state through it.
#include <QWidget>
#include <span>

#include "menu/core/MenuState.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/print/PreviewSurface.h"

namespace ltc::menu {

class Form1;

std::span<const ControlSpec> form8Controls();

inline constexpr const char* kForm8Caption = " Menu Spread Sheet Preview ";

class Form8 : public QWidget {
public:
    Form8(MenuState& state, Form1& main);
    ~Form8() override;

    // The public operations the main window calls.
    void SetObj();
    void loadPv();
    void HScroll1_Change();
    void VScroll1_Change();
    // "&x" and the red button: the main window's exit path.
    void Command7_Click();
    // The settings boxes into the controls (after every getset).
    void boxesToControls();

    // The preview page as last drawn.
    const PreviewSurface& page() const { return page_; }
    bool printing() const { return printer_ != nullptr; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void bindBoxes();
    void wireEvents();
    void layOutViewport();
    void printRun();
    void chooseSet(int set);
    void editMenu();
    void hideToMain();

    MenuState& state_;
    Form1& main_;
    PreviewSurface page_;
    PrintSurface* printer_ = nullptr;  // the run's printer while a print run is under way
    bool fillingControls_ = false;
    std::vector<std::pair<TextBox*, std::string Form8Boxes::*>> textBoxes_;
    CheckBox* Check1 = nullptr;
    Spinner* UpDown1 = nullptr;
    QWidget* Picture2 = nullptr;
    PictureBox* Picture1 = nullptr;
    ScrollBar* HScroll1 = nullptr;
    ScrollBar* VScroll1 = nullptr;
};

}  // namespace ltc::menu
