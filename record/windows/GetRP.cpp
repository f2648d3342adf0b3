/*
 * Builds the Assemble Raps window and moves the begin and end RAP numbers and the RAP type between
 * its three boxes and the GetRap/PutGr settings logic. GetRap fills the boxes and keeps the record
 * it read in rapRead_, which goes along with every PutGr. All three buttons save the boxes with
 * PutGr. Load then starts the program, Assemble first checks the boxes and writes winrap, and
 * Cancel only hides.
 */
#include "record/windows/GetRP.h"

#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowPlace.h"

namespace ltc::record {

namespace {

constexpr Rgb kLightCyan{128, 255, 255};
constexpr const char* C = "CB8";
// Put into ProgName just before lp runs, so the launcher starts this program.
constexpr const char* kRapProgram = "pelvane";

const ControlSpec kGetRPControls[] = {
    // name      kind                caption                 x     y     w     h   font size  bold  back
    {"Label1",   Kind::CentredLabel, "Begin/End Raps",       120,  120, 1035,  255, C, 9.75, false, kLightCyan},
    {"Text1",    Kind::Overtype,     "12",                  1200,  120,  375,  285, C, 9.75},
    {"Text2",    Kind::Overtype,     "14",                  1680,  120,  375,  285, C, 9.75},
    {"Label2",   Kind::CentredLabel, "Rap Type",            2470,  120,  975,  255, C, 9.75, false, kLightCyan},
    {"Text3",    Kind::Overtype,     "",                    3480,  120,  255,  285, C, 9.75, false, NoColor, NoColor,
     " Rap Type 1-Active Raps  2-RapKeys  3-One Page Raps   "},
    {"Command1", Kind::Button,       "&Load Rap Program",    120,  600, 1400,  375, C, 9.75},
    {"Command2", Kind::Button,       "&Assemble And Print", 1680,  600, 1695,  375, C, 9.75},
    {"Command3", Kind::Button,       "&Cancel",             3480,  600,  975,  375, C, 9.75},
};

}  // namespace

std::span<const ControlSpec> getRPControls() { return kGetRPControls; }

GetRP::GetRP(RecordState& s, RecordHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), s_(s), host_(host) {
    setObjectName("GetRP");
    setWindowTitle("Assemble Raps");
    setFont(fontFor(C, 9.75));
    buildControls(this, getRPControls());
    setFixedSize(twipsToPixels(5235), twipsToPixels(1275));
    centreWhenOpened(*this);
    Text1 = control<TextBox>(this, "Text1");
    Text2 = control<TextBox>(this, "Text2");
    Text3 = control<TextBox>(this, "Text3");
    // The boxes are as wide as their fields in getrap.
    Text1->setMaxLength(2);
    Text2->setMaxLength(2);
    Text3->setMaxLength(1);
    for (TextBox* t : {Text1, Text2, Text3}) t->setAlignment(Qt::AlignHCenter);
    control<CommandButton>(this, "Command1")->onClick = [this] { Command1_Click(); };
    control<CommandButton>(this, "Command2")->onClick = [this] { Command2_Click(); };
    control<CommandButton>(this, "Command3")->onClick = [this] { Command3_Click(); };
}

GetRP::~GetRP() { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }

// Any index other than 0 or 1 gives the type box, Text3.
TextBox* GetRP::box(int i) const { return i == 0 ? Text1 : i == 1 ? Text2 : Text3; }

RapBoxes GetRP::boxes() const { return {Text1->Text(), Text2->Text(), Text3->Text(), rapRead_}; }

void GetRP::GetRap() {
    RapBoxes b = boxes();
    ltc::record::GetRap(s_, b);
    // Kept so that each later PutGr gets the record the boxes were filled from, along with their
    // current texts.
    rapRead_ = b.read;
    Text1->setText(b.begin);
    Text2->setText(b.end);
    Text3->setText(b.type);
    raise();
    activateWindow();
    Text1->setFocus();
    Text1->setCursorPosition(0);
}

// The dialog says nothing of a settings file it could not write, as it never
// has; a save held up by another station's save says so in its own box.
void GetRP::PutGr() { (void)ltc::record::PutGr(s_, boxes(), host_.dialogs()); }

void GetRP::startRapProgram() {
    s_.ProgName = kRapProgram;
    // With no lp set, ProgName still changes but nothing starts.
    if (lp) lp();
}

// The window hides and the editor takes the focus before the settings are saved and the program
// started.
void GetRP::Command1_Click() {
    hide();
    host_.focusEditor();
    PutGr();
    startRapProgram();
}

void GetRP::Command2_Click() {
    const RapBoxes b = boxes();
    // A refusal shows its message and focuses the box it names (Begin to Text1, End to Text2, any
    // other to Text3); nothing is saved, written or started.
    if (const RapRefusal r = checkRapBoxes(b)) {
        host_.dialogs().message(BoxKind::OK, r.message);
        box(r.box == RapBox::Begin ? 0 : r.box == RapBox::End ? 1 : 2)->setFocus();
        return;
    }
    PutGr();
    hide();
    (void)writeWinrap(s_, b, host_.dialogs());
    startRapProgram();
    host_.focusEditor();
}

void GetRP::Command3_Click() {
    // Cancel still writes the boxes to getrap; it only skips starting the program.
    PutGr();
    hide();
    host_.focusEditor();
}

}  // namespace ltc::record
