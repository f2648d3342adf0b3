#pragma once
// The small controls every window is built from, with their events as
// std::function members in the VB style. Captions and texts are file bytes
// (code page 437); Text() / setText() take and give bytes.
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/Geometry.h"

namespace ltc {

// A text box. In overtype mode a key-down of any key but Left, Right and
// Backspace selects the one character at the caret, so the character typed
// replaces it. Key-down may swallow (KeyCode = 0) a key; key-press may
// swallow (KeyAscii = 0) or replace the character typed.
//
// The box has a one-pixel frame and the least air inside it, so its text
// has the room it has on the desktop. The faces that stand in for the
// windows' fonts run wider than the fonts the tables name: from its first
// show on, a box whose text fits draws it at the table's size, and one whose
// text does not at the largest size of the same face (in half-point steps
// down to about 70%, then the face's narrow cut) at which it fits, fitted
// again whenever the text or the box's width changes. A text still too wide
// shows its start while the box has no focus.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);
    std::string Text() const;
    void setText(std::string_view bytes);  // runs onChange, as on the desktop
    void setOvertype(bool on) { overtype_ = on; }
    bool overtype() const { return overtype_; }
    int SelStart() const;
    void setSelStart(int offset);
    int SelLength() const;
    void setSelLength(int length);

    std::function<void(int& KeyCode, int Shift)> onKeyDown;
    std::function<void(int& KeyAscii)> onKeyPress;
    std::function<void(int KeyCode, int Shift)> onKeyUp;
    std::function<void()> onChange;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(int Button, int Shift)> onMouseUp;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The width the line of text has inside the frame and air.
    int lineRoom() const;
    // Whether text, drawn in font, fits the line without scrolling.
    bool fitsLine(const QFont& font, const QString& text) const;
    void fitFont();

    bool overtype_ = false;
    bool fitted_ = false;  // shown once: its text is fitted from then on
    QFont tableFont_;      // the font it had before its first fit
};

// A multi-line text box. Paste (Ctrl+V, Shift+Insert, the middle button, the
// context menu, a drop) takes text only from a source that holds some: an
// empty clipboard or selection, or one no program owns, is ignored, where the
// plain text control of Qt 6.4 can crash.
//
// A box that does not break its lines (NoWrap) shows them whole where a size
// allows: from its first show on, its widest line (the blanks that end a
// line not counted) is fitted to the box's width as a text box fits its
// text, from the font the box had before it first showed, again whenever
// the text or the width changes.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Pastes the text of the clipboard (or the selection); false when it
    // holds none.
    bool pasteText(bool selection, const QPoint* at = nullptr);
    void fitLines();

    bool fitted_ = false;
    QFont tableFont_;
};

// An up-down spinner. A click on an arrow steps Value (by Increment, within
// Min..Max, wrapping when asked) and the handler runs when the mouse button
// is released on the spinner; setting Value from code runs no handler.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QWidget* parent = nullptr);
    int Value() const { return value_; }
    void setValue(int value);  // clamped, no handler
    void setRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void setIncrement(int step) { step_ = step; }
    void setWrap(bool wrap) { wrap_ = wrap; }

    std::function<void(int Button, int Shift)> onMouseUp;  // after the step
    std::function<void()> onChange;                      // every step by the user

    // What a click on the upper (true) or lower arrow does, without the mouse.
    void step(bool up);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    QSize sizeHint() const override;

private:
    int value_ = 1, min_ = 1, max_ = 999, step_ = 1;
    bool wrap_ = false;
    int pressed_ = 0;  // 1 upper arrow, -1 lower arrow
};

// Buttons, check boxes and labels made from a table row fit their caption to
// their room whenever the caption or their size changes (fitCaption in
// FormBuilder.h): a caption set while the program runs (the caret line's
// number, the resident's room and name) fits as the table's captions do.
//
// A check box holding 0 (clear), 1 (checked) or 2 (grey). A click by the
// user toggles between clear and checked (grey becomes clear); setting Value
// from code runs onClick, as on the desktop.
class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);
    int Value() const;
    void setValue(int value);
    // A caption broken over the lines of a box tall enough for them, as a
    // box of the desktop breaks one too long for its line.
    void setWordWrap(bool on);
    bool wordWrap() const { return wordWrap_; }

    std::function<void()> onClick;
    std::function<void(int Button, int Shift)> onMouseUp;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(int& KeyCode, int Shift)> onKeyDown;

protected:
    void nextCheckState() override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool settingFromCode_ = false;
    bool wordWrap_ = false;
};

// A command button; graphical when given a back colour (or a picture).
// onMouseUp sees every button (a right click included); onClick only the
// left click, Enter, Space or the access key.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr);
    void setCaption(std::string_view bytes);
    void setBackColor(Rgb color);
    void setForeColor(Rgb color);
    bool setPicture(const QString& path);  // false when it cannot be read

    std::function<void()> onClick;
    std::function<void(int Button, int Shift)> onMouseDown;
    std::function<void(int Button, int Shift)> onMouseUp;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;
    std::function<void(int& KeyCode, int Shift)> onKeyDown;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// A label, framed or not, with back and fore colour. Its access key
// ("&DAY") gives the focus to the next control of the window's table.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    void setCaption(std::string_view bytes);
    std::string Caption() const { return caption_; }
    void setFramed(bool framed);
    void setBackColor(Rgb color);
    void setForeColor(Rgb color);
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::string caption_;
};

// An image box that stretches its picture (JPEG, BMP or GIF) to its size.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);
    // False (and the box empty) when the file is missing or unreadable.
    bool loadPicture(const QString& path);
    void setPicture(const QImage& image);
    void clear();
    const QImage& picture() const { return image_; }
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage image_;
};

// A scroll bar with its value within Min..Max, stepped by SmallChange at the
// arrows and LargeChange in the track. onScroll runs while the thumb is
// dragged; onChange whenever the value has changed otherwise (a click, a key,
// the thumb let go, or the value set from code, as on the desktop).
class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    int Value() const { return value(); }
    void setValueFromCode(int v) { setValue(v); }
    void setMin(int v) { setMinimum(v); }
    void setMax(int v) { setMaximum(v); }
    void setSmallChange(int v) { setSingleStep(v); }
    void setLargeChange(int v) { setPageStep(v); }

    std::function<void()> onChange;
    std::function<void()> onScroll;

private:
    bool dragged_ = false;  // the value moved while the thumb was held
};

// A picture box holding a persistent image, drawn at its own pixel size from
// the box's corner. Its parent places it anywhere, at negative offsets too,
// and clips what lies outside the parent (a viewport).
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage image_;
};

}  // namespace ltc
