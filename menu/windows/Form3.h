#pragma once
// The copy window: days, sets, lines and diet columns of the current menu
// facility copied or exchanged between menu days. It builds its controls from
// its table, keeps its boxes while it is only hidden and hands each run to
// the copy logic; the main window loads its day again when the window closes
// or a run wrote that day.
#include <QWidget>
#include <span>

#include "menu/core/MenuState.h"
#include "menu/tools/CopyDays.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {

class MenuHost;

// The table of Form3's controls, in the window's order.
std::span<const ControlSpec> form3Controls();

class Form3 : public QWidget {
    Q_OBJECT
public:
    // A window of its own over the main window (main, which is also the
    // host the logic runs in); made hidden. Closed from its frame it is
    // discarded (deleted), so its boxes start empty the next time.
    Form3(MenuState& state, MenuHost& host, QWidget* main);

    // Hides the window; the main window saves what changed and loads its day.
    void Command11_Click();

    const Form3Boxes& boxes() const { return boxes_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void build();
    void wireEvents();
    void preset(const char* firstBox, const char* lastBox, const char* first, const char* last);
    // "&Copy Now", and "S&Witch Now" once it has set SwitchMode.
    void copyNow();

    MenuState& state_;
    MenuHost& host_;
    Form3Boxes boxes_;
};

}  // namespace ltc::menu
