/*
 * Draws the text of a FixedEditModel as a grid of fixed-width cells, one byte per cell decoded
 * from code page 437, and turns keys and the mouse into caret moves, selections and copies on that
 * model; the view never edits the text itself. The model reports each change through onChange, and
 * modelChanged turns it into a new layout, scroll bar updates or a repaint of just the changed
 * rows. The first visible line lives in the model, while the first visible column is the view's
 * own state (firstColumn_). The syncingScroll_ flag keeps the view's own scroll bar updates from
 * being fed back into the model by scrollContentsBy. Keys reach the owner's onKeyDown and
 * onKeyPress handlers first, and the view moves the caret only for keys the owner leaves nonzero.
 */
#include "platform/gui/FixedEditView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/VbKeys.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Geometry.h"
#include "platform/gui/VbKeyEvents.h"

namespace ltc {

// Uses the model passed in, or creates one and owns it when none is given; only an owned model
// (ownModel_) is deleted by the destructor.
FixedEditView::FixedEditView(QWidget* parent, FixedEditModel* model)
    : QAbstractScrollArea(parent), model_(model), family_(fixedPitchFamily()) {
    if (!model_) {
        ownModel_ = new FixedEditModel;
        model_ = ownModel_;
    }
    init();
}

// Always owns its model; the point size and boldness are stored in the model, because updateLayout
// reads them from there.
FixedEditView::FixedEditView(QWidget* parent, const QString& family, double points, bool bold)
    : QAbstractScrollArea(parent), family_(family) {
    ownModel_ = new FixedEditModel;
    model_ = ownModel_;
    model_->setSelFontSize(points);
    model_->setBold(bold);
    init();
}

// Must run after model_ is set. Assigning onChange replaces any handler the model already had, and
// the destructor clears it again.
void FixedEditView::init() {
    model_->onChange = [this](const FixedEditModel::Change& c) { modelChanged(c); };
    setFocusPolicy(Qt::StrongFocus);
    // Nothing but the owner's handlers may change the text: no input method,
    // no drops, no context menu with paste or cut.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills every rectangle of its region with white itself, so the viewport needs no
    // background erase.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Layout comes first: updateScrollBars divides the viewport width by charWidth_, which
    // updateLayout sets.
    updateLayout();
    updateScrollBars();
}

FixedEditView::~FixedEditView() {
    // Cleared before anything else so that a model the view does not own can no longer call into a
    // destroyed view.
    model_->onChange = nullptr;
    delete ownModel_;
}

void FixedEditView::setFontFamily(const QString& family) {
    family_ = family;
    updateLayout();
    updateScrollBars();
    viewport()->update();
}

double FixedEditView::rowHeight() const { return rowHeight_; }
double FixedEditView::charWidth() const { return charWidth_; }

void FixedEditView::setFitLines(bool on) {
    // Returns early when nothing changes, which avoids a needless relayout and repaint.
    if (fitLines_ == on) return;
    fitLines_ = on;
    updateLayout();
    updateScrollBars();
    viewport()->update();
}

void FixedEditView::setLineBars(bool on) {
    if (lineBars_ == on) return;
    lineBars_ = on;
    viewport()->update();
}

namespace {

// The widest line of a text, in characters, the blanks that end a line not
// counted (they show nothing).
int widestShownLine(const FixedEditModel& m) {
    // A line's blanks are trimmed only while it is still longer than the widest so far, since a
    // shorter line cannot change the result; with widest 5, "ab" followed by six blanks stops
    // trimming at 5.
    const std::string& text = m.text();
    int widest = 0;
    for (int line = 0; line < m.lineCount(); ++line) {
        const int start = m.lineStart(line);
        int len = m.lineContentLength(line);
        while (len > widest && text[std::size_t(start + len - 1)] == ' ') --len;
        widest = std::max(widest, len);
    }
    return widest;
}

}  // namespace

// Rebuilds font_ from family_ and the model's size and boldness, then derives the cell width from
// 'M' and the row height from the viewport.
void FixedEditView::updateLayout() {
    font_ = QFont(family_);
    font_.setStyleHint(QFont::Monospace);
    font_.setFixedPitch(true);
    font_.setPointSizeF(model_->fontSize());
    font_.setBold(model_->bold());
    if (fitLines_ && model_->fontSize() > 0) {
        const int widest = widestShownLine(*model_);
        auto width = [&](const QFont& f) { return widest * QFontMetricsF(f).horizontalAdvance(QLatin1Char('M')); };
        const double room = viewport()->width();
        // Shrinks the font only when the widest line overflows; e.g. 100 characters at 9 px each
        // is 900 px, and in a 720 px viewport fitToRoom looks for a size that fits, while a line
        // that already fits keeps the table's size.
        if (widest > 0 && room > 0 && width(font_) > room) {
            auto roomFor = [room](const QFont&) { return room; };
            font_ = fontAtSize(font_, fitToRoom(font_, logicalDpiY(), width, roomFor));
        }
    }
    QFontMetricsF fm(font_);
    // Held at 1 or more, so the column counts and offsetAt never divide by zero.
    charWidth_ = std::max(1.0, fm.horizontalAdvance(QLatin1Char('M')));
    const int rows = std::max(1, model_->visibleRows());
    const int h = viewport()->height();
    // Exactly the configured number of rows fills the editor's height.
    rowHeight_ = h > rows ? double(h) / rows : std::max(1.0, fm.lineSpacing());
}

// The table stays valid while the font and cell width are unchanged; after a change, every byte is
// looked up again on its next showing.
void FixedEditView::updateGlyphTable() {
    if (glyphTableFor_ == font_ && glyphTableWidth_ == charWidth_) return;
    glyphTableFor_ = font_;
    glyphTableWidth_ = charWidth_;
    // The face as the painter draws it on this screen; a cell width that
    // does not match sends every run through the font system.
    rawFont_ = QRawFont::fromFont(QFont(font_, viewport()));
    glyphOf_.fill(0);
    glyphKnown_.reset();
}

quint32 FixedEditView::glyphOf(unsigned char byte) {
    // Looked up on a byte's first showing: asking the face about all 256 at
    // once costs more than a day's grid uses.
    if (!glyphKnown_.test(byte)) {
        glyphKnown_.set(byte);
        if (rawFont_.isValid()) {
            const QList<quint32> glyph =
                rawFont_.glyphIndexesForString(QString(QChar(char16_t(cp437ToUnicode(byte)))));
            // Accepts only a single glyph that is not index 0, the face's missing-glyph slot.
            if (glyph.size() == 1 && glyph[0] != 0) {
                // Only a glyph of the face itself, as wide as every other
                // cell, is drawn from the table.
                const QList<QPointF> advance = rawFont_.advancesForGlyphIndexes(glyph);
                // The advance must equal charWidth_ exactly, because paintEvent places table
                // glyphs at multiples of charWidth_ and does not measure them.
                if (advance.size() == 1 && advance[0].x() == charWidth_) glyphOf_[byte] = glyph[0];
            }
        }
    }
    // 0 here means the byte is drawn with drawText rather than from the table.
    return glyphOf_[byte];
}

// The vertical range counts the lines beyond one page: 50 lines with 20 rows gives 0..30. The
// horizontal range leaves one column past the longest line for the caret: a 100-character line in
// 80 columns gives 0..21.
void FixedEditView::updateScrollBars() {
    syncingScroll_ = true;
    QScrollBar* v = verticalScrollBar();
    const int rows = model_->visibleRows();
    v->setRange(0, std::max(0, model_->lineCount() - rows));
    v->setPageStep(rows);
    v->setSingleStep(1);
    v->setValue(model_->firstVisibleLine());
    QScrollBar* hbar = horizontalScrollBar();
    const int cols = std::max(1, int(viewport()->width() / charWidth_));
    hbar->setRange(0, std::max(0, model_->maxContentLength() + 1 - cols));
    hbar->setPageStep(cols);
    hbar->setSingleStep(1);
    // Clamped because a wider viewport or shorter lines can shrink the maximum below the current
    // column.
    firstColumn_ = std::min(firstColumn_, hbar->maximum());
    hbar->setValue(firstColumn_);
    syncingScroll_ = false;
}

// A Layout change takes priority over the others and repaints everything. While the model is
// frozen, the view keeps the scroll state in step but does not paint. A change that carries Frozen
// or Scroll on an unfrozen model repaints the whole viewport.
void FixedEditView::modelChanged(const FixedEditModel::Change& c) {
    const bool frozen = model_->frozen();
    if (c.kinds & FixedEditModel::Layout) {
        updateLayout();
        updateScrollBars();
        if (!frozen) viewport()->update();
        return;
    }
    if (c.kinds & FixedEditModel::Scroll) {
        syncingScroll_ = true;
        verticalScrollBar()->setValue(model_->firstVisibleLine());
        syncingScroll_ = false;
    }
    // The caret's column is scrolled into view only when nothing is selected.
    if ((c.kinds & FixedEditModel::Selection) && model_->SelLength() == 0) ensureCaretColumnVisible();
    if (frozen) return;
    if (c.kinds & (FixedEditModel::Scroll | FixedEditModel::Frozen)) {
        viewport()->update();
        return;
    }
    // Other line or selection changes repaint only the rows from c.firstLine to c.lastLine.
    if (c.kinds & (FixedEditModel::Lines | FixedEditModel::Selection)) updateLines(c.firstLine, c.lastLine);
}

void FixedEditView::updateLines(int firstLine, int lastLine) {
    const int first = model_->firstVisibleLine();
    const int rows = model_->visibleRows();
    const int from = std::max(firstLine, first) - first;
    const int to = std::min(lastLine, first + rows) - first;
    // Nothing is repainted when the lines are wholly above or below the view.
    if (to < from) return;
    const int top = int(std::floor(from * rowHeight_));
    const int bottom = int(std::ceil((to + 1) * rowHeight_));
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

// Scrolls just far enough to bring the caret's column into view: with 80 columns, firstColumn_ 0
// and the caret at column 95, the first column becomes 16, so the caret sits in the last visible
// column.
void FixedEditView::ensureCaretColumnVisible() {
    const int caret = model_->caret();
    const int col = caret - model_->lineStart(model_->lineOf(caret));
    const int cols = std::max(1, int(viewport()->width() / charWidth_));
    int first = firstColumn_;
    if (col < first) first = col;
    else if (col >= first + cols) first = col - cols + 1;
    if (first != firstColumn_) {
        firstColumn_ = first;
        syncingScroll_ = true;
        horizontalScrollBar()->setValue(firstColumn_);
        syncingScroll_ = false;
        if (!model_->frozen()) viewport()->update();
    }
}

// The pixel deltas are ignored: both bar values are read back into firstColumn_ and the model's
// first line. The call is skipped while the view itself is setting the bars.
void FixedEditView::scrollContentsBy(int, int) {
    if (syncingScroll_) return;
    firstColumn_ = horizontalScrollBar()->value();
    model_->setFirstVisibleLine(verticalScrollBar()->value());
    viewport()->update();
}

void FixedEditView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    updateLayout();
    updateScrollBars();
    viewport()->update();
}

void FixedEditView::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    p.setClipRegion(e->region());
    const int first = model_->firstVisibleLine();
    const int rows = model_->visibleRows();
    // The rows whose bands the region covers, matching updateLines' rounding
    // so a changed line repaints that line alone.
    std::vector<bool> wanted(std::size_t(rows) + 1, false);
    for (const QRect& area : e->region()) {
        p.fillRect(area, Qt::white);
        // The rounding matches updateLines. With 15 px rows, a rectangle with top 15 and bottom 29
        // wants row 1 only (ceil(16/15)-1 = 1, floor(29/15) = 1), and one with top 0 and bottom 44
        // wants rows 0..2.
        const int from = std::max(0, int(std::ceil((area.top() + 1) / rowHeight_)) - 1);
        const int to = std::min(rows, int(std::floor(area.bottom() / rowHeight_)));
        for (int r = from; r <= to; ++r) wanted[std::size_t(r)] = true;
    }
    const std::string& text = model_->text();
    const int selFrom = model_->SelStart();
    const int selTo = selFrom + model_->SelLength();
    // Two columns beyond the whole cells that fit, so a cell cut off at the right edge is still
    // drawn.
    const int cols = int(viewport()->width() / charWidth_) + 2;
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor highlightText = palette().color(QPalette::Active, QPalette::HighlightedText);
    QFontMetricsF fm(font_);
    // Centres the font's height in the row, then adds the ascent to reach the baseline.
    const double ascentPad = (rowHeight_ - fm.height()) / 2 + fm.ascent();
    QFont underlined = font_;
    underlined.setUnderline(true);
    QString run;
    run.reserve(cols);
    updateGlyphTable();
    QGlyphRun glyphRun;
    glyphRun.setRawFont(rawFont_);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(cols);
    positions.reserve(cols);

