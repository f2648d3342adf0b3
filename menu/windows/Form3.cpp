/*
 * Builds the copy window from form3Controls() and copies each of its twelve boxes into boxes_ on
 * every change, so a run reads its settings from boxes_ rather than from the controls. The preset
 * buttons write fixed line ranges into a FROM or TO pair of line boxes. "&Copy Now" and "S&Witch
 * Now" pass boxes_ and the window's caption to copyRun. The red button, "&x" and the close box all
 * leave through Command11_Click.
 */
#include "menu/windows/Form3.h"

#include <QApplication>
#include <QCloseEvent>

#include "menu/core/MenuHost.h"
#include "menu/windows/Form1.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowPlace.h"

namespace ltc::menu {

namespace {

// The window's size in twips; build() converts it to pixels when it resizes the window.
constexpr int kWidthTwips = 8190;
constexpr int kHeightTwips = 4470;

// The boxes of the window and where their texts live.
struct BoxBinding {
    // The control's object name, as given in form3Controls(), which control<TextBox> looks up.
    const char* name;
    // The Form3Boxes member that mirrors that control's text.
    std::string Form3Boxes::*text;
};
// One entry per box, Text1 to Text12; wireEvents attaches an onChange handler to each one.
const BoxBinding kBoxes[] = {
    {"Text1", &Form3Boxes::Text1},   {"Text2", &Form3Boxes::Text2},   {"Text3", &Form3Boxes::Text3},
    {"Text4", &Form3Boxes::Text4},   {"Text5", &Form3Boxes::Text5},   {"Text6", &Form3Boxes::Text6},
    {"Text7", &Form3Boxes::Text7},   {"Text8", &Form3Boxes::Text8},   {"Text9", &Form3Boxes::Text9},
    {"Text10", &Form3Boxes::Text10}, {"Text11", &Form3Boxes::Text11}, {"Text12", &Form3Boxes::Text12},
};

// The window's caption as a run shows its progress.
class WindowCaption : public CopyCaption {
public:
    // Keeps a reference to the window; copyNow makes this on its stack, so it never outlives the
    // window.
    explicit WindowCaption(QWidget& window) : window_(window) {}
    // Reads the title as it now stands, converted to bytes, so a run can change the caption and
    // later restore it.
    std::string text() override { return qstringToBytes(window_.windowTitle()); }
    void show(const std::string& caption) override {
        window_.setWindowTitle(bytesToQString(caption));
        // The caption paints once per pair; keys and clicks wait for the run's end.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QWidget& window_;
};

}  // namespace

// build() must come before wireEvents(), because wireEvents finds its controls by name and
// dereferences them without a check.
Form3::Form3(MenuState& state, MenuHost& host, QWidget* main)
    : QWidget(main, Qt::Window), state_(state), host_(host) {
    // A close from the frame deletes the window, while Command11_Click only hides it, so boxes_ is
    // kept only across hides.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    wireEvents();
}

void Form3::build() {
    setObjectName("Form3");
    setWindowTitle(kForm3Caption);
    buildControls(this, form3Controls());
    // The line, column, set and TO day boxes centre their numbers; the FROM days do not.
    for (const char* name : {"Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11",
                             "Text12"})
        control<TextBox>(this, name)->setAlignment(Qt::AlignCenter);
    // The exit picture turns Command11 into the red graphical exit button; each lookup is guarded.
    if (auto* b = control<CommandButton>(this, "Command11")) b->setIcon(exitPicture());
    // "&x" lies over the red button; both must stay clickable.
    if (auto* b = control<CommandButton>(this, "Command12")) b->raise();

    // The size is set after the controls are built, then centred when the window is first shown.
    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    centreWhenOpened(*this);
}

void Form3::wireEvents() {
    for (const auto& b : kBoxes) {
        TextBox* box = control<TextBox>(this, b.name);
        auto member = b.text;
        // The handler captures the member pointer by value, and each change overwrites that field
        // with the box's whole text.
        box->onChange = [this, box, member] { boxes_.*member = box->Text(); };
    }
    // Only the day and line boxes put the caret back at the start when they get focus; the column
    // and set boxes, Text9 to Text12, are left as they are.
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"}) {
        TextBox* box = control<TextBox>(this, name);
        box->onGotFocus = [box] { box->setSelStart(0); };
    }

    auto onClick = [this](const char* name, std::function<void()> fn) {
        control<CommandButton>(this, name)->onClick = std::move(fn);
    };
    // Command1 to Command4 fill the FROM line boxes Text3 and Text4: for example, "&Lch" puts 48
    // in Text3 and 78 in Text4.
    onClick("Command1", [this] { preset("Text3", "Text4", "4", "44"); });
    onClick("Command2", [this] { preset("Text3", "Text4", "48", "78"); });
    onClick("Command3", [this] { preset("Text3", "Text4", "88", "118"); });
    onClick("Command4", [this] { preset("Text3", "Text4", "1", "129"); });
    // Command5 to Command8 write the same four ranges into the TO line boxes, Text7 and Text8.
    onClick("Command5", [this] { preset("Text7", "Text8", "4", "44"); });
    onClick("Command6", [this] { preset("Text7", "Text8", "48", "78"); });
    onClick("Command7", [this] { preset("Text7", "Text8", "88", "118"); });
    onClick("Command8", [this] { preset("Text7", "Text8", "1", "129"); });
    onClick("Command9", [this] { copyNow(); });
    onClick("Command10", [this] {
        // The switch flag is set in the shared state before the run starts, so copyRun sees it on
        // this run.
        state_.SwitchMode = 1;
        copyNow();
    });
    // The red button and the "&x" that lies over it do the same thing.
    onClick("Command11", [this] { Command11_Click(); });
    onClick("Command12", [this] { Command11_Click(); });
}

// Writes the two numbers as text into the named boxes.
void Form3::preset(const char* firstBox, const char* lastBox, const char* first, const char* last) {
    control<TextBox>(this, firstBox)->setText(first);
    control<TextBox>(this, lastBox)->setText(last);
}

void Form3::copyNow() {
    WindowCaption caption(*this);
    const CopyRunOutcome out = copyRun(state_, host_, boxes_, caption);
    // When a run's outcome ends with Command11, the window is closed the same way as its exit
    // button; otherwise the window is brought back to the front only if the run wrote a grid day.
    if (out.endsWithCommand11()) {
        Command11_Click();
    } else if (out.wroteGridDay) {
        // The main window has loaded what was written; this window stays in front.
        raise();
        activateWindow();
    }
}

void Form3::Command11_Click() {
    // The window is hidden before copyWindowClosed runs, so the main window is already in front
    // when it reloads its day.
    hide();
    copyWindowClosed(state_, host_);
}

void Form3::closeEvent(QCloseEvent* e) {
    Command11_Click();
    // Accepting the close lets the delete-on-close attribute delete the window after
    // Command11_Click has run.
    e->accept();
}

}  // namespace ltc::menu
