#pragma once
// The drawing surface every printout draws on, measured in twips (1440 to the
// inch) from the top-left corner of the printable page. It behaves like the
// printer object the printouts were designed for: a current position, font
// properties set one at a time and kept until changed, text placed by the
// top-left corner of its cell, lines and boxes, pictures, and one print
// document per job. The surface is handed to each drawing routine; nothing
// keeps a shared drawing target.
//
// Texts are the file bytes as they stand; the surface shows them through the
// station's code page (437), so rule characters 179, 196 and 205 draw as lines.
//
// Documents: the first output (text, even an empty one, a line, a box, a
// picture) opens a document; endDoc() hands it to the printer as one job;
// killDoc() throws it away. Orientation and paper apply to the next document
// that opens; a document already open keeps the ones it opened with.
//
// This header holds no Qt type, so printing logic that includes it stays free
// of the window kit.
#include "platform/core/Colour.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace ltc {

// How a surface says that its output folder takes no file: the failure of
// endDoc is "<folder> cannot be written.", which the print's message shows.
inline constexpr const char* kCannotBeWritten = " cannot be written.";


enum class Orientation { Portrait, Landscape };
enum class PaperSize { Letter };

// The font properties as set one by one. The name is the one the printout
// asks for ("Times New Roman", "SVGC"); the surface substitutes an installed
// family when it draws.
struct FontState {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // The face's narrow cut. No printout asks for it: only a text fitted into
    // its room is drawn in it (TextFit).
    bool narrow = false;
    friend bool operator==(const FontState&, const FontState&) = default;
};

// Twips kept clear between a text and the line, box edge, picture or text
// that ends its room: a fiftieth of an inch, more than half the widest pen
// of the prints, so the ink of the text never touches it.
inline constexpr double kRoomAir = 30;

// How a text placed in a room was drawn: at the font's size when it fits;
// else at the largest size of fitSize's steps (half points, then the narrow
// cut) at which it does; else at the smallest narrow size, cut after the last
// byte that still ends inside the room. Trailing blanks take no room.
struct TextFit {
    double size = 0;          // points drawn
    bool narrow = false;      // in the face's narrow cut
    std::size_t length = 0;   // bytes drawn: fewer than the text's when cut
    double right = 0;         // where the room ends, twips
    friend bool operator==(const TextFit&, const TextFit&) = default;
};

// The largest picture file drawn: a resident's photograph or a signature is a
// few megabytes; 64 MB is more than a 4000 x 4000 picture of 24-bit colour
// stored without compression.
inline constexpr std::uintmax_t kPictureFileLimit = std::uintmax_t(64) << 20;