    for (int row = 0; row <= rows; ++row) {
        if (!wanted[std::size_t(row)]) continue;
        const int line = first + row;
        if (line >= model_->lineCount()) break;
        ++paintedRows_;
        const double y = row * rowHeight_;
        const int start = model_->lineStart(line);
        const int len = model_->lineContentLength(line);
        const int colFrom = firstColumn_;
        // A row draws from firstColumn_ up to the end of the line's content or the edge of the
        // view, whichever comes first.
        const int colTo = std::min(len, firstColumn_ + cols);
        int col = colFrom;
        while (col < colTo) {
            // One run of bytes of the same look.
            const int ofs = start + col;
            const bool sel = ofs >= selFrom && ofs < selTo;
            const Rgb color = model_->colorAt(ofs);
            const bool under = model_->underlineAt(ofs);
            int end = col + 1;
            while (end < colTo) {
                const int o = start + end;
                if ((o >= selFrom && o < selTo) != sel || model_->colorAt(o) != color ||
                    model_->underlineAt(o) != under)
                    break;
                ++end;
            }
            // An underlined run always goes through drawText, because a glyph run carries no
            // underline; a single byte without a table glyph sends the whole run there as well.
            bool fromTable = !under;
            for (int i = col; i < end && fromTable; ++i)
                fromTable = glyphOf(static_cast<unsigned char>(text[std::size_t(start + i)])) != 0;
            const double x = (col - firstColumn_) * charWidth_;
            if (sel) {
                p.fillRect(QRectF(x, y, (end - col) * charWidth_, rowHeight_), highlight);
                p.setPen(highlightText);
            } else {
                p.setPen(toQColor(color));
            }
            if (fromTable) {
                glyphs.clear();
                positions.clear();
                for (int i = col; i < end; ++i) {
                    glyphs.append(glyphOf_[static_cast<unsigned char>(text[std::size_t(start + i)])]);
                    // Each glyph is placed at its run offset times charWidth_, so it sits exactly
                    // in its cell.
                    positions.append(QPointF((i - col) * charWidth_, 0));
                }
                glyphRun.setGlyphIndexes(glyphs);
                glyphRun.setPositions(positions);
                p.drawGlyphRun(QPointF(x, y + ascentPad), glyphRun);
            } else {
                run.clear();
                for (int i = col; i < end; ++i)
                    run.append(
                        QChar(char16_t(cp437ToUnicode(static_cast<unsigned char>(text[std::size_t(start + i)])))));
                p.setFont(under ? underlined : font_);
                p.drawText(QPointF(x, y + ascentPad), run);
            }
            col = end;
        }
        // A selection that runs over the line end shows as one blank cell.
        if (selTo > start + len && selFrom <= start + len && selFrom != selTo && len >= firstColumn_) {
            p.fillRect(QRectF((len - firstColumn_) * charWidth_, y, charWidth_, rowHeight_), highlight);
        }
        // This applies when the selection starts at or before the line and ends within it. For a
        // line "AB" followed by three blanks, a selection of "AB" ends where the non-blank text
        // ends, so the bar runs on to the right edge.
        if (lineBars_ && selFrom <= start && selFrom != selTo && selTo <= start + len) {
            // The blanks after the selection up to the line's end are all the
            // line has left: the bar runs on across the box.
            int shown = len;
            while (shown > 0 && text[std::size_t(start + shown - 1)] == ' ') --shown;
            if (selTo >= start + shown) {
                // Held at 0 or more when the selection's end is scrolled off to the left.
                const double x = std::max(0, selTo - start - firstColumn_) * charWidth_;
                p.fillRect(QRectF(x, y, viewport()->width() - x, rowHeight_), highlight);
            }
        }
    }
    // The caret, when nothing is selected.
    if (hasFocus() && model_->SelLength() == 0) {
        const int caret = model_->caret();
        const int line = model_->lineOf(caret);
        const int row = line - first;
        if (row >= 0 && row < rows) {
            const int col = caret - model_->lineStart(line) - firstColumn_;
            if (col >= 0) p.fillRect(QRectF(col * charWidth_, row * rowHeight_, 2, rowHeight_), Qt::black);
        }
    }
}

