#pragma once
// A surface for unit tests: it draws nothing and keeps every output call with
// its coordinates, the full font state and the raw bytes, grouped in the
// documents they opened, with each document's orientation, paper and how it
// ended.
//
// Its measurements follow a plain rule so tests can predict fitting and
// centring: every byte is half the point size times 20 twips wide
// (size * 10 twips; 12 points: 120 twips a character; in the narrow cut 87 in
// a hundred of that), and a line is the point size times 20 twips high
// (12 points: 240 twips).
#include "platform/print/PrintSurface.h"

#include <optional>
#include <string>
#include <vector>

namespace ltc {

enum class CallKind { Text, Line, Box, FillBox, Picture, Clear };

struct RecordedCall {
    CallKind kind = CallKind::Text;
    // Text: x1, y1 = the top-left corner; Line, Box, FillBox: the two corners;
    // Picture: x1, y1 = left, top and x2, y2 = width, height.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string bytes;  // Text: the bytes as passed; Picture: the file bytes
    FontState font;     // as the printout set it
    // Text placed in a room: how it was drawn (size, narrow cut, bytes drawn).
    std::optional<TextFit> fit;
    int drawWidth = 1;
    Rgb foreColor{};
    Rgb fillColor{};        // FillBox only
    bool transparent = false;
    bool decoded = false;   // Picture only: the picture could be decoded
};

// A call of the kind at the given corners, every other field at its default.
RecordedCall recordedCall(CallKind kind, double x1, double y1, double x2, double y2);
// The same with the surface's font, pen width, colour and text transparency of
// the moment: what every surface keeps with each call it draws or journals.
RecordedCall surfaceCall(const PrintSurface& surface, CallKind kind, double x1, double y1, double x2,
                         double y2);
// A text call of the moment, with its fit when it was placed in a room.
RecordedCall textCall(const PrintSurface& surface, double x, double y, std::string_view bytes,
                      const TextFit* fit);

// The font a text call was drawn in: its font at the fitted size and cut.
FontState drawnFont(const RecordedCall& call);
// The bytes a text call drew: all of them, or the start its fit kept.
std::string_view drawnBytes(const RecordedCall& call);

enum class DocumentEnd { LeftOpen, Ended, Discarded };
// What became of a job handed to a printer that cannot be reached: it waits
// in the queue, or was taken out of it.
enum class QueueFate { None, Waiting, Cancelled };

struct RecordedDocument {
    Orientation orientation = Orientation::Portrait;
    PaperSize paper = PaperSize::Letter;
    DocumentEnd end = DocumentEnd::LeftOpen;
    QueueFate queued = QueueFate::None;
    std::vector<RecordedCall> calls;

    // The texts drawn, in order (empty page-start texts included).
    std::vector<std::string> texts() const;
    // The first text call whose bytes equal the text; nullptr when none.
    const RecordedCall* findText(std::string_view text) const;
};

class RecordingSurface : public PrintSurface {
public:
    // The page size reported by scaleWidth/scaleHeight: a letter page without
    // margins (12240 x 15840 twips portrait, 15840 x 12240 landscape) unless
    // setSize gave another.
    RecordingSurface() = default;

    double scaleWidth() const override;
    double scaleHeight() const override;
    void setSize(double widthTwips, double heightTwips) override;

    const std::vector<RecordedDocument>& documents() const { return documents_; }
    // Clears made while no document was open (they belong to no document).
    int clearsOutsideDocuments() const { return clearsOutside_; }

    // Makes the next endDoc() calls fail as a refused job would.
    void failJobs(bool on) { failJobs_ = on; }
    // Makes the printer one that cannot be reached: every job handed over
    // waits in its queue, and its endDoc() fails saying so ("The printer
    // does not answer.", the job waiting) until the run leaves its jobs
    // waiting; the jobs after that wait there too and end well.
    void unreachable(bool on) { unreachable_ = on; }

    Refusal refusal() const override { return refused_; }
    // The waiting jobs of the run taken out of the queue.
    bool cancelWaitingJob() override;
    void leaveRunWaiting() override;

protected:
    void openDocument() override;
    Result finishDocument() override;
    void discardDocument() override;
    void drawText(double x, double y, std::string_view bytes, const TextFit* fit) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawBox(double x1, double y1, double x2, double y2) override;
    void drawFilledBox(double x1, double y1, double x2, double y2, Rgb color) override;
    bool drawPicture(std::string_view fileBytes, double x, double y, double w, double h) override;
    void clearPage() override;
    double measureWidth(const FontState& font, std::string_view bytes) override;
    double measureHeight(const FontState& font) override;

private:
    RecordedCall& add(CallKind kind, double x1, double y1, double x2, double y2);

    std::vector<RecordedDocument> documents_;
    int clearsOutside_ = 0;
    bool failJobs_ = false;
    bool unreachable_ = false;
    bool leaveWaiting_ = false;
    Refusal refused_;
    bool sized_ = false;
    double width_ = 0, height_ = 0;
};

}  // namespace ltc
