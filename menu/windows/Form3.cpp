#include "menu/windows/Form3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

#include "menu/windows/Form1.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"

namespace ltc::menu {

namespace {

constexpr int kWidthTwips = 8190;
constexpr int kHeightTwips = 4470;

// The boxes of the window and where their texts live.
struct BoxBinding {
    const char* name;
    std::string Form3Boxes::*text;
};
const BoxBinding kBoxes[] = {
    {"Text1", &Form3Boxes::Text1},   {"Text2", &Form3Boxes::Text2},   {"Text3", &Form3Boxes::Text3},
    {"Text4", &Form3Boxes::Text4},   {"Text5", &Form3Boxes::Text5},   {"Text6", &Form3Boxes::Text6},
    {"Text7", &Form3Boxes::Text7},   {"Text8", &Form3Boxes::Text8},   {"Text9", &Form3Boxes::Text9},
    {"Text10", &Form3Boxes::Text10}, {"Text11", &Form3Boxes::Text11}, {"Text12", &Form3Boxes::Text12},
};

// The run's view of the window: its caption, shown at once for each pair,
// and the main window's save.
class RunHost : public CopyRunHost {
public:
    RunHost(QWidget& window, Form1& main) : window_(window), main_(main) {}
    std::string caption() override { return qstringToBytes(window_.windowTitle()); }
    void showCaption(const std::string& caption) override {
        window_.setWindowTitle(bytesToQString(caption));
        // The caption paints once per pair; the keys and clicks wait for the run's end.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    bool savecpl() override { return main_.savecpl(); }

private:
    QWidget& window_;
    Form1& main_;
};

}  // namespace

Form3::Form3(MenuState& state, Dialogs& dialogs, Form1& main)
    : QWidget(&main, Qt::Window), state_(state), dialogs_(dialogs), main_(main) {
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
    if (auto* b = control<CommandButton>(this, "Command11")) b->setIcon(exitPicture());
    // "&x" lies over the red button; both must stay clickable.
    if (auto* b = control<CommandButton>(this, "Command12")) b->raise();

    resize(twipsToPixels(kWidthTwips), twipsToPixels(kHeightTwips));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void Form3::wireEvents() {
    for (const auto& b : kBoxes) {
        TextBox* box = control<TextBox>(this, b.name);
        auto member = b.text;
        box->onChange = [this, box, member] { boxes_.*member = box->Text(); };
    }
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"}) {
        TextBox* box = control<TextBox>(this, name);
        box->onGotFocus = [box] { box->setSelStart(0); };
    }

    auto onClick = [this](const char* name, std::function<void()> fn) {
        control<CommandButton>(this, name)->onClick = std::move(fn);
    };
    onClick("Command1", [this] { preset("Text3", "Text4", "4", "44"); });
    onClick("Command2", [this] { preset("Text3", "Text4", "48", "78"); });
    onClick("Command3", [this] { preset("Text3", "Text4", "88", "118"); });
    onClick("Command4", [this] { preset("Text3", "Text4", "1", "129"); });
    onClick("Command5", [this] { preset("Text7", "Text8", "4", "44"); });
    onClick("Command6", [this] { preset("Text7", "Text8", "48", "78"); });
    onClick("Command7", [this] { preset("Text7", "Text8", "88", "118"); });
    onClick("Command8", [this] { preset("Text7", "Text8", "1", "129"); });
    onClick("Command9", [this] { copyNow(); });
    onClick("Command10", [this] {
        state_.SwitchMode = 1;
        copyNow();
    });
    onClick("Command11", [this] { Command11_Click(); });
    onClick("Command12", [this] { Command11_Click(); });
}

void Form3::preset(const char* firstBox, const char* lastBox, const char* first, const char* last) {
    control<TextBox>(this, firstBox)->setText(first);
    control<TextBox>(this, lastBox)->setText(last);
}

void Form3::copyNow() {
    RunHost host(*this, main_);
    const CopyRunOutcome out = copyRun(state_, dialogs_, boxes_, host);
    if (out.endsWithCommand11()) {
        Command11_Click();
    } else if (out.wroteGridDay) {
        // The grid shows what was written; the window stays in front.
        main_.loadfil();
        raise();
        activateWindow();
    }
}

void Form3::Command11_Click() {
    hide();
    // An edit made in the grid while this window was open is saved, not
    // dropped by the load.
    if (!main_.savecpl()) return;
    main_.loadfil();
}

void Form3::closeEvent(QCloseEvent* e) {
    Command11_Click();
    e->accept();
}

}  // namespace ltc::menu