// Clamps the row to existing lines and the column to the line's content, so a click past a line's
// end lands at that end. With 8 px cells, x 100 and firstColumn_ 3, the column is 15, and on a
// 10-byte line the offset is lineStart + 10.
int FixedEditView::offsetAt(const QPoint& pt) const {
    const int row = int(std::floor(pt.y() / rowHeight_));
    const int line = std::clamp(model_->firstVisibleLine() + row, 0, model_->lineCount() - 1);
    const int col = std::max(0, int(std::floor(pt.x() / charWidth_)) + firstColumn_);
    return model_->lineStart(line) + std::min(col, model_->lineContentLength(line));
}

// ShortcutOverride comes before the key press; accepting it keeps window shortcuts from taking the
// key. For an Alt key, the key-down runs here and keyDownDoneFor_ remembers it, so keyPressEvent
// does not run it twice. If the owner swallowed the key, the event is accepted; otherwise it is
// ignored, so the window's access key can fire.
bool FixedEditView::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* ke = static_cast<QKeyEvent*>(e);
        keyDownDoneFor_ = 0;
        if (ke->modifiers() & Qt::AltModifier) {
            // An Alt key is first the editor's key-down, then, when the owner
            // lets it go, the window's access key.
            handleKeyDown(ke);
            keyDownDoneFor_ = ke->key();
            if (lastKeySwallowed_) e->accept();
            else e->ignore();
        } else {
            // Every other key belongs to the editor's handlers first.
            e->accept();
        }
        return true;
    }
    return QAbstractScrollArea::event(e);
}

