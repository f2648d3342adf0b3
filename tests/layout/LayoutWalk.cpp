#include "LayoutWalk.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::test {

namespace {

constexpr int kOneLine = Qt::TextShowMnemonic | Qt::TextSingleLine;

QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        QString text = l->text();
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        if (a & Qt::AlignLeft) {
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        }
        return text;
    }
    return {};
}

bool isCaptioned(const QWidget* w) {
    return qobject_cast<const CommandButton*>(w) || qobject_cast<const CheckBox*>(w) || qobject_cast<const Label*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

}  // namespace

double roomHeight(const QWidget* w) {
    if (auto* t = qobject_cast<const TextBox*>(w)) return t->contentsRect().marginsRemoved(t->textMargins()).height();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect().height() - 2 * l->margin();
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).height();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        if (qobject_cast<const QCheckBox*>(b))
            return b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).height();
        if (auto* p = qobject_cast<const QPushButton*>(b)) {
            if (p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
            return p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p).height();
        }
    }
    return w->contentsRect().height();
}

std::vector<DrawnCaption> drawnCaptions(QWidget* window) {
    std::vector<DrawnCaption> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isCaptioned(w) || w->window() != window || !w->isVisibleTo(window)) continue;
        const QString caption = captionOf(w);
        if (caption.isEmpty()) continue;
        const QFont table = tableFont(w);
        const QFont& font = w->font();
        DrawnCaption d{w, w->objectName(), w->property("ltcTableFace").toString(), caption, table.pointSizeF(),
                       table.bold(), font.pointSizeF(), font.stretch() != table.stretch() && font.stretch() != 0,
                       QFontMetricsF(font, w).size(kOneLine, caption).width(), captionRoom(w, font), roomHeight(w),
                       false, false};
        d.fits = d.width <= d.room;
        auto* label = qobject_cast<QLabel*>(w);
        auto* box = qobject_cast<CheckBox*>(w);
        if (!d.fits && ((label && label->wordWrap()) || (box && box->wordWrap()))) {
            // A caption broken over lines: every line within the room and the
            // lines within the room's height.
            const QFontMetricsF m(font, w);
            const QRectF lines =
                m.boundingRect(QRectF(0, 0, d.room, 10000), int(Qt::TextShowMnemonic | Qt::TextWordWrap), caption);
            d.wrapped = true;
            d.fits = lines.width() <= d.room && lines.height() <= d.roomHeight;
        }
        out.push_back(d);
    }
    return out;
}

std::vector<Overlap> overlaps(QWidget* window) {
    std::vector<Overlap> out;
    std::vector<QWidget*> parents{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window) parents.push_back(w);
    for (QWidget* parent : parents) {
        std::vector<QWidget*> shown;
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isVisibleTo(window) && !c->objectName().isEmpty()) shown.push_back(c);
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QRect common = shown[i]->geometry() & shown[j]->geometry();
                if (!common.isEmpty()) out.push_back({shown[i]->objectName(), shown[j]->objectName(), common});
            }
    }
    return out;
}

}  // namespace ltc::test
