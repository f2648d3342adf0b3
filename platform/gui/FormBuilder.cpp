#include "platform/gui/FormBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "platform/gui/CodePageText.h"
#include "platform/gui/Fonts.h"

namespace ltc {

void placeTwips(QWidget* widget, int x, int y, int width, int height) {
    widget->setGeometry(twipsRect(x, y, width, height));
}

void setBackColor(QWidget* widget, TableColor color) {
    if (!color) return;
    if (auto* b = qobject_cast<CommandButton*>(widget)) return b->setBackColor(*color);
    if (auto* l = qobject_cast<Label*>(widget)) return l->setBackColor(*color);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, toQColor(*color));
    pal.setColor(QPalette::Base, toQColor(*color));
    pal.setColor(QPalette::Button, toQColor(*color));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void setForeColor(QWidget* widget, TableColor color) {
    if (!color) return;
    const QColor c = toQColor(color);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    widget->setPalette(pal);
}

namespace {

// The window's style with the caption standing close to its box, as on the
// desktop, which leaves the narrow boxes of the tables room for their words.
// One style shared by every check box: a style sheet per box would cost each
// its own polish and its own font resolution (and so its own font loads).
class CloseCaptionStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_CheckBoxLabelSpacing) return 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    // The caption is drawn a pixel further from its box than its room
    // begins, as the boxes have always shown it.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_CheckBoxLabel) {
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
                QStyleOptionButton moved = *button;
                moved.rect.translate(1, 0);
                return QProxyStyle::drawControl(element, &moved, painter, widget);
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* closeCaptionStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new CloseCaptionStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

// A caption as it shows: one line, the access key's "&" not drawn.
constexpr int kCaptionFlags = Qt::TextShowMnemonic | Qt::TextSingleLine;

QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        // A list fits its widest entry, so its size does not change with the
        // one chosen (a station's printer names, the item lists' categories).
        const QFontMetricsF m(tableFont(w), w);
        QString widest;
        double most = -1;
        for (int i = 0; i < c->count(); ++i) {
            const QString t = c->itemText(i);
            if (const double wd = m.horizontalAdvance(t); wd > most) {
                most = wd;
                widest = t;
            }
        }
        return widest;
    }
    return {};
}

}  // namespace

double captionRoom(const QWidget* w, const QFont& font) {
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        // The field beside the arrow, a pixel of air each side.
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.fontMetrics = QFontMetrics(font, c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 2;
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        double room = l->contentsRect().width() - 2 * l->margin();
        const Qt::Alignment a = l->alignment();
        if (a & (Qt::AlignLeft | Qt::AlignRight)) {
            // A framed label's default indent is half an "x" of its font.
            const double indent = l->indent() >= 0 ? l->indent()
                                  : l->frameWidth() > 0 ? QFontMetricsF(font, l).horizontalAdvance(QLatin1Char('x')) / 2
                                                        : 0.0;
            room -= indent;
        }
        return room;
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.fontMetrics = QFontMetrics(font, b);
        opt.text = b->text();
        if (auto* c = qobject_cast<const QCheckBox*>(b)) {
            // The label's room beside the indicator.
            return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c).width();
        }
        if (auto* p = qobject_cast<const QPushButton*>(b)) {
            if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
            if (p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
            // The caption is centred inside the frame; a pixel of air each side.
            return p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p).width() - 2;
        }
    }
    return -1;
}

namespace {

// The font a control's table row gives it, kept so that every later caption
// is fitted from the table's size, not from the size the last one needed.
constexpr const char* kTableFontProperty = "ltcTableFont";
// The width the caption was last fitted to, so a move or a first show at the
// same size does not measure it again.
constexpr const char* kFittedRoomProperty = "ltcFittedRoom";
constexpr const char* kFittedCaptionProperty = "ltcFittedCaption";

// What a caption takes on its line: the blanks that end a caption standing
// at the left draw nothing there ("131 ", the caret line's number).
QString measuredCaption(const QWidget* w) {
    QString caption = captionOf(w);
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft) {
            qsizetype end = caption.size();
            while (end > 0 && caption[end - 1] == QLatin1Char(' ')) --end;
            caption.truncate(end);
        }
    }
    return caption;
}

}  // namespace

