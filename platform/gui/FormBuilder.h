#pragma once
// A window's controls made from a table, one row per control in the window's
// own order (which is also the tab order):
//
//   const ControlSpec kForm1Controls[] = {
//     // name        kind          caption   x     y    w    h   font    size  bold  back
//     {"Command1", Kind::Button,  "&Print", 0,    0, 540, 330, "cb11", 9.75, false, Rgb{128, 255, 128}},
//   };
//   buildControls(this, kForm1Controls);
//   auto* b = control<CommandButton>(this, "Command1");
//
// Positions and sizes are twips; a colour left out is the control's own.
#include <QString>
#include <QWidget>
#include <span>
#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/Geometry.h"

namespace ltc {

enum class Kind {
    Label,            // Label, no frame
    FramedLabel,      // Label with a single frame
    CentredLabel,     // Label with a single frame, its caption centred
    TextBox,          // TextBox
    Overtype,         // TextBox in overtype mode
    Button,           // CommandButton
    GraphicalButton,  // CommandButton coloured by its back colour
    CheckBox,         // CheckBox (0, 1, 2)
    Spinner,          // Spinner
    Image,            // ImageBox (stretching)
    ComboBox,         // QComboBox, drop-down list
    ListBox,          // QListWidget
    Frame,            // QGroupBox with the caption as its title
    Picture,          // QWidget, a plain coloured area
    Editor,           // FixedEditView (font, size and bold go to its model)
    HScrollBar,       // ScrollBar, horizontal
    VScrollBar,       // ScrollBar, vertical
    PictureBox,       // PictureBox, a persistent image; a Picture around it clips it
};

struct ControlSpec {
    const char* name;
    Kind kind;
    const char* caption = "";  // bytes; "&" marks the access key
    int x = 0, y = 0, width = 0, height = 0;  // twips
    const char* font = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    TableColor back = NoColor;
    TableColor fore = NoColor;
    const char* tip = "";  // tool tip
};

// Creates one control as a child of parent, named, placed and styled.
QWidget* createControl(QWidget* parent, const ControlSpec& row);
// Creates the table's controls in order; a label's access key focuses the
// next control of the table that takes the focus.
std::vector<QWidget*> buildControls(QWidget* parent, std::span<const ControlSpec> table);

// The width a control has for its caption in font: the box less the
// button's frame, the check box's indicator, the label's frame and indent.
// -1 for a control that shows no caption.
double captionRoom(const QWidget* control, const QFont& font);
// The faces that stand in for the windows' fonts run wider than the fonts
// the tables name. A caption (its access-key "&" not counted) too wide for its
// box is drawn in the same face at the largest smaller size, in half-point
// steps down to about 70% of the table's size, at which it fits; when even
// that is too wide, in the face's narrow cut from the table's size down. The
// box keeps its place and size. Gives the size chosen.
double fitCaption(QWidget* control);

// Places a widget by twips.
void placeTwips(QWidget* widget, int x, int y, int width, int height);
void setBackColor(QWidget* widget, TableColor color);
void setForeColor(QWidget* widget, TableColor color);

// A control of the window by its object name (nullptr when missing or of
// another kind).
template <class T>
T* control(const QWidget* form, const char* name) {
    return form->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace ltc
