/*
 * Builds the Last Assessment Dates window from its control table and moves five dates between its
 * boxes and the LastDates logic. loadDt puts the logic's values into Text1 to Text5 in order and
 * places the caret at the start of the first box. SaveDt reads the boxes back in the same order,
 * hands them to the logic, hides the window and focuses the editor. The OK button and the frame's
 * close both run SaveDt.
 */
#include "record/windows/Form2.h"

#include <QCloseEvent>

#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowPlace.h"

namespace ltc::record {

namespace {

constexpr Rgb kLightCyan{128, 255, 255};
constexpr const char* T = "Times New Roman";

const ControlSpec kForm2Controls[] = {
    // name      kind                caption      x     y     w     h   font size   bold  back
    {"Label1",   Kind::CentredLabel, "ST",        120,  240, 1095,  255, T, 9.75,  true, kLightCyan},
    {"Label2",   Kind::CentredLabel, "OT",        120,  720, 1095,  255, T, 9.75,  true, kLightCyan},
    {"Label3",   Kind::CentredLabel, "PT",        120, 1200, 1095,  255, T, 9.75,  true, kLightCyan},
    {"Label4",   Kind::CentredLabel, "Hospice",   120, 1680, 1095,  255, T, 9.75,  true, kLightCyan},
    {"Label5",   Kind::CentredLabel, "Care Plan", 120, 2160, 1095,  255, T, 9.75,  true, kLightCyan},
    {"Text1",    Kind::Overtype,     "",         1320,  240, 1215,  375, T, 9.75,  true},
    {"Text2",    Kind::Overtype,     "",         1320,  720, 1215,  375, T, 9.75,  true},
    {"Text3",    Kind::Overtype,     "",         1320, 1200, 1215,  375, T, 9.75,  true},
    {"Text4",    Kind::Overtype,     "",         1320, 1680, 1215,  375, T, 9.75,  true},
    {"Text5",    Kind::Overtype,     "",         1320, 2160, 1215,  375, T, 9.75,  true},
    {"Command1", Kind::Button,       "&OK",       960, 2880, 1095,  615, T, 14.25, true},
};

}  // namespace

std::span<const ControlSpec> form2Controls() { return kForm2Controls; }

Form2::Form2(RecordState& s, RecordHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host), logic_(s, host) {
    setObjectName("Form2");
    setWindowTitle("Last Assessment Dates");
    setFont(fontFor(T, 9.75, true));
    buildControls(this, form2Controls());
    setFixedSize(twipsToPixels(2970), twipsToPixels(3990));
    centreWhenOpened(*this);
    // The names' order is the order of DateBoxes: values[0] goes to Text1 (ST) and values[4] to
    // Text5 (Care Plan), both in loadDt and in SaveDt.
    const char* names[kDateBoxes] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    for (int i = 0; i < kDateBoxes; ++i) {
        boxes_[std::size_t(i)] = control<TextBox>(this, names[i]);
        // A date is 8 characters: "06-14-2002" cannot be typed to be stored cut.
        boxes_[std::size_t(i)]->setMaxLength(kDateWidth);
    }
    control<CommandButton>(this, "Command1")->onClick = [this] { SaveDt(); };
}

// The child controls are deleted in the body, before logic_ is destroyed, so the OK handler's
// target still exists while the controls go.
Form2::~Form2() { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

void Form2::loadDt() {
    const DateBoxes values = logic_.loadDt();
    for (int i = 0; i < kDateBoxes; ++i) boxes_[std::size_t(i)]->setText(values[std::size_t(i)]);
    raise();
    activateWindow();
    boxes_[0]->setFocus();
    boxes_[0]->setCursorPosition(0);
}

void Form2::SaveDt() {
    // With the logic not open, OK writes nothing and the window stays shown; a frame close is
    // still accepted after this returns.
    if (!logic_.isOpen()) return;
    DateBoxes values;
    for (int i = 0; i < kDateBoxes; ++i) values[std::size_t(i)] = boxes_[std::size_t(i)]->Text();
    logic_.SaveDt(values);
    hide();
    host_.focusEditor();
}

void Form2::closeEvent(QCloseEvent* e) {
    SaveDt();
    e->accept();
}

}  // namespace ltc::record
