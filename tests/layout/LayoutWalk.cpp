/*
 * Reads what a window draws from its live controls. For each visible captioned control, it
 * measures the caption in the control's own font against the room captionRoom gives it.
 * Word-wrapping labels and check boxes that fail on one line are measured again as wrapped lines.
 * Separately, for every parent in the window, it pairs the named visible direct children and
 * reports those whose rectangles intersect. Both parts skip widgets that belong to another
 * top-level window.
 */
#include "LayoutWalk.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>

#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::test {

namespace {

// A caption is measured as one line, with "&" read as the access-key mark, so "&Index" measures as
// "Index".
constexpr int kOneLine = Qt::TextShowMnemonic | Qt::TextSingleLine;

QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        QString text = l->text();
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        // visualAlignment maps left or right to the label's layout direction. Trailing blanks are
        // dropped only when the text starts at the left, so "Name:  " measures as "Name:".
        if (a & Qt::AlignLeft) {
            while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        }
        return text;
    }
    return {};
}

bool isCaptioned(const QWidget* w) {
    // Only these control types reach captionOf. A plain QAbstractButton or QLabel outside them is
    // never measured.
    return qobject_cast<const CommandButton*>(w) || qobject_cast<const CheckBox*>(w) || qobject_cast<const Label*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

}  // namespace

std::vector<DrawnCaption> drawnCaptions(QWidget* window) {
    std::vector<DrawnCaption> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Dropping widgets whose window() differs excludes the contents of dialogs parented under
        // this window.
        if (!isCaptioned(w) || w->window() != window || !w->isVisibleTo(window)) continue;
        const QString caption = captionOf(w);
        if (caption.isEmpty()) continue;
        const QFont table = tableFont(w);
        const QFont& font = w->font();
        DrawnCaption d{w, w->objectName(), w->property("ltcTableFace").toString(), caption, table.pointSizeF(),
                       table.bold(), font.pointSizeF(), font.stretch() != table.stretch() && font.stretch() != 0,
                       QFontMetricsF(font, w).size(kOneLine, caption).width(), captionRoom(w, font), false, false};
        d.fits = d.width <= d.room;
        auto* label = qobject_cast<QLabel*>(w);
        auto* box = qobject_cast<CheckBox*>(w);
        if (!d.fits && ((label && label->wordWrap()) || (box && box->wordWrap()))) {
            // A caption broken over lines: every line within the room and the
            // lines within the control's height (a check box's last line may
            // reach its edge with its descent).
            const QFontMetricsF m(font, w);
            const QRectF lines =
                m.boundingRect(QRectF(0, 0, d.room, 10000), int(Qt::TextShowMnemonic | Qt::TextWordWrap), caption);
            const double height = label ? lines.height() : lines.height() - m.descent();
            d.wrapped = true;
            // Labels are held to their contents rectangle, check boxes to their whole rectangle.
            d.fits = lines.width() <= d.room && height <= (label ? label->contentsRect() : w->rect()).height();
        }
        out.push_back(d);
    }
    return out;
}

std::vector<Overlap> overlaps(QWidget* window) {
    std::vector<Overlap> out;
    std::vector<QWidget*> parents{window};
    // The window and every widget of it act as parents, so siblings are compared at every depth.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window) parents.push_back(w);
    for (QWidget* parent : parents) {
        std::vector<QWidget*> shown;
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isVisibleTo(window) && !c->objectName().isEmpty()) shown.push_back(c);
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                // Geometries are in the parent's coordinates. Rectangles that only touch edge to
                // edge give an empty intersection and are not reported.
                const QRect common = shown[i]->geometry() & shown[j]->geometry();
                if (!common.isEmpty()) out.push_back({shown[i]->objectName(), shown[j]->objectName(), common});
            }
    }
    return out;
}

}  // namespace ltc::test
