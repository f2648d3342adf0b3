/*
 * Builds the preview window from its control table, ties each settings box to its field in
 * state_.Boxes.Form8 through member pointers, and wires the buttons, keys, spinner and scroll
 * bars. Most actions share one order: main_.putset() stores the boxes, main_.getset() reloads them
 * where a day or set changes, and loadPv() redraws. loadPv draws on the PreviewSurface page_ and
 * copies it into Picture1, or onto printer_ while a print run is under way. fillingControls_ stops
 * the box handlers from writing back while boxesToControls fills the controls from the state.
 */
#include "menu/windows/Form8.h"

#include <QKeyEvent>
#include <array>
#include <cmath>

#include "menu/core/MenuSettings.h"
#include "menu/core/Navigation.h"
#include "menu/print/Signature.h"
#include "menu/print/SpreadSheet.h"
#include "menu/windows/Form1.h"
#include "platform/core/Dialogs.h"
#include "platform/core/VbKeys.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowPlace.h"
#include "platform/print/PrintFailure.h"

namespace ltc::menu {

namespace {

constexpr Rgb LightGreen{128, 255, 128};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb LightCyan{128, 255, 255};
constexpr Rgb Grey{192, 192, 192};
// The background of the preview page page_; the constructor gives it kPreviewInk as its ink.
constexpr Rgb Paper{255, 255, 255};

// One row per control, created by buildControls in this order; the last column of a row, where
// given, is its tool tip.
const ControlSpec kForm8Controls[] = {
    // name       kind                   caption                        x     y     w     h   font   size   bold   back        fore     tool tip
    {"Command2", Kind::GraphicalButton, "&Print",                      50,    0,  735,  375, "CB10", 11.25, true, LightGreen},
    {"Text7",    Kind::Overtype,        "",                           840,    0,  430,  350, "CB8",  9.75, false, NoColor, NoColor,
     " Beginnig Menu Day to Print (1-999) "},
    {"Text8",    Kind::Overtype,        "",                          1320,    0,  430,  350, "CB8",  9.75, false, NoColor, NoColor,
     " Ending Menu Day to Print (1-999) "},
    {"Text9",    Kind::Overtype,        "",                          1800,    0,  300,  350, "CB8",  9.75, false, NoColor, NoColor,
     " Print TO Set Number "},
    {"Label4",   Kind::FramedLabel,     "&Start Day",                2280,    0,  735,  300, "CB8",  9.75, false, LightCyan},
    {"Text5",    Kind::Overtype,        "",                          3020,    0,  615,  315, "CB8",  9.75, false, NoColor, NoColor,
     " Start Day (1-999)  to Calculate Week Number and Day of Week From "},
    {"Text6",    Kind::Overtype,        "",                          3620,    0,  300,  315, "CB8",  9.75, false, NoColor, NoColor,
     " Week Day to Start (1-Sun  2-Mon  3-Tue  4-Wed  5-Thu  6-Fri  7-Sat) "},
    {"Label1",   Kind::FramedLabel,     "Left/Top Margins",          4060,    0, 1200,  255, "CB8",  9.75, false, LightCyan},
    {"Text1",    Kind::Overtype,        "",                          5280,    0,  600,  315, "CB8",  9.75, false, NoColor, NoColor,
     " Left Margin in Twips"},
    {"Text2",    Kind::Overtype,        "",                          5880,    0,  615,  315, "CB8",  9.75, false, NoColor, NoColor,
     " Top Margin in Twips "},
    {"Label3",   Kind::FramedLabel,     "Menu &Day",                 6680,    0,  735,  300, "CB8",  9.75, false, LightCyan},
    {"Text4",    Kind::Overtype,        "",                          7440,    0,  615,  315, "CB8",  9.75, true,  Yellow, NoColor,
     " Menu Day Number to Display (1-999) "},
    {"UpDown1",  Kind::Spinner,         "",                          8060,    0,  240,  375},
    {"Label5",   Kind::FramedLabel,     "&Ver",                      8400,    0,  375,  300, "CB8",  9.75, false, LightCyan},
    {"Text10",   Kind::Overtype,        "",                          8800,    0,  375,  330, "CB8",  9.75, false, NoColor, NoColor,
     " Version 0-Standard  1-Brightvale "},
    {"Command8", Kind::GraphicalButton, "",                         11040,    0,  780,  375, "CB8",  9.75, false, Red},
    {"Command7", Kind::Button,          "&x",                       11160,    0,  375,  300, "CB8",  9.75},
    {"Label2",   Kind::FramedLabel,     "Menu Title",                  50,  450,  735,  300, "CB8",  9.75, false, LightCyan},
    {"Text3",    Kind::TextBox,         "",                           840,  450, 3855,  330, "CB8",  9.75},
    {"Check1",   Kind::CheckBox,        "Portions on Non-Calc Diets", 4800,  360, 1215,  450, "CB8",  9.75, false, Grey},
    {"Command3", Kind::GraphicalButton, "Set &1",                    6120,  400,  735,  330, "CB8",  9.75, false, Yellow},
    {"Command4", Kind::GraphicalButton, "Set &2",                    6840,  400,  735,  330, "CB8",  9.75, false, Yellow},
    {"Command5", Kind::GraphicalButton, "Set &3",                    7560,  400,  735,  330, "CB8",  9.75, false, Yellow},
    {"Command1", Kind::Button,          "&Edit Menu",                8400,  400, 1335,  375, kEditMenuFace, 12, true},
    {"Picture2", Kind::Picture,         "",                          1200, 1080, 12015, 8535, "CB8", 9.75, false, NoColor, NoColor,
     " Format Date as MM-DD-YY "},
    {"HScroll1", Kind::HScrollBar,      "",                             0, 8370, 11520,  255},
    {"VScroll1", Kind::VScrollBar,      "",                         11520,  800,  255, 7820},
};
// The preview page inside the viewport Picture2.
const ControlSpec kPicture1{"Picture1", Kind::PictureBox, "", 0, 0, int(kPreviewPageWidth), int(kPreviewPageHeight)};

// Pairs a control name with the Form8Boxes string it edits; build() walks this table to set
// alignment and length, and bindBoxes() walks it to bind the controls.
struct BoxBinding {
    const char* name;
    std::string Form8Boxes::*text;
};
const BoxBinding kTextBoxes[] = {
    {"Text1", &Form8Boxes::Text1}, {"Text2", &Form8Boxes::Text2}, {"Text3", &Form8Boxes::Text3},
    {"Text4", &Form8Boxes::Text4}, {"Text5", &Form8Boxes::Text5}, {"Text6", &Form8Boxes::Text6},
    {"Text7", &Form8Boxes::Text7}, {"Text8", &Form8Boxes::Text8}, {"Text9", &Form8Boxes::Text9},
    {"Text10", &Form8Boxes::Text10},
};
// Enter in these stores the settings and draws again.
constexpr std::array<std::string_view, 7> kRedrawOnEnter = {"Text1", "Text2", "Text3", "Text4",
                                                            "Text5", "Text6", "Text10"};

// Both bars move the page from 100 twips right or down to 5760 left or up.
constexpr int kBarMin = -100, kBarMax = 5760, kBarSmall = 100, kBarLarge = 600;

}  // namespace

std::span<const ControlSpec> form8Controls() { return kForm8Controls; }

// The window gets a title bar and a close button only. The calls run in a fixed order: build()
// creates the controls and sets Check1, UpDown1 and the scroll bar pointers, bindBoxes() and
// wireEvents() look those controls up, and boxesToControls() then fills them from the state.
Form8::Form8(MenuState& state, Form1& main)
    : QWidget(&main, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state), main_(main), page_(kPreviewPageWidth, kPreviewPageHeight, Paper) {
    page_.setForeColor(kPreviewInk);
    build();
    bindBoxes();
    wireEvents();
    boxesToControls();
}

// Deleting the direct child controls here, before the members are destroyed, means no control can
// call a handler whose captured this has already lost its members.
Form8::~Form8() { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

void Form8::build() {
    setObjectName("Form8");
    setWindowTitle(kForm8Caption);
    setFont(fontFor("Times New Roman", 14.25, true));
    setBackColor(this, Grey);
    buildControls(this, form8Controls());
    // The preview stands where it opens: the user cannot move it.
    keepPlace(*this, QPoint(twipsToPixels(45), twipsToPixels(330)));
    // The window is fixed at 17910 by 10620 twips.
    setFixedSize(twipsToPixels(17910), twipsToPixels(10620));
    for (const auto& b : kTextBoxes) {
        auto* box = control<TextBox>(this, b.name);
        // Text3, the menu title, stays left aligned; every other box centres its text.
        if (std::string_view(b.name) != "Text3") box->setAlignment(Qt::AlignCenter);
        // A maximum of zero or less leaves the box without a length limit.
        if (int n = boxMaxLength("Form8", b.name); n > 0) box->setMaxLength(n);
    }
    Picture2 = control<QWidget>(this, "Picture2");
    // Picture1, the page, is created inside Picture2, so moving Picture1 to a negative offset
    // scrolls it within Picture2's bounds.
    Picture1 = qobject_cast<PictureBox*>(createControl(Picture2, kPicture1));
    HScroll1 = control<ScrollBar>(this, "HScroll1");
    VScroll1 = control<ScrollBar>(this, "VScroll1");
    // Each bar runs from -100 to 5760 twips and starts at 0, where the page sits at its home
    // corner.
    for (ScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setMin(kBarMin);
        bar->setMax(kBarMax);
        bar->setSmallChange(kBarSmall);
        bar->setLargeChange(kBarLarge);
        bar->setValueFromCode(0);
    }
    Check1 = control<CheckBox>(this, "Check1");
    UpDown1 = control<Spinner>(this, "UpDown1");
    // The spinner covers menu days 1 to 999.
    UpDown1->setRange(1, 999);
    control<CommandButton>(this, "Command8")->setIcon(exitPicture());
    // "&x" lies over the red button's corner; both stay clickable.
    control<CommandButton>(this, "Command7")->raise();
}

void Form8::bindBoxes() {
    for (const auto& b : kTextBoxes) {
        TextBox* box = control<TextBox>(this, b.name);
        textBoxes_.push_back({box, b.text});
        auto member = b.text;
        // Typing stores the text at once; a fill by boxesToControls is skipped so it does not
        // write the state back onto itself.
        box->onChange = [this, box, member] {
            if (!fillingControls_) state_.Boxes.Form8.*member = box->Text();
        };
    }
    Check1->onClick = [this] {
        if (!fillingControls_) state_.Boxes.Form8.Check1 = Check1->Value();
    };
}

// Only controls whose value differs are set, and fillingControls_ keeps their change handlers from
// writing to the state meanwhile; UpDown1 is set every time.
void Form8::boxesToControls() {
    const Form8Boxes& boxes = state_.Boxes.Form8;
    fillingControls_ = true;
    for (const auto& [box, text] : textBoxes_)
        if (box->Text() != boxes.*text) box->setText(boxes.*text);
    if (Check1->Value() != boxes.Check1) Check1->setValue(boxes.Check1);
    UpDown1->setValue(boxes.UpDown1);
    fillingControls_ = false;
}

void Form8::wireEvents() {
    control<CommandButton>(this, "Command2")->onClick = [this] { printRun(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { chooseSet(1); };
    control<CommandButton>(this, "Command4")->onClick = [this] { chooseSet(2); };
    control<CommandButton>(this, "Command5")->onClick = [this] { chooseSet(3); };
    control<CommandButton>(this, "Command1")->onClick = [this] { editMenu(); };
    control<CommandButton>(this, "Command7")->onClick = [this] { Command7_Click(); };
    // The red button and "&x" both take the main window's exit path.
    control<CommandButton>(this, "Command8")->onClick = [this] { Command7_Click(); };

    for (std::string_view name : kRedrawOnEnter) {
        // Setting KeyCode to 0 swallows the Enter key, so the box does nothing further with it.
        control<TextBox>(this, std::string(name).c_str())->onKeyDown = [this](int& KeyCode, int) {
            if (KeyCode != vbKeyReturn) return;
            KeyCode = 0;
            main_.putset();
            loadPv();
        };
    }
    Check1->onMouseUp = [this](int, int) {
        main_.putset();
        loadPv();
    };
    // Moving the spinner gives the new day to Form1's spinner, to Text4 and to Form1's Text1, then
    // stores and reloads the settings so the redraw shows that day.
    UpDown1->onMouseUp = [this](int, int) {
        // The step starts from the main window's day, which getset left here.
        const std::string v = std::to_string(UpDown1->Value());
        state_.Boxes.Form1.UpDown1 = UpDown1->Value();
        state_.Boxes.Form8.Text4 = v;
        state_.Boxes.Form1.Text1 = v;
        main_.putset();
        main_.getset();
        loadPv();
    };
    // Both finished changes and live drags move the page.
    HScroll1->onChange = HScroll1->onScroll = [this] { HScroll1_Change(); };
    VScroll1->onChange = VScroll1->onScroll = [this] { VScroll1_Change(); };

}

// Esc anywhere in the window: the boxes and buttons leave it to the window.
void Form8::keyPressEvent(QKeyEvent* e) {
    // Esc is ignored while a print run holds printer_, so the window stays up until the run ends.
    if (e->key() == Qt::Key_Escape && !printing()) {
        hideToMain();
        return;
    }
    QWidget::keyPressEvent(e);
}

void Form8::SetObj() {
    // The printer of a run is sized by its paper; only the picture takes the page's size.
    if (state_.PvMode == 1) page_.setSize(kPreviewPageWidth, kPreviewPageHeight);
}

void Form8::loadPv() {
    // Only a print run under way draws on the printer: any other redraw goes
    // to the preview page.
    const bool onPrinter = state_.PvMode == 0 && printer_;
    PrintSurface& target = onPrinter ? *printer_ : static_cast<PrintSurface&>(page_);
    // When nothing was drawn, the picture and the viewport keep their previous contents.
    if (ltc::menu::loadPv(state_, main_, target) != PvOutcome::Drawn) return;
    if (!onPrinter) {
        Picture1->setImage(page_.image());
        // The picture takes the page image's size, so the scroll range covers the whole page.
        Picture1->resize(page_.image().size());
    }
    layOutViewport();
}

// In screen mode 3 the viewport is 1440 * 10.43, rounded to 15019 twips, wide and 11520 tall, and
// the vertical bar stands at 15048; otherwise it is 11520 by 7600 with the bar at 11520.
void Form8::layOutViewport() {
    const bool tall = state_.Setup.ScrMode == 3;
    placeTwips(Picture2, 0, 800, tall ? int(std::lround(1440 * 10.43)) : 11520, tall ? 11520 : 7600);
    placeTwips(HScroll1, 0, 8370, 11520, 255);
    placeTwips(VScroll1, tall ? int(std::lround(1440 * 10.45)) : 11520, 800, 255, tall ? 11520 : 7820);
    // Both bars go back to 0 and their handlers run, so each new layout shows the page from its
    // home corner.
    HScroll1->setValueFromCode(0);
    VScroll1->setValueFromCode(0);
    HScroll1_Change();
    VScroll1_Change();
}

void Form8::HScroll1_Change() {
    // A bar value in twips becomes a negative pixel offset: at 600 the page moves 600 twips left,
    // and at -100 it moves 100 twips right. Nothing moves while printing, when PvMode is 0.
    if (state_.PvMode == 1) Picture1->move(-twipsToPixels(HScroll1->Value()), Picture1->y());
}

void Form8::VScroll1_Change() {
    if (state_.PvMode == 1) Picture1->move(Picture1->x(), -twipsToPixels(VScroll1->Value()));
}

// Choosing Set 1 also puts Form1's second spinner back to 1; the settings are then stored,
// reloaded and drawn for the chosen set.
void Form8::chooseSet(int set) {
    state_.SetText = std::to_string(set);
    state_.Boxes.Form1.Text2 = state_.SetText;
    if (set == 1) state_.Boxes.Form1.UpDown2 = 1;
    main_.putset();
    main_.getset();
    loadPv();
}

// A second Print while printer_ is set returns at once. The boxes are stored first so the run
// prints what is on screen, and PvMode 0 lets loadPv draw on printer_ during the run.
void Form8::printRun() {
    if (printing()) return;
    main_.putset();
    state_.PvMode = 0;
    SetObj();
    // The preview keeps its own caption: SavCap is the main window's, which
    // its own long operations put back.
    const QString kept = windowTitle();
    main_.whilePrinting([this] {
        std::unique_ptr<PrintSurface> printer = main_.surfaceForCurrent();
        // With no printer surface for the current printer, endDocOrReport is handed no surface and
        // the run ends without drawing.
        if (!printer) {
            endDocOrReport(nullptr, state_.PrnName, main_.dialogs());
            return;
        }
        printer->setOrientation(Orientation::Portrait);
        printer->setPaperSize(PaperSize::Letter);
        // printer_ stays set for the whole run, so printing() holds and loadPv draws on the
        // printer.
        printer_ = printer.get();
        PreviewRunHooks hooks;
        hooks.caption = [this](const std::string& c) { setWindowTitle(QString::fromStdString(c)); };
        // After each printed page the viewport is laid out again and the main window repaints, so
        // both stay current during a long run.
        hooks.pageDone = [this] {
            layOutViewport();
            main_.repaintWhilePrinting();
        };
        printPreviewRun(state_, main_, *printer, hooks);
        // printer_ is cleared before the printer it points to is destroyed when the lambda ends,
        // so printing() never reports a destroyed surface.
        printer_ = nullptr;
    });
    setWindowTitle(kept);
    // After the run the settings are reloaded, the page goes back to preview size, and the preview
    // is drawn again.
    main_.getset();
    state_.PvMode = 1;
    SetObj();
    loadPv();
}

void Form8::hideToMain() {
    hide();
    main_.activateWindow();
    main_.raise();
}

// The settings are stored and reloaded before the window hides. If savecpl() fails, backToGridDay
// puts the boxes back to the grid's day; otherwise loadfil() loads the files again.
void Form8::editMenu() {
    state_.SigPv = 0;
    main_.putset();
    main_.getset();
    hideToMain();
    // Edits the grid could not save stay on screen; the boxes go back to its day.
    if (!main_.savecpl()) {
        backToGridDay(state_, main_);
        return;
    }
    main_.loadfil();
}

// Forwards to the main window's Command3_Click, its exit path.
void Form8::Command7_Click() { main_.Command3_Click(); }

}  // namespace ltc::menu