// An owner that sets the code to 0 swallows the key: ownKey then does nothing, and event() reads
// lastKeySwallowed_.
void FixedEditView::handleKeyDown(QKeyEvent* e) {
    int code = vbKeyCode(*e);
    const int shift = vbShiftState(e->modifiers());
    if (onKeyDown && code != 0) onKeyDown(code, shift);
    lastKeySwallowed_ = code == 0;
    if (code != 0) ownKey(code, shift);
}

void FixedEditView::keyPressEvent(QKeyEvent* e) {
    // The key-down runs here unless event() already ran it for this same key; the marker is then
    // cleared, so the next press starts afresh.
    if (keyDownDoneFor_ == 0 || keyDownDoneFor_ != e->key()) handleKeyDown(e);
    keyDownDoneFor_ = 0;
    int ascii = vbKeyAscii(*e);
    // onKeyPress is called only for a non-negative vbKeyAscii value; whatever it returns is never
    // inserted by the view.
    if (ascii >= 0 && onKeyPress) onKeyPress(ascii);
    // A character the owner did not take changes nothing.
    e->accept();
}

void FixedEditView::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    // Releases from auto-repeat are skipped, so onKeyUp runs only for the final release.
    if (e->isAutoRepeat()) return;
    const int code = vbKeyCode(*e);
    if (onKeyUp && code != 0) onKeyUp(code, vbShiftState(e->modifiers()));
}

