#pragma once
// Form7, the e-mail pages window: the range of days and sets, the diet column
// of the analysis files, the pages to build, "&Create Email" and the close.
// Modeless beside the main window; its boxes are those MenuSet keeps in its
// third record.
#include <QWidget>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "menu/core/MenuState.h"
#include "menu/tools/EmailPages.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {

// The table of Form7's controls, in the window's order.
std::span<const ControlSpec> form7Controls();

class Form7 : public QWidget, public EmailWindow {
    Q_OBJECT
public:
    // The window works on the program's state; the main window's part of its
    // operations (settings, the day, dialogs) goes through the host.
    Form7(MenuState& state, MenuHost& host, QWidget* parent = nullptr);
    ~Form7() override;

    // Shown beside the main window, centred on the screen, focused.
    void showEmail();
    void Command1_Click();
    void Command2_Click();
    EmailPages& pages() { return *pages_; }

    // Copies Form7's boxes of the state into the controls (after getset).
    void boxesToControls();

    // EmailWindow
    std::string caption() override;
    void setCaption(const std::string& caption) override;
    void handleEvents() override;
    void hide() override { QWidget::hide(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void bindBoxes();

    MenuState& state_;
    std::unique_ptr<EmailPages> pages_;
    bool fillingControls_ = false;
    std::vector<std::pair<TextBox*, std::string Form7Boxes::*>> textBoxes_;
    std::vector<std::pair<CheckBox*, int Form7Boxes::*>> checkBoxes_;
};

}  // namespace ltc::menu
