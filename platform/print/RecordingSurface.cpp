/*
 * Records a printout's calls for tests instead of drawing them. openDocument starts a
 * RecordedDocument with the current orientation and paper. Each draw call then appends a
 * RecordedCall holding the font, pen width, colour and transparency of that moment. finishDocument
 * or discardDocument marks how the last document ended. Every draw method writes to
 * documents_.back(), so openDocument must run first. The failJobs and unreachable switches steer
 * what finishDocument returns and reports.
 */
#include "platform/print/RecordingSurface.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>

namespace ltc {

namespace {
// Twips at 1440 an inch: 8.5 × 1440 = 12240 and 11 × 1440 = 15840.
constexpr double kLetterShort = 12240;  // 8.5 in
constexpr double kLetterLong = 15840;   // 11 in
}  // namespace

RecordedCall recordedCall(CallKind kind, double x1, double y1, double x2, double y2) {
    RecordedCall c;
    c.kind = kind;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    return c;
}

RecordedCall surfaceCall(const PrintSurface& surface, CallKind kind, double x1, double y1, double x2,
                         double y2) {
    RecordedCall c = recordedCall(kind, x1, y1, x2, y2);
    c.font = surface.font();
    c.drawWidth = surface.drawWidth();
    c.foreColor = surface.foreColor();
    c.transparent = surface.transparentText();
    return c;
}

RecordedCall textCall(const PrintSurface& surface, double x, double y, std::string_view bytes,
                      const TextFit* fit) {
    RecordedCall c = surfaceCall(surface, CallKind::Text, x, y, 0, 0);
    c.bytes = std::string(bytes);
    // Without a fit the optional stays empty, and drawnFont and drawnBytes then give the call's
    // own font and all its bytes.
    if (fit) c.fit = *fit;
    return c;
}

FontState drawnFont(const RecordedCall& call) {
    FontState f = call.font;
    if (call.fit) {
        f.size = call.fit->size;
        f.narrow = call.fit->narrow;
    }
    return f;
}

std::string_view drawnBytes(const RecordedCall& call) {
    std::string_view b = call.bytes;
    // A fit length of 3 on "Hello" gives "Hel"; a length past the end is clamped by min, so the
    // whole text comes back.
    return call.fit ? b.substr(0, std::min(call.fit->length, b.size())) : b;
}

std::vector<std::string> RecordedDocument::texts() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.kind == CallKind::Text) out.push_back(c.bytes);
    return out;
}

const RecordedCall* RecordedDocument::findText(std::string_view text) const {
    for (const auto& c : calls)
        if (c.kind == CallKind::Text && c.bytes == text) return &c;
    return nullptr;
}

double RecordingSurface::scaleWidth() const {
    // Once setSize has run, the given size holds and orientation no longer matters.
    if (sized_) return width_;
    return documentOrientation() == Orientation::Portrait ? kLetterShort : kLetterLong;
}

double RecordingSurface::scaleHeight() const {
    if (sized_) return height_;
    return documentOrientation() == Orientation::Portrait ? kLetterLong : kLetterShort;
}

void RecordingSurface::setSize(double widthTwips, double heightTwips) {
    sized_ = true;
    width_ = widthTwips;
    height_ = heightTwips;
}

void RecordingSurface::openDocument() {
    RecordedDocument doc;
    doc.orientation = documentOrientation();
    doc.paper = documentPaper();
    documents_.push_back(std::move(doc));
}

Result RecordingSurface::finishDocument() {
    // The document counts as ended even when the job then fails. The old refusal is cleared first,
    // so refusal() reports only this call's outcome.
    documents_.back().end = DocumentEnd::Ended;
    refused_ = {};
    // Checked before unreachability, so a refused job is never marked waiting.
    if (failJobs_) return Result::failure("the printer refused the job");
    if (unreachable_) {
        documents_.back().queued = QueueFate::Waiting;
        // Until leaveRunWaiting sets leaveWaiting_, each job fails with a refusal flagged as
        // waiting. After that, jobs still wait in the queue but succeed.
        if (!leaveWaiting_) {
            refused_ = {"The printer does not answer.", true};
            return Result::failure("the printer cannot be reached");
        }
    }
    return Result::success();
}

bool RecordingSurface::cancelWaitingJob() {
    // Cancels every waiting job across all recorded documents, not just the last one.
    for (auto& d : documents_)
        if (d.queued == QueueFate::Waiting) d.queued = QueueFate::Cancelled;
    refused_.jobWaiting = false;
    return true;
}

void RecordingSurface::leaveRunWaiting() {
    leaveWaiting_ = true;
    refused_.jobWaiting = false;
}

void RecordingSurface::discardDocument() { documents_.back().end = DocumentEnd::Discarded; }

// Returns the call it just pushed, so callers can set extra fields. The reference is good only
// until the next push.
RecordedCall& RecordingSurface::add(CallKind kind, double x1, double y1, double x2, double y2) {
    documents_.back().calls.push_back(surfaceCall(*this, kind, x1, y1, x2, y2));
    return documents_.back().calls.back();
}

void RecordingSurface::drawText(double x, double y, std::string_view bytes, const TextFit* fit) {
    documents_.back().calls.push_back(textCall(*this, x, y, bytes, fit));
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2) {
    add(CallKind::Line, x1, y1, x2, y2);
}

void RecordingSurface::drawBox(double x1, double y1, double x2, double y2) {
    add(CallKind::Box, x1, y1, x2, y2);
}

void RecordingSurface::drawFilledBox(double x1, double y1, double x2, double y2, Rgb color) {
    add(CallKind::FillBox, x1, y1, x2, y2).fillColor = color;
}

bool RecordingSurface::drawPicture(std::string_view fileBytes, double x, double y, double w,
                                   double h) {
    auto& c = add(CallKind::Picture, x, y, w, h);
    c.bytes = std::string(fileBytes);
    QImage img;
    // Empty bytes count as undecoded without asking QImage; otherwise Qt detects the format from
    // the bytes' content.
    c.decoded = !fileBytes.empty() &&
                img.loadFromData(reinterpret_cast<const uchar*>(fileBytes.data()),
                                 int(fileBytes.size()));
    return c.decoded;
}

void RecordingSurface::clearPage() {
    // Outside a document there is no list to append to, so the clear is only counted.
    if (documentOpen())
        add(CallKind::Clear, 0, 0, 0, 0);
    else
        ++clearsOutside_;
}

double RecordingSurface::measureWidth(const FontState& font, std::string_view bytes) {
    // Five bytes at 12 points: 5 × 12 × 10 = 600 twips, or 522 in the narrow cut.
    return double(bytes.size()) * font.size * 10.0 * (font.narrow ? 0.87 : 1.0);
}

double RecordingSurface::measureHeight(const FontState& font) { return font.size * 20.0; }

}  // namespace ltc