// Uses desiredColumn_ when it is set, so passing through a short line does not lose the column:
// from column 20, moving down over a 5-byte line lands at 5, and the next move down to a long line
// lands at 20 again.
int FixedEditView::lineMove(int offset, int lines) const {
    const int line = model_->lineOf(offset);
    const int col = desiredColumn_ >= 0 ? desiredColumn_ : offset - model_->lineStart(line);
    const int target = std::clamp(line + lines, 0, model_->lineCount() - 1);
    return model_->lineStart(target) + std::min(col, model_->lineContentLength(target));
}

// Words are separated by blanks. At or past the content end, the caret goes to the next line's
// start, or to the end of the text on the last line. Otherwise it skips the rest of the word, then
// the blanks after it.
int FixedEditView::wordRight(int offset) const {
    const std::string& t = model_->text();
    const int line = model_->lineOf(offset);
    const int end = model_->lineStart(line) + model_->lineContentLength(line);
    if (offset >= end) return line + 1 < model_->lineCount() ? model_->lineStart(line + 1) : model_->length();
    int i = offset;
    while (i < end && t[std::size_t(i)] != ' ') ++i;
    while (i < end && t[std::size_t(i)] == ' ') ++i;
    return i;
}

// At a line's start, goes to the end of the previous line's content. Otherwise it skips the blanks
// before the caret, then the word before them, stopping at the line start.
int FixedEditView::wordLeft(int offset) const {
    const std::string& t = model_->text();
    const int line = model_->lineOf(offset);
    const int start = model_->lineStart(line);
    if (offset <= start) {
        if (line == 0) return 0;
        return model_->lineStart(line - 1) + model_->lineContentLength(line - 1);
    }
    int i = std::min(offset, start + model_->lineContentLength(line));
    while (i > start && t[std::size_t(i) - 1] == ' ') --i;
    while (i > start && t[std::size_t(i) - 1] != ' ') --i;
    return i;
}

