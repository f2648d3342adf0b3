#pragma once
// What a window shows, read from its controls as they are drawn: the caption
// of every visible button, check box and label and the entry a list shows,
// with the room its control gives it, and the visible controls that cover
// one another.
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace ltc::test {

struct DrawnCaption {
    QWidget* control;
    QString name;      // the control's object name
    QString face;      // the face its table row names
    QString caption;   // as it shows: the access key's "&" not drawn, the blanks ending a left caption dropped
    double tablePoints;
    bool tableBold;
    double drawnPoints;
    bool narrow;       // drawn in the face's narrow cut
    double width;      // drawn width, pixels
    double room;       // the control's room for it, pixels
    bool wrapped;      // a label that breaks its caption over its lines
    bool fits;
};

// The captions of the window's visible controls, in the window's order.
std::vector<DrawnCaption> drawnCaptions(QWidget* window);

// Two visible controls of one parent whose rectangles share pixels.
struct Overlap {
    QString first, second;  // object names, in the parent's order
    QRect common;           // in the parent's pixels
};
std::vector<Overlap> overlaps(QWidget* window);

}  // namespace ltc::test