namespace {

// A check box tall enough for two lines breaks a caption too long for one,
// as the desktop's box does: at the largest size (half-point steps down to
// about 70%, then the narrow cut) at which the broken caption fits the room
// beside the box and the box's height, when that is larger than the size the
// caption fits at on one line.
void fitCheckBoxLines(CheckBox* c, const QFont& table, const QString& caption, FittedSize oneLine) {
    c->setWordWrap(false);
    const double room = captionRoom(c, table);
    const double points = table.pointSizeF();
    auto oneLineFits = [&] {
        return QFontMetricsF(c->font(), c).size(kCaptionFlags, caption).width() <= room;
    };
    if (oneLine.points == points && !oneLine.narrow && oneLineFits()) return;
    // The lines within the room and the box's height, the last line's
    // descent allowed to reach the box's edge.
    auto broken = [&](const QFont& f) {
        const QFontMetricsF m(f, c);
        const QRectF r = m.boundingRect(QRectF(0, 0, room, 1e4), Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
        return r.height() > m.height() && r.width() <= room && r.height() - m.descent() <= c->height();
    };
    // The sizes in the order they are tried: the face's own from the table's
    // size down, then its narrow cut from the table's size down.
    const int lastStep = int(std::lround(points * 0.3 / 0.5));
    auto order = [&](FittedSize f) { return (f.narrow ? lastStep + 1 : 0) + int(std::lround((points - f.points) * 2)); };
    const int oneLineOrder = oneLineFits() ? order(oneLine) : 2 * (lastStep + 1);
    for (int i = 0; i < oneLineOrder && i < 2 * (lastStep + 1); ++i) {
        const bool narrow = i > lastStep;
        const FittedSize at{points - 0.5 * (narrow ? i - lastStep - 1 : i), narrow};
        const QFont f = fontAtSize(table, at);
        if (!broken(f)) continue;
        c->setFont(f);
        c->setWordWrap(true);
        return;
    }
}

}  // namespace

QFont tableFont(const QWidget* w) {
    const QVariant kept = w->property(kTableFontProperty);
    return kept.isValid() ? kept.value<QFont>() : w->font();
}

void setTableFont(QWidget* w, const QFont& font) {
    w->setProperty(kTableFontProperty, font);
    w->setFont(font);
}

bool captionFits(const QWidget* w) {
    const QString caption = measuredCaption(w);
    if (caption.isEmpty()) return true;
    const double room = captionRoom(w, w->font());
    if (room < 0) return true;
    return QFontMetricsF(w->font(), w).size(kCaptionFlags, caption).width() <= room;
}

double fitCaption(QWidget* w) {
    const QFont table = tableFont(w);
    const double points = table.pointSizeF();
    const QString caption = measuredCaption(w);
    if (caption.isEmpty() || points <= 0) {
        if (w->font() != table) w->setFont(table);
        return points;
    }
    auto width = [&](const QFont& f) { return QFontMetricsF(f, w).size(kCaptionFlags, caption).width(); };
    // Only a label's indent follows its font; a button's or check box's room
    // is asked of the style once.
    const double fixedRoom = qobject_cast<QLabel*>(w) ? -1 : captionRoom(w, table);
    auto roomFor = [&](const QFont& f) { return fixedRoom >= 0 ? fixedRoom : captionRoom(w, f); };
    if (roomFor(table) < 0) return points;
    w->setProperty(kFittedRoomProperty, w->width());
    w->setProperty(kFittedCaptionProperty, caption);
    const FittedSize size = fitToRoom(table, w->logicalDpiY(), width, roomFor);
    const QFont drawn = size.points != points || size.narrow ? fontAtSize(table, size) : table;
    if (w->font() != drawn) w->setFont(drawn);
    if (auto* c = qobject_cast<CheckBox*>(w)) fitCheckBoxLines(c, table, caption, size);
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // A caption that fits on one line stays on it: a label would otherwise
        // break it at a blank when it comes close to its frame. One that no
        // size fits breaks where the label has the height for a second line,
        // and is cut at the label's edge where it has not.
        const bool fits = width(drawn) <= roomFor(drawn);
        const bool twoLines = l->contentsRect().height() >= 2 * QFontMetricsF(drawn, l).lineSpacing();
        if (fits || !twoLines) l->setWordWrap(false);
    }
    return size.points;
}

void refitCaption(QWidget* w) {
    if (!w->property(kTableFontProperty).isValid()) return;
    if (w->property(kFittedRoomProperty).toInt() == w->width() &&
        w->property(kFittedCaptionProperty).toString() == measuredCaption(w))
        return;
    fitCaption(w);
}

