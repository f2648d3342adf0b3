#pragma once
// "Smart File": the keyword list editor's window, its controls from its table
// and every event handed to SmartEditor. Made hidden with the main window;
// the upload loads smart files into it while it may be hidden.
#include <QWidget>
#include <memory>
#include <span>

#include "menu/tools/SmartFile.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {

std::span<const ControlSpec> form6Controls();

class Form6 : public QWidget, public SmartWindow {
    Q_OBJECT
public:
    Form6(MenuState& st, MenuHost& host, SmartState& smart, QWidget* parent);
    ~Form6() override;

    SmartEditor& editor() { return *editor_; }

    // SmartWindow
    FixedEditModel& smartGrid() override;
    void setSmartCaption(const std::string& caption) override;
    void hideSmart() override { hide(); }
    void focusSmartGrid() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<SmartEditor> editor_;
    FixedEditView* grid_ = nullptr;
};

}  // namespace ltc::menu
