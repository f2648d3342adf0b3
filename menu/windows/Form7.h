#pragma once
// Form7, the e-mail pages window: the range of days and sets, the diet column
// of the analysis files, the pages to build, "&Create Email" and the close.
// Modeless beside the main window; its boxes are those MenuSet keeps in its
// third record.
#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "menu/core/MenuState.h"
#include "menu/tools/EmailPages.h"
#include "platform/gui/FormBuilder.h"

namespace ltc {
class Dialogs;
}  // namespace ltc

namespace ltc::menu {

// The table of Form7's controls, in the window's order.
std::span<const ControlSpec> form7Controls();

class Form7 : public QWidget, public EmailHost {
    Q_OBJECT
public:
    // The main window's operations the e-mail window calls.
    struct MainWindow {
        std::function<void()> putset;
        std::function<void()> getset;
        std::function<bool()> savecpl;  // false when a save failed (reported)
        std::function<void()> loadfil;
        std::function<void()> showAndFocus;
    };

    Form7(MenuState& state, Dialogs& dialogs, MainWindow mainWindow, QWidget* parent = nullptr);
    ~Form7() override;

    // Shown beside the main window, centred on the screen, focused.
    void showEmail();
    void Command1_Click();
    void Command2_Click();
    EmailPages& pages() { return *pages_; }

    // EmailHost
    Dialogs& dialogs() override { return dialogs_; }
    void putset() override;
    void getset() override;
    std::string caption() override;
    void setCaption(const std::string& caption) override;
    void handleEvents() override;
    void showForm1() override;
    bool savecpl() override;
    void loadfil() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void bindBoxes();
    void boxesToControls();

    MenuState& state_;
    Dialogs& dialogs_;
    MainWindow main_;
    std::unique_ptr<EmailPages> pages_;
    int boxesReadSlot_ = -1;
    bool fillingControls_ = false;
    std::vector<std::pair<TextBox*, std::string Form7Boxes::*>> textBoxes_;
    std::vector<std::pair<CheckBox*, int Form7Boxes::*>> checkBoxes_;
};

}  // namespace ltc::menu
