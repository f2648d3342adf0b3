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
// A caption (its access-key "&" not counted, nor the blanks that end a
// caption standing at the left; for a list, its widest entry) too wide for
// its box is drawn in the table's
// face at the largest smaller size, in half-point steps down to about 70% of
// the table's size, at which it fits; when even that is too wide, in the
// face's narrow cut from the table's size down; when nothing fits, at the
// smallest narrow size, cut at the box's edge (a label with the height for
// it breaks the caption onto a second line instead). The box keeps its place
// and size. Always fitted from the table's font, so a shorter caption later
// goes back up. Gives the size chosen.
double fitCaption(QWidget* control);
// Fits the caption again when it or the box's width changed since it was
// last fitted; the controls call it when their caption or size changes.
// Nothing for a control not made from a table row.
void refitCaption(QWidget* control);
// Whether the caption, in the font it is drawn in, fits its room on one line.
bool captionFits(const QWidget* control);
// The font the control's table row gives it (its own font for a control
// made otherwise), and setting it.
QFont tableFont(const QWidget* control);
void setTableFont(QWidget* control, const QFont& font);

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
