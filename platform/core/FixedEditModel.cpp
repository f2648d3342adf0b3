/*
 * Holds the text of a fixed-width edit box as bytes, with a table of line starts, optional
 * per-byte colour and underline, a selection given by caret and anchor with the line each is on,
 * and the scroll position in whole lines. Every change goes through emitChange, which tells
 * onChange what kinds of thing changed and over which lines, so a view repaints only those. An
 * edit that keeps every line end in place writes over the old bytes and leaves the line table as
 * it is. Any other edit replaces the bytes and rebuilds the table before the selection is placed
 * again.
 */
#include "platform/core/FixedEditModel.h"

#include <algorithm>

namespace ltc {

void FixedEditModel::setText(std::string text) {
    text_ = std::move(text);
    // Emptying the colour and underline arrays makes every byte black and plain again, since
    // colorAt and underlineAt read empty arrays that way.
    color_.clear();
    underline_.clear();
    rebuildLines();
    placeSelection(0, 0);
    firstVisible_ = 0;
    emitChange(Layout | Lines | Selection | Scroll, 0, lineCount() - 1);
}

void FixedEditModel::rebuildLines() {
    lineStarts_.assign(1, 0);
    maxContent_ = 0;
    for (std::size_t at = text_.find('\n'); at != std::string::npos; at = text_.find('\n', at + 1))
        lineStarts_.push_back(int(at + 1));
    for (int line = 0; line < lineCount(); ++line)
        maxContent_ = std::max(maxContent_, lineContentLength(line));
    // Lines of one width (a CR LF text of whole lines, or its last line
    // shorter) let lineOf divide instead of search.
    lastLine_ = lineCount() - 1;
    // uniformWidth_ is the first line's width including its end, and it is kept only when every
    // later start is a multiple of it: "ab\r\ncd\r\nef" has starts 0, 4, 8 and width 4, while a
    // single line gives 0.
    uniformWidth_ = lineCount() > 1 ? lineStarts_[1] : 0;
    for (int line = 2; uniformWidth_ > 0 && line < lineCount(); ++line)
        if (lineStarts_[std::size_t(line)] != line * uniformWidth_) uniformWidth_ = 0;
}

int FixedEditModel::searchLine(int offset) const {
    offset = clampOffset(offset);
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    return int(it - lineStarts_.begin()) - 1;
}

int FixedEditModel::lineStart(int line) const {
    if (line <= 0) return 0;
    if (line >= lineCount()) return length();
    return lineStarts_[std::size_t(line)];
}

int FixedEditModel::lineContentLength(int line) const {
    if (line < 0 || line >= lineCount()) return 0;
    const int start = lineStarts_[std::size_t(line)];
    int end = line + 1 < lineCount() ? lineStarts_[std::size_t(line) + 1] : length();
    // Drop the line end: LF, and the CR before it.
    if (end > start && text_[std::size_t(end) - 1] == '\n') --end;
    if (end > start && text_[std::size_t(end) - 1] == '\r') --end;
    return end - start;
}

int FixedEditModel::lineLength() const {
    if (lineCount() > 1) return lineStarts_[1];
    return length();
}

int FixedEditModel::clampOffset(int offset) const {
    return std::clamp(offset, 0, length());
}

void FixedEditModel::moveTo(int caret, int anchor, bool scroll) {
    caret = clampOffset(caret);
    anchor = clampOffset(anchor);
    // Without a listener only the selection moves; with one, nothing is sent when caret and anchor
    // stay put.
    if ((caret != caret_ || anchor != anchor_) && !onChange) {
        placeSelection(caret, anchor);  // nobody to tell which lines
    } else if (caret != caret_ || anchor != anchor_) {
        const int oldLo = std::min(caretLine_, anchorLine_);
        const int oldHi = std::max(caretLine_, anchorLine_);
        placeSelection(caret, anchor);
        // The lines the selection left and the lines it reached: a caret that
        // jumps far repaints two lines, not all between.
        const int newLo = std::min(caretLine_, anchorLine_);
        const int newHi = std::max(caretLine_, anchorLine_);
        if (newHi + 1 < oldLo || oldHi + 1 < newLo) {
            emitChange(Selection, oldLo, oldHi);
            emitChange(Selection, newLo, newHi);
        } else {
            emitChange(Selection, std::min(oldLo, newLo), std::max(oldHi, newHi));
        }
    }
    if (scroll) ensureCaretVisible();
}

void FixedEditModel::placeSelection(int caret, int anchor) {
    caret_ = caret;
    anchor_ = anchor;
    // lineNear gets the line the caret was on before as its start, and the anchor then gets the
    // new caret line.
    caretLine_ = lineNear(caret, caretLine_);
    anchorLine_ = anchor == caret ? caretLine_ : lineNear(anchor, caretLine_);
}

void FixedEditModel::setSelStart(int offset) {
    offset = clampOffset(offset);
    moveTo(offset, offset, true);
}

void FixedEditModel::setSelLength(int length) {
    const int start = SelStart();
    // A negative length counts as 0; the caret goes to the end and the anchor stays at the start,
    // with no scrolling.
    const int end = clampOffset(start + std::max(0, length));
    moveTo(end, start, false);
}

void FixedEditModel::select(int start, int length) {
    start = clampOffset(start);
    moveTo(clampOffset(start + std::max(0, length)), start, false);
    // The view is brought to the anchor's line, which is the selection's start, rather than to the
    // caret's.
    ensureLineVisible(anchorLine_);
}

void FixedEditModel::moveCaret(int offset, bool extend) {
    offset = clampOffset(offset);
    moveTo(offset, extend ? anchor_ : offset, true);
}

bool FixedEditModel::overtypes(int start, int count, std::string_view bytes) const {
    // True only when the new bytes are as many as those replaced and neither holds an LF, so every
    // line start stays where it is. start + count must lie inside the text.
    return int(bytes.size()) == count && std::find(bytes.begin(), bytes.end(), '\n') == bytes.end() &&
           std::find(text_.begin() + start, text_.begin() + start + count, '\n') == text_.begin() + start + count;
}

void FixedEditModel::writeInPlace(int start, std::string_view bytes) {
    if (bytes.empty()) return;
    const int count = int(bytes.size());
    std::copy(bytes.begin(), bytes.end(), text_.begin() + start);
    // Each written byte takes the colour and underline of the first written byte, which keeps its
    // own; the early return on empty bytes keeps count - 1 from going negative.
    if (!color_.empty()) std::fill_n(color_.begin() + start + 1, count - 1, color_[std::size_t(start)]);
    if (!underline_.empty()) std::fill_n(underline_.begin() + start + 1, count - 1, underline_[std::size_t(start)]);
}

std::string FixedEditModel::SelText() const {
    return text_.substr(std::size_t(SelStart()), std::size_t(SelLength()));
}

void FixedEditModel::setSelText(std::string_view bytes) {
    const int start = SelStart();
    const int count = SelLength();
    const int firstLine = std::min(caretLine_, anchorLine_);
    if (overtypes(start, count, bytes)) {
        // Overtype, the grids' every keystroke: bytes change in place, the
        // line table stands.
        writeInPlace(start, bytes);
        placeSelection(start + count, start + count);
        emitChange(Lines | Selection, firstLine, caretLine_);
    } else {
        // The inserted bytes take the look of the first replaced byte, read before the replace
        // changes it. At the text's end, or with no arrays, they are black and plain.
        const uint32_t look = color_.empty() || start >= length() ? vbBlack.vb() : color_[std::size_t(start)];
        const uint8_t under = underline_.empty() || start >= length() ? 0 : underline_[std::size_t(start)];
        const int oldLines = lineCount();
        text_.replace(std::size_t(start), std::size_t(count), bytes);
        // The arrays stay at one entry per byte of text_, since colorAt and writeInPlace index
        // them by offset.
        if (!color_.empty()) {
            color_.erase(color_.begin() + start, color_.begin() + start + count);
            color_.insert(color_.begin() + start, bytes.size(), look);
        }
        if (!underline_.empty()) {
            underline_.erase(underline_.begin() + start, underline_.begin() + start + count);
            underline_.insert(underline_.begin() + start, bytes.size(), under);
        }
        rebuildLines();
        placeSelection(start + int(bytes.size()), start + int(bytes.size()));
        unsigned kinds = Lines | Selection;
        if (lineCount() != oldLines) kinds |= Layout;
        // Lines up to the larger of the old and new counts are reported, so lines that went away
        // are repainted too; Layout is added only when the count changed.
        emitChange(kinds, firstLine, std::max(oldLines, lineCount()) - 1);
        // The first visible line is pulled back so the view does not begin past the last full
        // page.
        firstVisible_ = std::min(firstVisible_, std::max(0, lineCount() - visibleRows_));
    }
    ensureCaretVisible();
}

void FixedEditModel::replaceAt(int start, std::string_view bytes, int nextStart, int nextLength) {
    start = clampOffset(start);
    const int end = clampOffset(start + int(bytes.size()));
    // Bytes that reach past the text's end make the sizes differ, so they also go through these
    // steps.
    if (!overtypes(start, end - start, bytes)) {  // the line table changes: the steps as they are
        select(start, int(bytes.size()));
        setSelText(bytes);
        if (nextStart >= 0) select(nextStart, nextLength);
        return;
    }
    const int oldLo = std::min(caretLine_, anchorLine_);
    const int oldHi = std::max(caretLine_, anchorLine_);
    writeInPlace(start, bytes);
    // The view scrolls as the steps would: to the bytes' line, to the caret
    // after them, then to the next selection's start. The selection is
    // placed once, where the steps leave it.
    const int startLine = lineNear(start, caretLine_);
    const int endLine = lineNear(end, startLine);
    if (nextStart >= 0) {
        nextStart = clampOffset(nextStart);
        const int nextEnd = clampOffset(nextStart + std::max(0, nextLength));
        // The selection is set directly rather than through moveTo, so its reports are not sent;
        // the changes are reported once below.
        caret_ = nextEnd;
        anchor_ = nextStart;
        anchorLine_ = lineNear(nextStart, endLine);
        caretLine_ = nextEnd == nextStart ? anchorLine_ : lineNear(nextEnd, anchorLine_);
    } else {
        caret_ = anchor_ = end;
        caretLine_ = anchorLine_ = endLine;
    }
    if (onChange) {
        // The selection left its old lines; the bytes and the selection now
        // are on the lines from start's to the last of both.
        const int lo = std::min({startLine, caretLine_, anchorLine_});
        const int hi = std::max({endLine, caretLine_, anchorLine_});
        if (hi + 1 < oldLo || oldHi + 1 < lo) {
            emitChange(Selection, oldLo, oldHi);
            emitChange(Lines | Selection, lo, hi);
        } else {
            emitChange(Lines | Selection, std::min(oldLo, lo), std::max(oldHi, hi));
        }
    }
    ensureLineVisible(startLine);
    ensureLineVisible(endLine);
    if (nextStart >= 0) ensureLineVisible(anchorLine_);
}

void FixedEditModel::setSelColor(Rgb color) {
    const int start = SelStart();
    const int count = SelLength();
    if (count == 0) return;
    const uint32_t vbColor = color.vb();
    // The colour array is made only when a colour other than black is first set; setting black on
    // a text without one changes nothing.
    if (color_.empty()) {
        if (vbColor == vbBlack.vb()) return;
        color_.assign(text_.size(), vbBlack.vb());
    }
    std::fill_n(color_.begin() + start, count, vbColor);
    emitChange(Lines, lineOf(start), lineOf(start + count));
}

void FixedEditModel::setSelUnderline(bool underline) {
    const int start = SelStart();
    const int count = SelLength();
    if (count == 0) return;
    if (underline_.empty()) {
        // Removing underline where none was ever set changes nothing; the array is made on the
        // first underline.
        if (!underline) return;
        underline_.assign(text_.size(), 0);
    }
    std::fill_n(underline_.begin() + start, count, uint8_t(underline ? 1 : 0));
    emitChange(Lines, lineOf(start), lineOf(start + count));
}

Rgb FixedEditModel::colorAt(int offset) const {
    if (color_.empty() || offset < 0 || offset >= length()) return vbBlack;
    return Rgb::fromVb(color_[std::size_t(offset)]);
}

bool FixedEditModel::underlineAt(int offset) const {
    if (underline_.empty() || offset < 0 || offset >= length()) return false;
    return underline_[std::size_t(offset)] != 0;
}

void FixedEditModel::setSelFontSize(double points) {
    // Sizes that are not positive, or that match the current size, are ignored. The size is one
    // value for the whole text, so every line is laid out again.
    if (points <= 0 || points == fontSize_) return;
    fontSize_ = points;
    emitChange(Layout | Lines, 0, lineCount() - 1);
}

void FixedEditModel::setBold(bool bold) {
    if (bold == bold_) return;
    bold_ = bold;
    emitChange(Layout | Lines, 0, lineCount() - 1);
}

void FixedEditModel::setFirstVisibleLine(int line) {
    // The view is never scrolled past its last full page: 100 lines in 20 rows allow a first line
    // of at most 80.
    line = std::clamp(line, 0, std::max(0, lineCount() - visibleRows_));
    if (line == firstVisible_) return;
    firstVisible_ = line;
    emitChange(Scroll, 0, lineCount() - 1);
}

void FixedEditModel::setVisibleRows(int rows) {
    rows = std::max(1, rows);
    if (rows == visibleRows_) return;
    visibleRows_ = rows;
    emitChange(Layout | Lines, 0, lineCount() - 1);
}

void FixedEditModel::ensureCaretVisible() { ensureLineVisible(caretLine_); }

void FixedEditModel::scrollToLine(int line) {
    // Whole lines, only as far as needed: a line below the view comes to the
    // bottom row, above the view to the top row.
    int first = firstVisible_;
    if (line < first) {
        first = line;
    } else if (line >= first + visibleRows_) {
        first = line - visibleRows_ + 1;
    }
    if (first != firstVisible_) {
        firstVisible_ = first;
        emitChange(Scroll, 0, lineCount() - 1);
    }
}

void FixedEditModel::setFrozen(bool frozen) {
    if (frozen == frozen_) return;
    frozen_ = frozen;
    // Unfreezing also reports every line and the scroll, so a view redraws all of them.
    emitChange(Frozen | (frozen ? 0u : unsigned(Lines | Scroll)), 0, lineCount() - 1);
}

void FixedEditModel::emitChange(unsigned kinds, int firstLine, int lastLine) {
    if (onChange) onChange(Change{kinds, firstLine, lastLine});
}

}  // namespace ltc
