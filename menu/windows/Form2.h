#pragma once
// "Menu Item Lists": the item list editor's window. It builds its controls
// from its table and hands every event to ItemListEditor; the list's state
// lives with the main window, so a window closed by its close box and made
// anew goes on from the category chosen last.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <span>

#include "menu/tools/ItemListEditor.h"
#include "platform/gui/FormBuilder.h"

class QComboBox;

namespace ltc::menu {

std::span<const ControlSpec> form2Controls();

// The window's size when the main window sizes it at start-up.
struct Form2Size {
    int windowWidth = 0;   // twips
    int gridWidth = 0;     // twips
    int gridHeight = 0;    // twips
    double gridWidthUnits = 0;
};

class Form2 : public QWidget, public ItemListWindow {
    Q_OBJECT
public:
    // Without a size the window has its designed one (11400 twips, a grid of
    // 58 character cells).
    Form2(MenuState& st, MenuHost& host, ItemListState& list, std::optional<Form2Size> size, QWidget* parent);
    ~Form2() override;

    ItemListEditor& editor() { return *editor_; }

    // ItemListWindow
    FixedEditModel& listGrid() override;
    void showList() override;
    void hideList() override;
    void focusListGrid() override;
    void focusCategory() override;
    void focusSearch() override;
    void listControlsChanged() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void wireEvents();
    // Combo1's list index for its text: -1 when the text names no entry.
    int comboIndex() const;

    ItemListState& list_;
    std::unique_ptr<ItemListEditor> editor_;
    FixedEditView* grid_ = nullptr;
    QComboBox* combo_ = nullptr;
};

}  // namespace ltc::menu