QWidget* createControl(QWidget* parent, const ControlSpec& row) {
    const std::string_view caption = row.caption ? row.caption : "";
    QWidget* w = nullptr;
    switch (row.kind) {
    case Kind::Label:
    case Kind::FramedLabel:
    case Kind::CentredLabel: {
        auto* l = new Label(parent);
        l->setCaption(caption);
        l->setFramed(row.kind != Kind::Label);
        if (row.kind == Kind::CentredLabel) l->setAlignment(Qt::AlignCenter);
        w = l;
        break;
    }
    case Kind::TextBox:
    case Kind::Overtype: {
        auto* t = new TextBox(parent);
        t->setOvertype(row.kind == Kind::Overtype);
        t->setText(caption);
        w = t;
        break;
    }
    case Kind::Button:
    case Kind::GraphicalButton: {
        auto* b = new CommandButton(parent);
        b->setCaption(caption);
        w = b;
        break;
    }
    case Kind::CheckBox: {
        auto* c = new CheckBox(parent);
        c->setText(bytesToQString(caption));
        c->setStyle(closeCaptionStyle());
        w = c;
        break;
    }
    case Kind::Spinner: w = new Spinner(parent); break;
    case Kind::Image: w = new ImageBox(parent); break;
    case Kind::ComboBox: {
        auto* c = new QComboBox(parent);
        // The entries come later (the printers, the categories): each change
        // of them fits the list's font again.
        auto refit = [c] { refitCaption(c); };
        QObject::connect(c->model(), &QAbstractItemModel::rowsInserted, c, refit);
        QObject::connect(c->model(), &QAbstractItemModel::rowsRemoved, c, refit);
        QObject::connect(c->model(), &QAbstractItemModel::modelReset, c, refit);
        QObject::connect(c->model(), &QAbstractItemModel::dataChanged, c, refit);
        w = c;
        break;
    }
    case Kind::ListBox: w = new QListWidget(parent); break;
    case Kind::Frame: w = new QGroupBox(bytesToQString(caption), parent); break;
    case Kind::Picture: w = new QWidget(parent); break;
    case Kind::HScrollBar: w = new ScrollBar(Qt::Horizontal, parent); break;
    case Kind::VScrollBar: w = new ScrollBar(Qt::Vertical, parent); break;
    case Kind::PictureBox: w = new PictureBox(parent); break;
    case Kind::Editor: {
        w = new FixedEditView(parent, fontFamilyFor(row.font ? row.font : ""), row.size, row.bold);
        break;
    }
    }
    w->setObjectName(QString::fromLatin1(row.name));
    placeTwips(w, row.x, row.y, row.width, row.height);
    if (row.kind != Kind::Editor) setTableFont(w, fontFor(row.font ? row.font : "", row.size, row.bold));
    // The face the row names, for what reports on the windows' texts.
    w->setProperty("ltcTableFace", QString::fromLatin1(row.font ? row.font : ""));
    setBackColor(w, row.back);
    // A check box's colour shows in its box alone.
    if (row.kind == Kind::CheckBox) w->setAutoFillBackground(false);
    setForeColor(w, row.fore);
    if (row.tip && *row.tip) w->setToolTip(bytesToQString(row.tip));
    if (row.kind != Kind::Editor) fitCaption(w);
    return w;
}

std::vector<QWidget*> buildControls(QWidget* parent, std::span<const ControlSpec> table) {
    std::vector<QWidget*> made;
    made.reserve(table.size());
    for (const ControlSpec& row : table) made.push_back(createControl(parent, row));
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < made.size(); ++i) {
        // The table's order is the window's tab order.
        if (made[i]->focusPolicy() & Qt::TabFocus) {
            if (previous) QWidget::setTabOrder(previous, made[i]);
            previous = made[i];
        }
        // A label's access key goes to the next control that takes the focus.
        if (auto* label = qobject_cast<Label*>(made[i])) {
            for (std::size_t j = i + 1; j < made.size(); ++j) {
                if (made[j]->focusPolicy() != Qt::NoFocus && !qobject_cast<Label*>(made[j])) {
                    label->setBuddy(made[j]);
                    break;
                }
            }
        }
    }
    return made;
}

}  // namespace ltc
