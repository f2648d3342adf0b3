#pragma once
// The pick list windows ICD9 (diagnoses) and Meds (medications): one window
// built from its control table, both boxes fixed-form editors without a mask,
// every event handed to the one PickList logic with the window's settings.
// Modeless over form1; closing hides the window.
#include <QWidget>
#include <memory>
#include <span>
#include <vector>

#include "platform/gui/FormBuilder.h"
#include "record/entries/PickList.h"

namespace ltc {
class FixedEditView;
class Label;
class TextBox;
}  // namespace ltc

namespace ltc::record {

// The controls of ICD9 and of Meds as their windows build them, in order.
std::vector<ControlSpec> icd9Controls();
std::vector<ControlSpec> medsControls();

class PickForm : public QWidget, public PickWindow {
    Q_OBJECT
public:
    // boxes: the block and the list; controls: the window's own buttons;
    // slotButtons: the button names of slots 1, 2, ... in order.
    PickForm(const PickSettings& settings, std::span<const ControlSpec> boxes, std::span<const ControlSpec> controls,
             std::span<const char* const> slotButtons, const char* deleteButton, RecordState& s, RecordHost& host,
             QWidget* parent);
    ~PickForm() override;

    PickList& logic() { return *logic_; }

    // LoadICD9 / LoadMeds; Command1_Click; Command2_Click.
    void Load() { logic_->Load(); }
    void Command1_Click() { logic_->Close(); }
    void Command2_Click() { logic_->Place(); }

    // ---- PickWindow ----
    FixedEditModel& listBox() override;
    FixedEditModel& blockBox() override;
    std::string searchText() const override;
    void setSearchText(const std::string& text) override;
    void setPickCaption(const std::string& caption) override;
    std::string pickCaption() const override;
    void showHint(const std::string& hint) override;
    void showPick() override;
    void hidePick() override;
    void setListVisible(bool visible) override;
    void focusList() override;
    void focusSearch() override;
    void focusBlock() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<PickList> logic_;
    FixedEditView* RichTextBox2 = nullptr;
    FixedEditView* RichTextBox3 = nullptr;
    TextBox* Text1 = nullptr;
    Label* Hint = nullptr;
};

// The diagnosis pick list.
class ICD9 : public PickForm {
    Q_OBJECT
public:
    ICD9(RecordState& s, RecordHost& host, QWidget* parent);
    void LoadICD9() { Load(); }
};

// The medication pick list.
class Meds : public PickForm {
    Q_OBJECT
public:
    Meds(RecordState& s, RecordHost& host, QWidget* parent);
    void LoadMeds() { Load(); }
};

}  // namespace ltc::record
