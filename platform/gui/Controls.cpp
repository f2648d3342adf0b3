#include "platform/gui/Controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

#include "platform/core/VbKeys.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/VbKeyEvents.h"

namespace ltc {

// ---------------------------------------------------------------- TextBox

namespace {

// The air the line edit itself keeps each side of its line of text.
constexpr int kLineAir = 2;
// A line edit's max length when none is set.
constexpr int kNoMaxLength = 32767;

// The size (and cut) a text box's font was given, one per distinct table
// font, room and content, shared by the boxes that have the same.
QHash<QString, FittedSize>& fittedSizes() {
    static QHash<QString, FittedSize> sizes;
    return sizes;
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    // The frame is drawn as one pixel in paintEvent: the style's own frame
    // would take the room the desktop's box gives its text.
    setFrame(false);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A box keeps its table's size while its text fits and is drawn
        // smaller only for a text that does not.
        if (fitted_) fitFont();
        if (onChange) onChange();
    });
}

int TextBox::lineRoom() const {
    const QMargins m = textMargins();
    return contentsRect().width() - m.left() - m.right() - 2 * kLineAir;
}

bool TextBox::fitsLine(const QFont& font, const QString& text) const {
    // The text and the caret's pixel after it. (The line edit's own test
    // also keeps room for the farthest any glyph of the face reaches past
    // its advance, which in these faces is several digits' worth.)
    return std::round(QFontMetricsF(font, this).horizontalAdvance(text)) + 1 <= lineRoom();
}

void TextBox::fitFont() {
    if (!fitted_) {
        // The font the box was given before it first showed is its table's
        // font; every later fit starts from it again, so a shorter text goes
        // back up to the table's size.
        tableFont_ = tableFont(this);
        fitted_ = true;
    }
    const QString shown = displayText();
    const double points = tableFont_.pointSizeF();
    FittedSize size{points, false, true};
    if (!shown.isEmpty() && points > 0 && !fitsLine(tableFont_, shown)) {
        const QString key =
            tableFont_.key() + QLatin1Char('|') + QString::number(lineRoom()) + QLatin1Char('|') + shown;
        auto found = fittedSizes().constFind(key);
        if (found == fittedSizes().constEnd()) {
            // The sizes a box's texts took are few (its table's font and room,
            // the texts its window sets); a user typing every text anew does
            // not make the table grow without end.
            if (fittedSizes().size() > 4096) fittedSizes().clear();
            // Measured as fitsLine measures: the text and the caret's pixel after it.
            auto width = [&](const QFont& f) {
                return std::round(QFontMetricsF(f, this).horizontalAdvance(shown)) + 1;
            };
            const double room = lineRoom();
            auto roomFor = [room](const QFont&) { return room; };
            found = fittedSizes().insert(key, fitToRoom(tableFont_, logicalDpiY(), width, roomFor));
        }
        size = *found;
    }
    const QFont drawn = size.points == points && !size.narrow ? tableFont_ : fontAtSize(tableFont_, size);
    if (font() != drawn) setFont(drawn);
}

void TextBox::showEvent(QShowEvent* e) {
    // By the first show the window has placed the box and its start-up has
    // filled it; from then on each new text, and each new width, fits again.
    if (!fitted_) fitFont();
    QLineEdit::showEvent(e);
}

void TextBox::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    if (fitted_) fitFont();
}

