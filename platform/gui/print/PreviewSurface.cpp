/*
 * Each drawing call is painted into an image at 15 twips a pixel as soon as it is made, and is
 * then kept in a list, so the image and the list of calls since the last clear stay in step. Text,
 * lines and boxes are painted through the shared paintCall. A picture is decoded and drawn here,
 * and its recorded call carries no file bytes. setSize makes a new image and copies the old one
 * into its top left; clearPage refills the image with the paper colour and empties the list.
 */
#include "platform/gui/print/PreviewSurface.h"

#include "platform/gui/print/SurfacePainting.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace ltc {

namespace {

// 1440 twips an inch divided by 15 twips a pixel gives 96 pixels an inch.
constexpr double kPreviewDpi = 1440.0 / PreviewSurface::kTwipsPerPixel;  // 96

QImage makeImage(double widthTwips, double heightTwips, Rgb paper) {
    // Rounded to the nearest pixel and never under 1: a width of 12240 twips gives 816 pixels, and
    // a zero or negative size gives a 1-pixel picture.
    int w = std::max(1, int(std::lround(widthTwips / PreviewSurface::kTwipsPerPixel)));
    int h = std::max(1, int(std::lround(heightTwips / PreviewSurface::kTwipsPerPixel)));
    QImage img(w, h, QImage::Format_RGB32);
    // 96 / 0.0254 is about 3780 dots a metre, so the image tells any reader that it is 96 dpi.
    img.setDotsPerMeterX(int(std::lround(kPreviewDpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(kPreviewDpi / 0.0254)));
    img.fill(QColor(paper.red, paper.green, paper.blue));
    return img;
}

}  // namespace

PreviewSurface::PreviewSurface(double widthTwips, double heightTwips, Rgb paper)
    : image_(makeImage(widthTwips, heightTwips, paper)), paper_(paper) {}

double PreviewSurface::scaleWidth() const { return image_.width() * kTwipsPerPixel; }
double PreviewSurface::scaleHeight() const { return image_.height() * kTwipsPerPixel; }

void PreviewSurface::setSize(double widthTwips, double heightTwips) {
    QImage sized = makeImage(widthTwips, heightTwips, paper_);
    // At the same pixel size the old image is kept as it is.
    if (sized.size() == image_.size()) return;
    // The picture keeps what it shows where the old and new sizes overlap, so
    // sizing the page again does not wipe a drawing that is not redrawn.
    QPainter p(&sized);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = std::move(sized);
}

void PreviewSurface::paint(RecordedCall call) {
    {
        QPainter p(&image_);
        paintCall(p, call, kPreviewDpi);
    }
    drawing_.push_back(std::move(call));
}

void PreviewSurface::drawText(double x, double y, std::string_view bytes, const TextFit* fit) {
    paint(textCall(*this, x, y, bytes, fit));
}

void PreviewSurface::drawLine(double x1, double y1, double x2, double y2) {
    paint(surfaceCall(*this, CallKind::Line, x1, y1, x2, y2));
}

void PreviewSurface::drawBox(double x1, double y1, double x2, double y2) {
    paint(surfaceCall(*this, CallKind::Box, x1, y1, x2, y2));
}

void PreviewSurface::drawFilledBox(double x1, double y1, double x2, double y2, Rgb color) {
    auto c = surfaceCall(*this, CallKind::FillBox, x1, y1, x2, y2);
    c.fillColor = color;
    paint(std::move(c));
}

bool PreviewSurface::drawPicture(std::string_view fileBytes, double x, double y, double w,
                                 double h) {
    QImage img;
    // Empty or undecodable bytes draw nothing, record nothing and return false.
    if (fileBytes.empty() || !img.loadFromData(reinterpret_cast<const uchar*>(fileBytes.data()),
                                               int(fileBytes.size())))
        return false;
    QPainter p(&image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Twips are divided by 15 to give pixels, and the picture is scaled smoothly into that
    // rectangle.
    p.drawImage(QRectF(x / kTwipsPerPixel, y / kTwipsPerPixel, w / kTwipsPerPixel,
                       h / kTwipsPerPixel),
                img);
    auto c = surfaceCall(*this, CallKind::Picture, x, y, w, h);
    c.decoded = true;
    drawing_.push_back(std::move(c));
    return true;
}

void PreviewSurface::clearPage() {
    image_.fill(QColor(paper_.red, paper_.green, paper_.blue));
    drawing_.clear();
}

// Text is measured on the image itself at 96 dpi, so widths match what paintCall draws.
double PreviewSurface::measureWidth(const FontState& font, std::string_view bytes) {
    return surfaceTextWidth(font, bytes, &image_, kPreviewDpi);
}

double PreviewSurface::measureHeight(const FontState& font) { return surfaceTextHeight(font, &image_, kPreviewDpi); }

}  // namespace ltc
