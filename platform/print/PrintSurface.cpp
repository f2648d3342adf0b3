#include "platform/print/PrintSurface.h"

#include "platform/core/FitSize.h"
#include "platform/core/RecordFile.h"

#include <algorithm>
#include <vector>

namespace ltc {

void PrintSurface::ensureOpen() {
    if (open_) return;
    docOrientation_ = orientation_;
    docPaper_ = paper_;
    open_ = true;
    openDocument();
}

void PrintSurface::closed() {
    open_ = false;
    // The background mode belongs to the page's device context: a new
    // document starts opaque again until the printout sets it.
    transparent_ = false;
    // A new page starts at its top-left corner.
    currentX_ = 0;
    currentY_ = 0;
}

namespace {

// The pieces of a text between its line breaks (CR LF, or a CR or LF alone);
// a text without one is a single piece, an empty text one empty piece.
std::vector<std::string_view> linePieces(std::string_view bytes) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        pieces.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    pieces.push_back(bytes.substr(start));
    return pieces;
}

// What of a line shows: trailing blanks leave no ink, so they take no room.
std::string_view inked(std::string_view line) {
    const std::size_t end = line.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

}  // namespace

void PrintSurface::print(std::string_view bytes) {
    ensureOpen();
    const double height = measureHeight(font_);
    bool first = true;
    for (std::string_view piece : linePieces(bytes)) {
        drawText(first ? currentX_ : 0, currentY_, piece, nullptr);
        currentY_ += height;
        first = false;
    }
    currentX_ = 0;
}

void PrintSurface::textAt(double x, double y, std::string_view bytes) {
    currentX_ = x;
    currentY_ = y;
    print(bytes);
}

TextFit PrintSurface::fitLine(std::string_view line, double right) {
    const double room = right - currentX_;
    const std::string_view ink = inked(line);
    auto width = [&](double points, bool narrow, std::string_view bytes) {
        FontState f = font_;
        f.size = points;
        f.narrow = narrow;
        return measureWidth(f, bytes);
    };
    // Twips stand for pixels: the devices draw at any size, so the widths
    // scale with the size.
    const FittedSize size = fitSize(
        font_.size, 1440, [&](double points, bool narrow) { return width(points, narrow, ink); },
        [room](double, bool) { return room; });
    TextFit fit{size.points, size.narrow, line.size(), right};
    if (size.fits) return fit;
    // Cut after the last byte that still ends inside the room: the longest
    // start whose ink fits, found by halving (a longer start is never
    // narrower).
    std::size_t fitting = 0, tooLong = ink.size();
    while (tooLong - fitting > 1) {
        const std::size_t mid = (fitting + tooLong) / 2;
        if (width(size.points, size.narrow, inked(ink.substr(0, mid))) <= room)
            fitting = mid;
        else
            tooLong = mid;
    }
    fit.length = fitting;
    return fit;
}

TextFit PrintSurface::textIn(double x, double y, std::string_view bytes, double right) {
    currentX_ = x;
    currentY_ = y;
    ensureOpen();
    const double height = measureHeight(font_);
    TextFit fit;
    bool first = true;
    for (std::string_view piece : linePieces(bytes)) {
        if (!first) currentX_ = 0;
        fit = fitLine(piece, right);
        drawText(currentX_, currentY_, piece, &fit);
        currentY_ += height;
        first = false;
    }
    currentX_ = 0;
    return fit;
}

double PrintSurface::textWidth(std::string_view bytes) { return textWidthIn(font_, bytes); }

double PrintSurface::textWidthIn(const FontState& font, std::string_view bytes) {
    double widest = 0;
    for (std::string_view piece : linePieces(bytes)) widest = std::max(widest, measureWidth(font, piece));
    return widest;
}

double PrintSurface::textHeight(std::string_view bytes) {
    return measureHeight(font_) * double(linePieces(bytes).size());
}

void PrintSurface::line(double x1, double y1, double x2, double y2) {
    ensureOpen();
    drawLine(x1, y1, x2, y2);
    currentX_ = x2;
    currentY_ = y2;
}

void PrintSurface::box(double x1, double y1, double x2, double y2) {
    ensureOpen();
    drawBox(x1, y1, x2, y2);
    currentX_ = x2;
    currentY_ = y2;
}

void PrintSurface::fillBox(double x1, double y1, double x2, double y2, Rgb color) {
    ensureOpen();
    drawFilledBox(x1, y1, x2, y2, color);
    currentX_ = x2;
    currentY_ = y2;
}

bool PrintSurface::picture(std::string_view fileBytes, double x, double y, double w, double h) {
    ensureOpen();
    return drawPicture(fileBytes, x, y, w, h);
}

bool PrintSurface::pictureFile(std::string_view stationPath, double x, double y, double w,
                               double h) {
    // A missing or unreadable file draws as a picture that cannot be decoded.
    const auto bytes = loadFile(stationPath);
    return picture(bytes ? *bytes : std::string(), x, y, w, h);
}

void PrintSurface::clear() {
    clearPage();
    currentX_ = 0;
    currentY_ = 0;
}

Result PrintSurface::endDoc() {
    if (!open_) return Result::success();
    Result r = finishDocument();
    closed();
    return r;
}

void PrintSurface::killDoc() {
    if (!open_) return;
    discardDocument();
    closed();
}

}  // namespace ltc
