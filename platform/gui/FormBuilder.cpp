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
    return {};
}

}  // namespace

double captionRoom(const QWidget* w, const QFont& font) {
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

double fitCaption(QWidget* w) {
    const QFont tableFont = w->font();
    const double points = tableFont.pointSizeF();
    const QString caption = captionOf(w);
    if (caption.isEmpty() || points <= 0) return points;
    auto width = [&](const QFont& f) { return QFontMetricsF(f, w).size(kCaptionFlags, caption).width(); };
    // Only a label's indent follows its font; a button's or check box's room
    // is asked of the style once.
    const double fixedRoom = qobject_cast<QLabel*>(w) ? -1 : captionRoom(w, tableFont);
    auto roomFor = [&](const QFont& f) { return fixedRoom >= 0 ? fixedRoom : captionRoom(w, f); };
    // A caption that fits on one line stays on it: a label would otherwise
    // break it at a blank when it comes close to its frame.
    auto oneLine = [w] {
        if (auto* l = qobject_cast<QLabel*>(w)) l->setWordWrap(false);
    };
    if (roomFor(tableFont) < 0) return points;
    const FittedSize size = fitToRoom(tableFont, w->logicalDpiY(), width, roomFor);
    if (size.points != points || size.narrow) w->setFont(fontAtSize(tableFont, size));
    if (width(w->font()) <= roomFor(w->font())) oneLine();
    return size.points;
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
    case Kind::ComboBox: w = new QComboBox(parent); break;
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
    if (row.kind != Kind::Editor) w->setFont(fontFor(row.font ? row.font : "", row.size, row.bold));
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
