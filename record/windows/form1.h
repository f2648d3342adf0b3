#pragma once
// carebook's main window: the record editor, the caret line, the resident's
// room, name and picture, the exits and undo. It holds the program's state,
// is the logic's host, and forwards every event to the logic.
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc {
class CommandButton;
class FixedEditView;
class ImageBox;
class Label;
class MultiLineTextBox;
class SingleInstance;
}  // namespace ltc


namespace ltc::record {

class Form2;
class GetRP;
class ICD9;
class Meds;

enum class StartUpOutcome { Running, DuplicateInstance, Ended };

class form1 : public QWidget, public RecordHost {
    Q_OBJECT
public:
    explicit form1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~form1() override;

    // The Load event: one copy only, the station context, the MDS button's
    // colour, the window by screen mode and the first load of the record.
    StartUpOutcome startUp();

    // Runs when the program ends by any of its exits; the default quits the
    // application.
    std::function<void()> onEnd;
    bool ended() const { return ended_; }

    RecordState& state() { return state_; }

    // The exits: the red button, "&x", the close box, Esc and Alt+X.
    void Command11_Click();

    // ---- the record's own dialogs (the completion test presses the pick lists' buttons) ----
    void Command12_Click();  // "&Meds"
    void Command13_Click();  // "D&iagnosis"
    void Command19_Click();  // "ST&/OT/Hsp" and Alt+/
    void Command20_Click();  // "&8-RAPs"
    // The dialogs, made when first opened (nullptr until then).
    ICD9* icd9() const { return icd9_; }
    Meds* meds() const { return meds_; }
    Form2* form2() const { return form2_; }
    GetRP* getRP() const { return getRP_; }

    // ---- RecordHost ----
    const std::string& editorText() const override;
    void setEditorText(std::string text) override;
    int selStart() const override;
    void setSelStart(int offset) override;
    void setSelLength(int length) override;
    void selectCharacter(int offset) override;
    void overtype(int offset, std::string_view bytes, int next) override;
    void setSelText(std::string_view bytes) override;
    int firstVisibleLine() const override;
    void setEditorHidden(bool hidden) override;
    void focusEditor() override;
    void showWindow() override;
    void setCaption(const std::string& caption) override;
    std::string windowCaption() const override;
    void setLabel1(const std::string& text) override;
    void setLabel2(const std::string& text) override;
    bool setPicture(const std::string& stationPath) override;
    void layOutWindow() override;
    void setButtonBackColor(std::string_view name, Rgb color) override;
    Dialogs& dialogs() override { return dialogs_; }
    DateTime now() override;
    void openDialog(const std::string& name) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWindow();
    void RichTextBox1_GotFocus(Qt::FocusReason reason);
    void RichTextBox1_KeyDown(int& KeyCode, int Shift);
    void RichTextBox1_KeyUp(int KeyCode, int Shift);
    void endProgram();
    // A button's work on the record: the editor taking the focus back from
    // the button is no arrival that loads the record or places the caret.
    void onButton(const char* name, void (*click)(RecordState&, RecordHost&));
    // The launch buttons: each starts its row of the launch table.
    void wireLaunchButtons();
    // A button's row of the launch table, as its click runs it.
    void launchButton(const char* button);
    // "N&0 Cats": the facility's food categories shown, or hidden again.
    void Command33_Click();

    Dialogs& dialogs_;
    RecordState state_;
    std::unique_ptr<SingleInstance> instance_;
    bool ended_ = false;
    bool inButton_ = false;

    FixedEditView* RichTextBox1 = nullptr;
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    ImageBox* Image1 = nullptr;
    CommandButton* Command11 = nullptr;
    CommandButton* Command52 = nullptr;
    CommandButton* Command42 = nullptr;
    CommandButton* Command49 = nullptr;
    MultiLineTextBox* Text3 = nullptr;  // the food categories, read-only beside the record
    ICD9* icd9_ = nullptr;
    Meds* meds_ = nullptr;
    Form2* form2_ = nullptr;
    GetRP* getRP_ = nullptr;
};

}  // namespace ltc::record
