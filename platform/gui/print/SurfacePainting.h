#pragma once
// Painting of recorded drawing calls with a QPainter on a device of a given
// resolution; shared by the preview picture and the printer. Twips become
// device units at dpi / 1440.
#include "platform/print/PageFit.h"
#include "platform/print/RecordingSurface.h"

#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;

namespace ltc {

QString surfaceText(std::string_view bytes);  // bytes through code page 437

// The font for the state on a device drawn at dpi: the family substituted, the
// size such that one point is dpi / 72 device units whatever the device's own
// logical resolution says.
QFont surfaceFont(const FontState& font, const QPaintDevice* device, double dpi);

double surfaceTextWidth(const FontState& font, std::string_view bytes, const QPaintDevice* device,
                        double dpi);   // twips
double surfaceTextHeight(const FontState& font, const QPaintDevice* device, double dpi);  // twips
// The widest advance any byte of the code page has in the font, twips.
double surfaceWidestByte(const FontState& font, const QPaintDevice* device, double dpi);
// Where the ink of a text painted by paintCall ends, twips from the top-left
// corner of its cell: its glyphs, and its underline where it has one.
InkReach surfaceTextInk(const FontState& font, std::string_view bytes, const QPaintDevice* device, double dpi);

// Paints one call.
void paintCall(QPainter& painter, const RecordedCall& call, double dpi);

}  // namespace ltc