// Each key computes a target offset, and moveCaret goes there, extending the selection while Shift
// is held; keys with Alt, and keys not listed, leave the caret alone.
void FixedEditView::ownKey(int code, int shift) {
    if (shift & vbAltMask) return;
    const bool extend = shift & vbShiftMask;
    const bool ctrl = shift & vbCtrlMask;
    FixedEditModel& m = *model_;
    const int caret = m.caret();
    const int line = m.lineOf(caret);
    const int lineStart = m.lineStart(line);
    const int lineEnd = lineStart + m.lineContentLength(line);
    int target = -1;
    bool vertical = false;
    switch (code) {
    case vbKeyLeft:
        if (ctrl) target = wordLeft(caret);
        else if (!extend && m.SelLength() > 0) target = m.SelStart();
        else if (caret == lineStart && line > 0) target = m.lineStart(line - 1) + m.lineContentLength(line - 1);
        else target = std::max(0, std::min(caret, lineEnd) - 1);
        break;
    case vbKeyRight:
        if (ctrl) target = wordRight(caret);
        else if (!extend && m.SelLength() > 0) target = m.SelStart() + m.SelLength();
        else if (caret >= lineEnd && line + 1 < m.lineCount()) target = m.lineStart(line + 1);
        else target = std::min(m.length(), caret + 1);
        break;
    case vbKeyUp:
    case vbKeyDown:
        if (ctrl) return;
        // verticalCaret_ is where the last vertical move left the caret; if the caret has moved
        // since, the remembered column is dropped and the current one is used.
        if (caret != verticalCaret_) desiredColumn_ = -1;
        if (desiredColumn_ < 0) desiredColumn_ = caret - lineStart;
        target = lineMove(caret, code == vbKeyUp ? -1 : 1);
        vertical = true;
        break;
    case vbKeyPageUp:
    case vbKeyPageDown: {
        const int rows = m.visibleRows();
        const int dir = code == vbKeyPageUp ? -1 : 1;
        if (caret != verticalCaret_) desiredColumn_ = -1;
        if (desiredColumn_ < 0) desiredColumn_ = caret - lineStart;
        // A page: the view moves by its rows and the caret keeps its screen row.
        m.setFirstVisibleLine(m.firstVisibleLine() + dir * rows);
        target = lineMove(caret, dir * rows);
        vertical = true;
        break;
    }
    case vbKeyHome: target = ctrl ? 0 : lineStart; break;
    case vbKeyEnd: target = ctrl ? m.length() : lineEnd; break;
    case vbKeyC:
    case vbKeyInsert:
        // Only Ctrl alone copies: vbCtrlMask must be the whole shift state, so Ctrl+Shift+C does
        // nothing.
        if (shift == vbCtrlMask) copySelection();
        return;
    default: return;
    }
    // Any move that is not vertical forgets the remembered column.
    if (!vertical) desiredColumn_ = -1;
    m.moveCaret(target, extend);
    verticalCaret_ = vertical ? m.caret() : -1;
    ensureCaretColumnVisible();
}

