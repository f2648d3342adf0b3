#pragma once
// The fixed-form editor view: paints a FixedEditModel in DejaVu Sans Mono
// through code page 437, with a row height that shows exactly the model's
// visible rows, and hands every key to its owner in this order:
//   key-down (KeyCode, Shift; the owner may set KeyCode to 0 to swallow the
//   key, or to another code, e.g. Backspace handed on as vbKeyLeft), then the
//   view's own action for the resulting code, then key-press with the typed
//   character (KeyAscii; it follows even when key-down swallowed the key, as
//   on the desktop, so Enter and Tab still arrive as 13 and 9), then key-up.
// The view itself only moves the caret and the selection: Left, Right, Up,
// Down, Home, End, Page Up, Page Down, Ctrl+Left / Ctrl+Right by words,
// Ctrl+Home / Ctrl+End, all with Shift to select; a click places the caret on
// the clicked character and a drag selects; Ctrl+C copies. A typed character
// that the owner does not swallow changes nothing: the owner types through
// the model's setSelText. No paste, cut, undo, drag and drop, middle-click
// paste, input method or context menu.
#include <QAbstractScrollArea>
#include <QFont>
#include <QRawFont>
#include <array>
#include <bitset>
#include <functional>

#include "platform/core/FixedEditModel.h"

namespace ltc {

class FixedEditView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The view works on the model it is given (which must outlive it), or on
    // one of its own. It takes the model's onChange hook for its repainting.
    explicit FixedEditView(QWidget* parent = nullptr, FixedEditModel* model = nullptr);
    // A view on a model of its own in the given face, size and bold from the
    // start, so the grid's font is loaded once rather than once per setting.
    FixedEditView(QWidget* parent, const QString& family, double points, bool bold);
    ~FixedEditView() override;

    FixedEditModel& model() { return *model_; }
    const FixedEditModel& model() const { return *model_; }

    // Shortcuts to the model's text, caret and selection, for handlers that
    // hold the view.
    const std::string& text() const { return model_->text(); }
    void setText(std::string text) { model_->setText(std::move(text)); }
    int SelStart() const { return model_->SelStart(); }
    void setSelStart(int offset) { model_->setSelStart(offset); }
    int SelLength() const { return model_->SelLength(); }
    void setSelLength(int length) { model_->setSelLength(length); }
    std::string SelText() const { return model_->SelText(); }
    void setSelText(std::string_view bytes) { model_->setSelText(bytes); }
    int firstVisibleLine() const { return model_->firstVisibleLine(); }

    // Owner hooks, in the VB style.
    std::function<void(int& KeyCode, int Shift)> onKeyDown;
    std::function<void(int& KeyAscii)> onKeyPress;
    std::function<void(int KeyCode, int Shift)> onKeyUp;
    std::function<void(int Button, int Shift)> onMouseDown;  // after the caret moved
    std::function<void(int Button, int Shift)> onMouseUp;
    std::function<void()> onClick;     // a left click released
    std::function<void()> onDblClick;  // after the click's own handling
    // With the reason, so an owner can tell a focus move inside its window
    // from the window coming back to the front (Qt::ActiveWindowFocusReason).
    std::function<void(Qt::FocusReason reason)> onFocusIn;
    std::function<void()> onFocusOut;

    // The face shown (default DejaVu Sans Mono); bold and size come from the
    // model.
    void setFontFamily(const QString& family);
    // A box whose lines are meant to show whole (a pick list's block and
    // list): its widest line, the blanks that end a line not counted, is
    // drawn at the largest size from the model's down (as fitToRoom steps)
    // at which it fits the box's width, again whenever the text or the size
    // changes. The model's font size stays what its owner set.
    void setFitLines(bool on);
    bool fitLines() const { return fitLines_; }
    // A list's look: a selection that holds all a line shows (from its start
    // to its last character that is not a blank) is drawn as a bar across
    // the box, as a list marks its entry; the selection itself stays as set.
    void setLineBars(bool on);
    // The size and cut the text is drawn in.
    const QFont& drawnFont() const { return font_; }
    const QString& fontFamily() const { return family_; }
    // Row height and character width in pixels, as now laid out.
    double rowHeight() const;
    double charWidth() const;
    int firstVisibleColumn() const { return firstColumn_; }
    // The offset under a point of the viewport (what a click would pick).
    int offsetAt(const QPoint& viewportPoint) const;

    // For the benchmark and tests: viewport rows repainted since the last reset.
    long long paintedRows() const { return paintedRows_; }
    void resetPaintedRows() { paintedRows_ = 0; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void init();
    void modelChanged(const FixedEditModel::Change& change);
    void updateLayout();
    void updateScrollBars();
    void updateGlyphTable();
    quint32 glyphOf(unsigned char byte);
    void updateLines(int firstLine, int lastLine);
    void ensureCaretColumnVisible();
    void ownKey(int keyCode, int shift);
    void copySelection() const;
    int wordLeft(int offset) const;
    int wordRight(int offset) const;
    int lineMove(int offset, int lines) const;
    void handleKeyDown(QKeyEvent* e);

    FixedEditModel* model_;
    FixedEditModel* ownModel_ = nullptr;
    QString family_;
    QFont font_;
    // The grid's face as glyphs: each code page byte's glyph (0 where the
    // face has none and the font system must find one elsewhere), so a run
    // of a line is drawn without shaping it again.
    QRawFont rawFont_;
    std::array<quint32, 256> glyphOf_{};
    std::bitset<256> glyphKnown_;
    QFont glyphTableFor_;
    double glyphTableWidth_ = 0;
    double rowHeight_ = 16;
    double charWidth_ = 8;
    int firstColumn_ = 0;
    int desiredColumn_ = -1;  // kept through Up, Down, Page Up, Page Down
    int verticalCaret_ = -1;  // where the last of those left the caret
    bool selecting_ = false;
    bool syncingScroll_ = false;
    int keyDownDoneFor_ = 0;  // key-down already ran for this Alt key's shortcut check
    bool lastKeySwallowed_ = false;
    long long paintedRows_ = 0;
    bool fitLines_ = false;
    bool lineBars_ = false;
};

}  // namespace ltc