class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    // --- font, kept until changed --------------------------------------------
    void setFontName(std::string name) { font_.name = std::move(name); }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool on) { font_.bold = on; }
    void setFontItalic(bool on) { font_.italic = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    const std::string& fontName() const { return font_.name; }
    double fontSize() const { return font_.size; }
    bool fontBold() const { return font_.bold; }
    bool fontItalic() const { return font_.italic; }
    bool fontUnderline() const { return font_.underline; }
    const FontState& font() const { return font_; }

    // The transparent background mode of the page (text drawn without filling
    // its background). The surfaces here always draw text that way, as the
    // printer object does with its font transparency on; the setting is kept
    // for the printouts that set it at every page start, and like the page's
    // device context it is forgotten when the document ends.
    void setTransparentText() { transparent_ = true; }
    bool transparentText() const { return transparent_; }

    // Ink of text, lines and outlines. Black unless set.
    void setForeColor(Rgb color) { foreColor_ = color; }
    Rgb foreColor() const { return foreColor_; }

    // Line width in device pixels of a nominal 600 dpi device: a width of 2 is
    // 2/600 inch on any device, at least one device pixel.
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int drawWidth() const { return drawWidth_; }

    // --- current position, twips -------------------------------------------
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }

    // --- output ------------------------------------------------------------
    // Draws the bytes with the top-left corner of their cell at the current
    // position, then moves to the start of the next line as a printer's Print
    // does: CurrentX 0, CurrentY down by one line height. An empty text draws
    // nothing but still opens the document (a page start). Line breaks inside
    // the bytes (CR LF, CR, LF) are not drawn: each piece after one goes at
    // X 0 on the next line, so a record read with its CR LF prints as its
    // text and ends one line further down.
    void print(std::string_view bytes);
    // The same at (x, y).
    void textAt(double x, double y, std::string_view bytes);
    // The same for a text whose place gives it a room (a column, a cell, a
    // box, the space beside a picture or another text) that ends at right:
    // drawn as TextFit says, so it never reaches over what lies beyond. The
    // font stays as set: the fitted size is this text's alone, and the next
    // line is one line of the font as set further down. Each line of a text
    // with line breaks is fitted for itself. The fit of the (last) line.
    TextFit textIn(double x, double y, std::string_view bytes, double right);

    // Width and height of the bytes in the current font, in twips, measured on
    // the device that draws. A line's height does not depend on its bytes; a
    // text with line breaks is as wide as its widest line and as high as its
    // lines together.
    double textWidth(std::string_view bytes);
    double textHeight(std::string_view bytes);
    // The same in a font of its own (a fitted size, the narrow cut), measured
    // as this surface draws it; the surface's font stays as set.
    double textWidthIn(const FontState& font, std::string_view bytes);

    // Straight line from corner to corner; the current position moves to (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    // Rectangle outline in the ink colour; the current position moves to (x2, y2).
    void box(double x1, double y1, double x2, double y2);
    // Rectangle filled with the colour, corners included, no outline.
    void fillBox(double x1, double y1, double x2, double y2, Rgb color);

    // A JPEG, BMP or GIF picture stretched into the box at (x, y), w by h twips.
    // False when the bytes (or the file) cannot be decoded; nothing is drawn
    // then, though the document is opened as for any output.
    bool picture(std::string_view fileBytes, double x, double y, double w, double h);
    // The same from a station path ("c:\qmt\pics\SIG\AB1.jpg"); false when the
    // file is missing, cannot be decoded or is larger than kPictureFileLimit.
    bool pictureFile(std::string_view stationPath, double x, double y, double w, double h);

    // Clears the page: the preview picture goes back to its paper colour; the
    // position goes back to (0, 0). A printer's page cannot be taken back, so
    // there it only resets the position. Opens no document.
    void clear();

    // --- page and documents ------------------------------------------------
    // For the next document that opens.
    void setOrientation(Orientation o) { orientation_ = o; }
    Orientation orientation() const { return orientation_; }
    void setPaperSize(PaperSize p) { paper_ = p; }
    PaperSize paperSize() const { return paper_; }

    // Width and height of the drawing area: the printable page in the
    // orientation of the open document (or the next one), or the preview
    // picture's size.
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    // The preview picture takes this size; a printer's page is its paper and
    // ignores it.
    virtual void setSize(double widthTwips, double heightTwips) { (void)widthTwips; (void)heightTwips; }

    bool documentOpen() const { return open_; }
    // Ending or discarding a document puts the position back at (0, 0).
    // Hands the open document to the printer as one job. A job the printer
    // refused, or one that could not start, gives a failure with the reason;
    // without an open document nothing happens and the result is success.
    Result endDoc();
    // Throws the open document away; nothing reaches the printer.
    void killDoc();

    // What the printer said of the job the last endDoc() failed on, for the
    // print's message: why, in a line of its own ("The printer is stopped.",
    // the print server's words; empty when the printer said nothing), and
    // whether the job still waits in the printer's queue (a printer that
    // cannot be reached: the server keeps the job to try again later).
    struct Refusal {
        std::string reason;
        bool jobWaiting = false;
    };
    virtual Refusal refusal() const { return {}; }
    // Takes the waiting job out of the printer's queue, so its pages do not
    // come out by surprise later; false when the server did not take it out.
    virtual bool cancelWaitingJob() { return true; }
    // Told that the job waits, the user chose to leave it in the queue to
    // print when the printer answers: the pages the run hands over after it
    // go to that queue too and wait there with it, each without a failure of
    // its own (a surface serves one run). A job the printer refuses or
    // throws away still fails.
    virtual void leaveRunWaiting() {}

protected:
    PrintSurface() = default;

    // Hooks of a device. Coordinates are twips; the font, colours, width and
    // transparency are read from the state above.
    virtual void openDocument() = 0;  // called before the first output of a document
    virtual Result finishDocument() = 0;
    virtual void discardDocument() = 0;
    // fit: how a text placed in a room is drawn (its size, cut and the
    // narrow cut); nullptr for a text drawn as the font says.
    virtual void drawText(double x, double y, std::string_view bytes, const TextFit* fit) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual void drawBox(double x1, double y1, double x2, double y2) = 0;
    virtual void drawFilledBox(double x1, double y1, double x2, double y2, Rgb color) = 0;
    virtual bool drawPicture(std::string_view fileBytes, double x, double y, double w, double h) = 0;
    virtual void clearPage() = 0;
    // Width of one line of bytes, and a line's height, in the font given.
    virtual double measureWidth(const FontState& font, std::string_view bytes) = 0;
    virtual double measureHeight(const FontState& font) = 0;

    // The orientation and paper of the open document (or of the next one).
    Orientation documentOrientation() const { return open_ ? docOrientation_ : orientation_; }
    PaperSize documentPaper() const { return open_ ? docPaper_ : paper_; }

private:
    void ensureOpen();
    void closed();
    TextFit fitLine(std::string_view line, double right);

    FontState font_;
    Rgb foreColor_{};
    int drawWidth_ = 1;
    bool transparent_ = false;
    double currentX_ = 0;
    double currentY_ = 0;
    Orientation orientation_ = Orientation::Portrait;
    PaperSize paper_ = PaperSize::Letter;
    Orientation docOrientation_ = Orientation::Portrait;
    PaperSize docPaper_ = PaperSize::Letter;
    bool open_ = false;
};

}  // namespace ltc