// Carriage returns are dropped and line feeds kept, so a CRLF line end becomes a single LF; every
// other byte is mapped from code page 437 to Unicode.
void FixedEditView::copySelection() const {
    const std::string sel = model_->SelText();
    if (sel.empty()) return;
    QString out;
    out.reserve(int(sel.size()));
    for (unsigned char b : sel) {
        if (b == '\r') continue;
        if (b == '\n') out.append(QLatin1Char('\n'));
        else out.append(QChar(char16_t(cp437ToUnicode(b))));
    }
    QGuiApplication::clipboard()->setText(out);
}

void FixedEditView::mousePressEvent(QMouseEvent* e) {
    const int shift = vbShiftState(e->modifiers());
    if (e->button() == Qt::LeftButton) {
        desiredColumn_ = -1;
        // Shift+click extends the selection from its current anchor instead of placing a bare
        // caret.
        model_->moveCaret(offsetAt(e->position().toPoint()), shift & vbShiftMask);
        ensureCaretColumnVisible();
        selecting_ = true;
    }
    // onMouseDown runs for every button, after a left press has already moved the caret.
    if (onMouseDown) onMouseDown(vbButton(e->button()), shift);
    e->accept();
}

void FixedEditView::mouseMoveEvent(QMouseEvent* e) {
    if (!selecting_ || !(e->buttons() & Qt::LeftButton)) return;
    QPoint pt = e->position().toPoint();
    // Dragging past the top or bottom edge scrolls one line at a time.
    if (pt.y() < 0) model_->setFirstVisibleLine(model_->firstVisibleLine() - 1);
    else if (pt.y() >= viewport()->height())
        model_->setFirstVisibleLine(model_->firstVisibleLine() + 1);
    // Clamped into the viewport, so offsetAt picks a line in the first or last visible row.
    pt.setY(std::clamp(pt.y(), 0, std::max(0, viewport()->height() - 1)));
    model_->moveCaret(offsetAt(pt), true);
    ensureCaretColumnVisible();
    e->accept();
}

void FixedEditView::mouseReleaseEvent(QMouseEvent* e) {
    const bool left = e->button() == Qt::LeftButton;
    if (left) selecting_ = false;
    if (onMouseUp) onMouseUp(vbButton(e->button()), vbShiftState(e->modifiers()));
    // onClick follows onMouseUp, and only for the left button.
    if (left && onClick) onClick();
    e->accept();
}

void FixedEditView::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second press of a double click places the caret like a click; no
    // word is selected.
    mousePressEvent(e);
    // Because mousePressEvent runs again, onMouseDown fires a second time before onDblClick.
    if (e->button() == Qt::LeftButton && onDblClick) onDblClick();
}

void FixedEditView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // Repaints the caret's line, so the caret appears on focus in and disappears on focus out.
    updateLines(model_->lineOf(model_->caret()), model_->lineOf(model_->caret()));
    if (onFocusIn) onFocusIn(e->reason());
}

void FixedEditView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    updateLines(model_->lineOf(model_->caret()), model_->lineOf(model_->caret()));
    if (onFocusOut) onFocusOut();
}

bool FixedEditView::focusNextPrevChild(bool) {
    // Tab is a key of the grid's own key map, never a focus move.
    return false;
}

// Input method text is ignored, so nothing reaches the text except through the owner's handlers.
void FixedEditView::inputMethodEvent(QInputMethodEvent* e) { e->ignore(); }
void FixedEditView::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }
// The base class moves the scroll bars, which reach the model through scrollContentsBy.
void FixedEditView::wheelEvent(QWheelEvent* e) { QAbstractScrollArea::wheelEvent(e); }

}  // namespace ltc