void TextBox::paintEvent(QPaintEvent* e) {
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    if (hasFocus()) {
        {
            QPainter p(this);
            p.fillRect(rect(), palette().brush(group, QPalette::Base));
        }
        QLineEdit::paintEvent(e);
    } else {
        // A box the user is not in shows the start of what it holds (the
        // line edit would show the end, where its caret is), placed as the
        // box's alignment says when it fits.
        QPainter p(this);
        p.fillRect(rect(), palette().brush(group, QPalette::Base));
        const QString shown = displayText();
        const QRect r = contentsRect().marginsRemoved(textMargins());
        const int lineHeight = fontMetrics().height();
        const QRect line(r.x() + kLineAir, r.y() + (r.height() - lineHeight + 1) / 2, r.width() - 2 * kLineAir,
                         lineHeight);
        Qt::Alignment across = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
        if (!fitsLine(font(), shown)) across = Qt::AlignLeft;
        p.setClipRect(r);
        p.setPen(palette().color(group, QPalette::Text));
        p.drawText(line, int(across) | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
    QPainter p(this);
    p.setPen(palette().color(group, QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

std::string TextBox::Text() const { return qstringToBytes(text()); }
void TextBox::setText(std::string_view bytes) { QLineEdit::setText(bytesToQString(bytes)); }

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
void TextBox::setSelStart(int offset) { setCursorPosition(offset); }
int TextBox::SelLength() const { return int(selectedText().size()); }
void TextBox::setSelLength(int length) { setSelection(SelStart(), length); }

void TextBox::keyPressEvent(QKeyEvent* e) {
    int code = vbKeyCode(*e);
    const int shift = vbShiftState(e->modifiers());
    if (onKeyDown && code != 0) onKeyDown(code, shift);
    if (code != 0 && overtype_ && code != vbKeyLeft && code != vbKeyRight && code != vbKeyBack &&
        SelStart() < int(text().size())) {
        // Overtype: the character at the caret is selected, so what is typed
        // replaces it.
        setSelection(SelStart(), 1);
    }
    const int typed = vbKeyAscii(*e);
    int ascii = typed;
    if (typed >= 0 && onKeyPress) onKeyPress(ascii);
    if (typed >= 0 && ascii != typed) {
        // The handler swallowed (0) or replaced the character.
        if (ascii >= 32) insert(bytesToQString(std::string(1, char(ascii))));
        return;
    }
    if (code == 0) {
        // Swallowed at key-down: the key does nothing of its own, but its
        // character still types, as on the desktop.
        if (typed >= 32) insert(bytesToQString(std::string(1, char(typed))));
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if (e->isAutoRepeat()) return;
    const int code = vbKeyCode(*e);
    if (onKeyUp && code != 0) onKeyUp(code, vbShiftState(e->modifiers()));
}

void TextBox::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (onGotFocus) onGotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (onLostFocus) onLostFocus();
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    if (onMouseUp) onMouseUp(vbButton(e->button()), vbShiftState(e->modifiers()));
}

bool TextBox::focusNextPrevChild(bool next) {
    // A handler that takes Tab (KeyCode = 0) keeps the focus here.
    return QLineEdit::focusNextPrevChild(next);
}

// ---------------------------------------------------------------- Spinner

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void Spinner::setRange(int min, int max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    update();
}

void Spinner::setValue(int value) {
    value_ = std::clamp(value, min_, max_);
    update();
}

void Spinner::step(bool up) {
    int v = value_ + (up ? step_ : -step_);
    if (v > max_) v = wrap_ ? min_ : max_;
    if (v < min_) v = wrap_ ? max_ : min_;
    const bool changed = v != value_;
    value_ = v;
    if (changed && onChange) onChange();
}

QSize Spinner::sizeHint() const { return QSize(16, 25); }

void Spinner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int h = height() / 2;
    for (int half = 0; half < 2; ++half) {
        const QRect r(0, half * h, width(), half ? height() - h : h);
        const bool down = pressed_ == (half ? -1 : 1);
        p.fillRect(r, palette().color(down ? QPalette::Dark : QPalette::Button));
        // The outline only: the arrow above left its brush set, which would
        // fill the lower half with the arrow's colour.
        p.setBrush(Qt::NoBrush);
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const double cx = r.center().x() + 0.5, cy = r.center().y() + 0.5;
        const double a = std::max(2.0, std::min(r.width(), r.height()) / 4.0);
        QPolygonF tri;
        if (half == 0) tri << QPointF(cx - a, cy + a / 2) << QPointF(cx + a, cy + a / 2) << QPointF(cx, cy - a / 2);
        else tri << QPointF(cx - a, cy - a / 2) << QPointF(cx + a, cy - a / 2) << QPointF(cx, cy + a / 2);
        p.setBrush(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::Mid));
        p.setPen(Qt::NoPen);
        p.drawPolygon(tri);
    }
}

void Spinner::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const bool up = e->position().y() < height() / 2.0;
    pressed_ = up ? 1 : -1;
    step(up);
    update();
}

void Spinner::mouseReleaseEvent(QMouseEvent* e) {
    pressed_ = 0;
    update();
    // The handler runs on the release, after the click has stepped the value.
    if (onMouseUp) onMouseUp(vbButton(e->button()), vbShiftState(e->modifiers()));
}

// ---------------------------------------------------------------- CheckBox

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    setTristate(true);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (onClick) onClick();
    });
}

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int value) {
    const Qt::CheckState s = value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
    if (s == checkState()) return;
    setCheckState(s);
    // Setting the value from code is a click, as on the desktop.
    if (onClick) onClick();
}

