#include "platform/gui/print/SurfacePainting.h"

#include "platform/gui/CodePageText.h"
#include "platform/gui/print/PrintFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ltc {

namespace {

// Line widths are given in pixels of a 600 dpi device.
constexpr double kNominalLineDpi = 600.0;

QColor qcolor(Rgb c) { return QColor(c.red, c.green, c.blue); }

double dev(double twips, double dpi) { return twips * dpi / 1440.0; }

int devPixel(double twips, double dpi) { return int(std::lround(dev(twips, dpi))); }

QPen linePen(const RecordedCall& c, double dpi) {
    double w = std::max(1.0, std::round(c.drawWidth * dpi / kNominalLineDpi));
    QPen pen(qcolor(c.foreColor));
    pen.setWidthF(w);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

}  // namespace

QString surfaceText(std::string_view bytes) { return codePageGlyphs(bytes); }

QFont surfaceFont(const FontState& fs, const QPaintDevice* device, double dpi) {
    QFont f(QString::fromStdString(printFontFamily(fs.name)));
    if (printFontFixedPitch(fs.name)) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    }
    double logical = device ? device->logicalDpiY() : dpi;
    double size = fs.size > 0 ? fs.size : 1.0;
    f.setPointSizeF(size * dpi / logical);
    f.setBold(fs.bold);
    f.setItalic(fs.italic);
    f.setUnderline(fs.underline);
    // The window kit's narrow cut: a condensed face where one is installed,
    // else the face drawn narrower; the metrics follow either way.
    if (fs.narrow) f.setStretch(QFont::SemiCondensed);
    // Printed widths must agree with the measured ones whatever the device
    // hints; the layout of the printouts is computed from these widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// A print measures far more often than it changes its font (a text fitted
// into its room is measured at its size first, and mostly fits): the metrics
// are made again only when the font or the device changes.
const QFontMetricsF& metricsFor(const FontState& font, const QPaintDevice* device, double dpi) {
    struct Last {
        FontState state;
        const QPaintDevice* device = nullptr;
        double dpi = 0, logicalDpi = 0;
        std::optional<QFontMetricsF> metrics;
    };
    thread_local Last last;
    const double logicalDpi = device ? device->logicalDpiY() : dpi;
    if (!last.metrics || !(last.state == font) || last.device != device || last.dpi != dpi ||
        last.logicalDpi != logicalDpi) {
        last.state = font;
        last.device = device;
        last.dpi = dpi;
        last.logicalDpi = logicalDpi;
        last.metrics.emplace(surfaceFont(font, device, dpi), const_cast<QPaintDevice*>(device));
    }
    return *last.metrics;
}

}  // namespace

double surfaceTextWidth(const FontState& font, std::string_view bytes, const QPaintDevice* device,
                        double dpi) {
    return metricsFor(font, device, dpi).horizontalAdvance(surfaceText(bytes)) * printFontWidthScale(font.name) *
           1440.0 / dpi;
}

double surfaceTextHeight(const FontState& font, const QPaintDevice* device, double dpi) {
    return metricsFor(font, device, dpi).height() * 1440.0 / dpi;
}

double surfaceWidestByte(const FontState& font, const QPaintDevice* device, double dpi) {
    const QFontMetricsF& m = metricsFor(font, device, dpi);
    double widest = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        widest = std::max(widest, m.horizontalAdvance(surfaceText(std::string_view(&byte, 1))));
    }
    return widest * printFontWidthScale(font.name) * 1440.0 / dpi;
}

InkReach surfaceTextInk(const FontState& font, std::string_view bytes, const QPaintDevice* device, double dpi) {
    const QFontMetricsF& m = metricsFor(font, device, dpi);
    const QString text = surfaceText(bytes);
    const QRectF glyphs = m.tightBoundingRect(text);  // from the baseline's start, device units
    const double across = printFontWidthScale(font.name);
    double right = glyphs.isEmpty() ? 0 : glyphs.right() * across;
    double bottom = glyphs.isEmpty() ? 0 : m.ascent() + glyphs.bottom();
    if (font.underline) {
        right = std::max(right, m.horizontalAdvance(text) * across);
        bottom = std::max(bottom, m.ascent() + m.underlinePos() + m.lineWidth());
    }
    const double twips = 1440.0 / dpi;
    return {right * twips, bottom * twips};
}

void paintCall(QPainter& p, const RecordedCall& c, double dpi) {
    p.save();
    switch (c.kind) {
    case CallKind::Text: {
        const std::string_view bytes = drawnBytes(c);
        if (bytes.empty()) break;
        const FontState font = drawnFont(c);
        // A page sets its font far less often than it draws text: the font
        // and its ascent are made again only when the state changes.
        struct LastFont {
            FontState state;
            double dpi = 0, logicalDpi = 0;
            QFont font;
            double ascent = 0;
            bool valid = false;
        };
        thread_local LastFont last;
        const double logicalDpi = p.device() ? p.device()->logicalDpiY() : dpi;
        if (!last.valid || !(last.state == font) || last.dpi != dpi || last.logicalDpi != logicalDpi) {
            last.state = font;
            last.dpi = dpi;
            last.logicalDpi = logicalDpi;
            last.font = surfaceFont(font, p.device(), dpi);
            last.ascent = QFontMetricsF(last.font, p.device()).ascent();
            last.valid = true;
        }
        p.setFont(last.font);
        const double ascent = last.ascent;
        QString text = surfaceText(bytes);
        QPointF topLeft(dev(c.x1, dpi), dev(c.y1, dpi));
        // Text never fills its background: the printer object keeps its font
        // transparent, so lines set closer than their height keep their
        // descenders and text over a band keeps the band behind it.
        p.setPen(qcolor(c.foreColor));
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // A face narrower than its substitute is drawn squeezed across, so
        // its lines end where the measured widths say.
        p.translate(topLeft.x(), topLeft.y() + ascent);
        if (const double scale = printFontWidthScale(c.font.name); scale != 1.0) p.scale(scale, 1.0);
        p.drawText(QPointF(0, 0), text);
        break;
    }
    case CallKind::Line:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(linePen(c, dpi));
        p.drawLine(QPointF(dev(c.x1, dpi), dev(c.y1, dpi)), QPointF(dev(c.x2, dpi), dev(c.y2, dpi)));
        break;
    case CallKind::Box:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(linePen(c, dpi));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(QPointF(dev(c.x1, dpi), dev(c.y1, dpi)),
                          QPointF(dev(c.x2, dpi), dev(c.y2, dpi)))
                       .normalized());
        break;
    case CallKind::FillBox: {
        // Corners included: the box covers the device pixels from one corner's
        // pixel to the other's.
        int ax = devPixel(c.x1, dpi), ay = devPixel(c.y1, dpi);
        int bx = devPixel(c.x2, dpi), by = devPixel(c.y2, dpi);
        QRect r(QPoint(std::min(ax, bx), std::min(ay, by)), QPoint(std::max(ax, bx), std::max(ay, by)));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(r, qcolor(c.fillColor));
        break;
    }
    case CallKind::Picture: {
        QImage img;
        if (c.bytes.empty() ||
            !img.loadFromData(reinterpret_cast<const uchar*>(c.bytes.data()), int(c.bytes.size())))
            break;
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRectF(dev(c.x1, dpi), dev(c.y1, dpi), dev(c.x2, dpi), dev(c.y2, dpi)), img);
        break;
    }
    case CallKind::Clear:
        break;
    }
    p.restore();
}

}  // namespace ltc
