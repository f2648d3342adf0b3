#pragma once
// "Index of Menus": the menu index's window, its controls from its table and
// every event handed to MenuIndex.
#include <QWidget>
#include <memory>
#include <span>

#include "menu/tools/MenuIndex.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {

std::span<const ControlSpec> form4Controls();

class Form4 : public QWidget, public IndexWindow {
    Q_OBJECT
public:
    Form4(MenuState& st, MenuHost& host, IndexState& index, QWidget* parent);
    ~Form4() override;

    MenuIndex& index() { return *index_; }

    // IndexWindow
    FixedEditModel& indexGrid() override;
    void hideIndex() override { hide(); }
    void focusIndexGrid() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<MenuIndex> index_;
    FixedEditView* grid_ = nullptr;
};

}  // namespace ltc::menu
