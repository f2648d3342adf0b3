#pragma once
// The fixed-form editor's model: the text of a grid or record as bytes, the
// caret and selection in offsets that count CR LF as two characters, display
// colours and underlining (never saved), the font size, and the view's first
// visible line and number of rows. Every grid of the suite keeps its text here
// and its key handlers work on it by offsets: SelStart, SelLength and SelText
// read and replace the bytes at the caret, and typing is the handler's
// setSelText over the one character it means to overwrite. No Qt: the view
// (FixedEditView) paints it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Colour.h"

namespace ltc {

class FixedEditModel {
public:
    // What changed, so the view repaints only that.
    enum ChangeKind : unsigned {
        Lines = 1,      // bytes, colours or underlining of lines firstLine..lastLine
        Selection = 2,  // caret or selection moved; firstLine..lastLine cover old and new
        Scroll = 4,     // first visible line changed
        Layout = 8,     // whole text replaced, rows, font size or line count changed
        Frozen = 16,    // painting frozen or thawed
    };
    struct Change {
        unsigned kinds = 0;
        int firstLine = 0;  // 0-based, inclusive
        int lastLine = -1;
    };
    // Called after every change (also while frozen; the view decides).
    std::function<void(const Change&)> onChange;

    FixedEditModel() = default;

    // ---- text ----
    const std::string& text() const { return text_; }
    // Replaces the whole text: caret, selection and view go to the top;
    // colours and underlining are dropped (a loaded text carries none).
    void setText(std::string text);
    int length() const { return int(text_.size()); }

    // ---- lines (0-based) ----
    // A line runs from its start to just after its LF; a text that ends in
    // CR LF has one more, empty line after it, where the caret can rest at the
    // very end of the text.
    int lineCount() const { return int(lineStarts_.size()); }
    int lineOf(int offset) const {
        // A fixed-form text (every grid and record) has lines of one width:
        // the line is found by division, which every caret move asks for.
        if (uniformWidth_ > 0) return offset <= 0 ? 0 : std::min(offset / uniformWidth_, lastLine_);
        return searchLine(offset);
    }
    int lineStart(int line) const;
    // Characters of the line before its CR LF (what is shown and where the
    // caret may stand by the view's own keys).
    int lineContentLength(int line) const;
    // The width of the first line including its CR LF (226, 202, 82, 48 in
    // the grids); 0 for an empty text.
    int lineLength() const;
    // The width of the longest line's content, for the horizontal scroll bar.
    int maxContentLength() const { return maxContent_; }

    // ---- caret and selection, as SelStart / SelLength / SelText ----
    int SelStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    // Caret to the offset (clamped to 0..length), selection length 0; the view
    // scrolls by whole lines only as far as needed: a caret below the view puts
    // its line on the bottom row, above it on the top row.
    void setSelStart(int offset);
    int SelLength() const { return caret_ < anchor_ ? anchor_ - caret_ : caret_ - anchor_; }
    // Selects from SelStart on (clamped to the text's end); does not scroll.
    void setSelLength(int length);
    // setSelStart(start) then setSelLength(length) as one move: the view
    // scrolls to start's line and repaints once.
    void select(int start, int length);
    std::string SelText() const;
    // Replaces the selection from code (the only way the text changes); the
    // caret goes after the new bytes, selection length 0, scrolled into view.
    // The new bytes take the look of the first byte they replace.
    void setSelText(std::string_view bytes);
    // select(start, bytes.size()) then setSelText(bytes) as one move: the
    // same text, caret and view, with one repaint of the line instead of two.
    // With nextStart given (0 or more), then select(nextStart, nextLength)
    // in the same move.
    void replaceAt(int start, std::string_view bytes, int nextStart = -1, int nextLength = 0);

    // The moving end of the selection (where the view draws the caret) and its
    // fixed end; SelStart is the smaller of the two.
    int caret() const { return caret_; }
    int anchor() const { return anchor_; }
    // The view's own caret moves: to the offset, keeping the anchor when
    // extending (shift-arrows, drag), scrolled into view as setSelStart.
    void moveCaret(int offset, bool extend);

    // ---- display only: colours, underline, font size, no wrapping ----
    void setSelColor(Rgb color);
    void setSelUnderline(bool underline);
    Rgb colorAt(int offset) const;
    bool underlineAt(int offset) const;
    // The text is shown in one size: setting the selection's font size sets it.
    void setSelFontSize(double points);
    double fontSize() const { return fontSize_; }
    void setBold(bool bold);
    bool bold() const { return bold_; }
    // The right margin in character cells; lines never wrap whatever it says.
    void setRightMargin(int cells) { rightMargin_ = cells; }
    int rightMargin() const { return rightMargin_; }

    // ---- view ----
    // The first visible line, 0-based (what EM_GETFIRSTVISIBLELINE answers).
    int firstVisibleLine() const { return firstVisible_; }
    // Scroll bar and page keys: clamped so the last line is on the bottom row
    // at most.
    void setFirstVisibleLine(int line);
    void setVisibleRows(int rows);
    int visibleRows() const { return visibleRows_; }
    // Scrolls by whole lines only as far as the caret's line needs.
    void ensureCaretVisible();

    // While frozen the view paints nothing new (the grid is "hidden" while a
    // procedure rewrites selections and colours); the keyboard focus stays.
    void setFrozen(bool frozen);
    bool frozen() const { return frozen_; }

private:
    void rebuildLines();
    void emitChange(unsigned kinds, int firstLine, int lastLine);
    int clampOffset(int offset) const;
    void moveTo(int caret, int anchor, bool scroll);
    // Sets the caret and anchor and the lines they lie on.
    void placeSelection(int caret, int anchor);
    // Whether bytes written over the count bytes from start leave the lines
    // as they are: as many bytes, and no line end among either.
    bool overtypes(int start, int count, std::string_view bytes) const;
    // Writes them there (where overtypes holds); they take the
    // look of the first byte they replace.
    void writeInPlace(int start, std::string_view bytes);
    // lineOf(offset), asked first whether offset lies on `line`: most moves
    // stay on the caret's line (typing, a one-character selection), which is
    // known without dividing or searching.
    int lineNear(int offset, int line) const {
        if (uniformWidth_ > 0 && line >= 0 && line <= lastLine_) {
            const int start = line * uniformWidth_;
            if (offset >= start && (line == lastLine_ || offset < start + uniformWidth_)) return line;
        }
        return lineOf(offset);
    }
    // A line already in view asks for nothing.
    void ensureLineVisible(int line) {
        if (line < firstVisible_ || line >= firstVisible_ + visibleRows_) scrollToLine(line);
    }
    void scrollToLine(int line);
    int searchLine(int offset) const;

    std::string text_;
    std::vector<int> lineStarts_{0};
    int uniformWidth_ = 0;  // the one line width when every line has it, else 0
    int lastLine_ = 0;
    int maxContent_ = 0;
    std::vector<uint32_t> color_;      // per byte as &HBBGGRR, empty while all black
    std::vector<uint8_t> underline_;   // per byte, empty while none
    int caret_ = 0;
    int anchor_ = 0;
    int caretLine_ = 0;  // the lines caret_ and anchor_ lie on
    int anchorLine_ = 0;
    int firstVisible_ = 0;
    int visibleRows_ = 20;
    double fontSize_ = 9.0;
    bool bold_ = true;
    int rightMargin_ = 0;
    bool frozen_ = false;
};

}  // namespace ltc