void CheckBox::nextCheckState() {
    // The user toggles between clear and checked; grey becomes clear.
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

void CheckBox::mouseReleaseEvent(QMouseEvent* e) {
    QCheckBox::mouseReleaseEvent(e);
    if (onMouseUp) onMouseUp(vbButton(e->button()), vbShiftState(e->modifiers()));
}

void CheckBox::focusInEvent(QFocusEvent* e) {
    QCheckBox::focusInEvent(e);
    if (onGotFocus) onGotFocus();
}

void CheckBox::focusOutEvent(QFocusEvent* e) {
    QCheckBox::focusOutEvent(e);
    if (onLostFocus) onLostFocus();
}

void CheckBox::setWordWrap(bool on) {
    if (wordWrap_ == on) return;
    wordWrap_ = on;
    update();
}

void CheckBox::paintEvent(QPaintEvent* e) {
    if (!wordWrap_) return QCheckBox::paintEvent(e);
    // The box as the style draws it without a caption, then the caption
    // broken over its lines in the room beside the box.
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_CheckBox, opt);
    opt.text = caption;
    const QRect room = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this).translated(1, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    p.drawItemText(room, flags, opt.palette, isEnabled(), caption, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics().boundingRect(room, flags, caption).adjusted(-1, 0, 1, 0) & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CheckBox::resizeEvent(QResizeEvent* e) {
    QCheckBox::resizeEvent(e);
    refitCaption(this);
}

void CheckBox::keyPressEvent(QKeyEvent* e) {
    int code = vbKeyCode(*e);
    if (onKeyDown && code != 0) onKeyDown(code, vbShiftState(e->modifiers()));
    if (code == 0) return;
    QCheckBox::keyPressEvent(e);
}

// ---------------------------------------------------------------- CommandButton

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick) onClick();
    });
}

void CommandButton::setCaption(std::string_view bytes) {
    setText(bytesToQString(bytes));
    refitCaption(this);
}

void CommandButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    refitCaption(this);
}

void CommandButton::setBackColor(Rgb color) {
    const QColor c = toQColor(color);
    QPalette pal = palette();
    pal.setColor(QPalette::Button, c);
    setPalette(pal);
    // A graphical button is painted in its colour whatever the style.
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; padding: 1px; }"
                                 "QPushButton:pressed { border: 2px inset #404040; }"
                                 "QPushButton:focus { border: 1px dotted black; }")
                      .arg(c.name()));
}

void CommandButton::setForeColor(Rgb color) {
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, toQColor(color));
    setPalette(pal);
}

bool CommandButton::setPicture(const QString& path) {
    QImageReader reader(path);
    const QImage img = reader.read();
    if (img.isNull()) return false;
    setIcon(QIcon(QPixmap::fromImage(img)));
    setIconSize(img.size().scaled(size() * 0.8, Qt::KeepAspectRatio));
    return true;
}

void CommandButton::mousePressEvent(QMouseEvent* e) {
    QPushButton::mousePressEvent(e);
    if (onMouseDown) onMouseDown(vbButton(e->button()), vbShiftState(e->modifiers()));
}

void CommandButton::mouseReleaseEvent(QMouseEvent* e) {
    QPushButton::mouseReleaseEvent(e);
    if (onMouseUp) onMouseUp(vbButton(e->button()), vbShiftState(e->modifiers()));
}

void CommandButton::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    if (onGotFocus) onGotFocus();
}

void CommandButton::focusOutEvent(QFocusEvent* e) {
    QPushButton::focusOutEvent(e);
    if (onLostFocus) onLostFocus();
}

void CommandButton::keyPressEvent(QKeyEvent* e) {
    int code = vbKeyCode(*e);
    if (onKeyDown && code != 0) onKeyDown(code, vbShiftState(e->modifiers()));
    if (code == 0) return;
    if (code == vbKeyReturn) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

// ---------------------------------------------------------------- Label

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::setCaption(std::string_view bytes) {
    caption_ = std::string(bytes);
    setText(bytesToQString(bytes));
    refitCaption(this);
}

void Label::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    refitCaption(this);
}

