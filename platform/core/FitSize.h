#pragma once
// The size-stepping that makes a text fit the room its place gives it, shared
// by the window kit (captions and boxes) and the drawing surface (texts of the
// prints): the stand-in faces are wider than the ones the places were made
// for, so a text that does not fit is drawn smaller rather than over its
// neighbour. No Qt here: the caller measures.
#include <functional>

namespace ltc {

struct FittedSize {
    double points = 0;
    bool narrow = false;  // in the face's narrow cut (semi-condensed)
    // False when even the smallest narrow size is wider than the room: the
    // caller then cuts the text at the room's edge (or shows what it can).
    bool fits = true;
};

// A width or a room at a size, in any unit, the same for both.
using SizedMeasure = std::function<double(double points, bool narrow)>;

// The largest size at which width(size) <= room(size): the table's size when
// the text fits at it; else half-point steps down to about 70% of it; then
// the narrow cut from the table's size down to the same. Nothing fits: the
// smallest narrow size, fits false. dpi tells the pixel sizes the face is
// drawn at, which only steers how few sizes are measured.
FittedSize fitSize(double points, double dpi, const SizedMeasure& width, const SizedMeasure& room);

}  // namespace ltc