void Label::paintEvent(QPaintEvent* e) {
    if (wordWrap() || captionFits(this)) return QLabel::paintEvent(e);
    // A caption that no size fits shows its start, cut at the label's edge,
    // where a centred one would lose both ends.
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(Qt::AlignLeft | (alignment() & Qt::AlignVertical_Mask)) | Qt::TextSingleLine;
    if (buddy()) flags |= Qt::TextShowMnemonic;
    p.setClipRect(r);
    style()->drawItemText(&p, r, flags, palette(), isEnabled(), text(), foregroundRole());
}

void Label::setFramed(bool framed) {
    setFrameStyle(framed ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

void Label::setBackColor(Rgb color) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color));
    setPalette(pal);
}

void Label::setForeColor(Rgb color) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, toQColor(color));
    setPalette(pal);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
}

// ---------------------------------------------------------------- ImageBox

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

bool ImageBox::loadPicture(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    image_ = img;
    update();
    return !img.isNull();
}

void ImageBox::setPicture(const QImage& image) {
    image_ = image;
    update();
}

void ImageBox::clear() {
    image_ = QImage();
    update();
}

void ImageBox::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), image_);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && onClick) onClick();
}

// ---- MultiLineTextBox ----

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (fitted_) fitLines();
    });
}

void MultiLineTextBox::fitLines() {
    if (!fitted_) {
        tableFont_ = tableFont(this);
        fitted_ = true;
    }
    QFont drawn = tableFont_;
    if (lineWrapMode() == QPlainTextEdit::NoWrap && tableFont_.pointSizeF() > 0) {
        QStringList lines;
        for (QTextBlock b = document()->firstBlock(); b.isValid(); b = b.next()) {
            QString line = b.text();
            qsizetype end = line.size();
            while (end > 0 && line[end - 1].isSpace()) --end;
            if (end > 0) lines.push_back(line.left(end));
        }
        // The line's room: the viewport less the document's margin each side
        // and the caret's width after the text.
        const double room = viewport()->width() - 2 * document()->documentMargin() - cursorWidth();
        auto width = [&](const QFont& f) {
            const QFontMetricsF m(f, this);
            double widest = 0;
            for (const QString& line : lines) widest = std::max(widest, m.horizontalAdvance(line));
            return widest;
        };
        if (!lines.isEmpty() && width(tableFont_) > room) {
            auto roomFor = [room](const QFont&) { return room; };
            drawn = fontAtSize(tableFont_, fitToRoom(tableFont_, logicalDpiY(), width, roomFor));
        }
    }
    if (font() != drawn) setFont(drawn);
}

void MultiLineTextBox::showEvent(QShowEvent* e) {
    if (!fitted_) fitLines();
    QPlainTextEdit::showEvent(e);
}

void MultiLineTextBox::resizeEvent(QResizeEvent* e) {
    QPlainTextEdit::resizeEvent(e);
    if (fitted_) fitLines();
}

namespace {
QString textOf(const QMimeData* source) {
    return source && source->hasText() ? source->text() : QString();
}
}  // namespace

bool MultiLineTextBox::pasteText(bool selection, const QPoint* at) {
    if (isReadOnly()) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (selection && !clipboard->supportsSelection())) return false;
    const QString text = textOf(clipboard->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard));
    if (text.isEmpty()) return false;
    if (at) setTextCursor(cursorForPosition(*at));
    insertPlainText(text);
    return true;
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* e) {
    if (e == QKeySequence::Paste) {
        pasteText(false);
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void MultiLineTextBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(e);
}

void MultiLineTextBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) {
        const QPoint at = e->position().toPoint();
        pasteText(true, &at);
        e->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(e);
}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return !textOf(source).isEmpty();
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source) {
    const QString text = textOf(source);
    if (!text.isEmpty()) insertPlainText(text);
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    connect(this, &QScrollBar::valueChanged, this, [this] {
        if (isSliderDown()) {
            dragged_ = true;
            if (onScroll) onScroll();
        } else if (onChange) {
            onChange();
        }
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] {
        if (dragged_ && onChange) onChange();
        dragged_ = false;
    });
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
    if (image_.isNull()) return;
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), image_, e->rect());
}

}  // namespace ltc
