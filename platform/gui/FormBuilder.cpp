#include "platform/gui/FormBuilder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>

#include "platform/gui/Fonts.h"

namespace ltc {

void placeTwips(QWidget* widget, int x, int y, int width, int height) {
    widget->setGeometry(twipsRect(x, y, width, height));
}

void setBackColor(QWidget* widget, Color color) {
    if (!color.isSet()) return;
    const uint32_t vb = uint32_t(color.vb);
    if (auto* b = qobject_cast<CommandButton*>(widget)) return b->setBackColor(vb);
    if (auto* l = qobject_cast<Label*>(widget)) return l->setBackColor(vb);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, toQColor(vb));
    pal.setColor(QPalette::Base, toQColor(vb));
    pal.setColor(QPalette::Button, toQColor(vb));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void setForeColor(QWidget* widget, Color color) {
    if (!color.isSet()) return;
    const QColor c = toQColor(color);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    widget->setPalette(pal);
}

QWidget* createControl(QWidget* parent, const ControlSpec& spec) {
    const std::string_view caption = spec.caption ? spec.caption : "";
    QWidget* w = nullptr;
    switch (spec.kind) {
    case Kind::Label:
    case Kind::FramedLabel: {
        auto* l = new Label(parent);
        l->setCaption(caption);
        l->setFramed(spec.kind == Kind::FramedLabel);
        w = l;
        break;
    }
    case Kind::TextBox:
    case Kind::Overtype: {
        auto* t = new TextBox(parent);
        t->setOvertype(spec.kind == Kind::Overtype);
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
        w = c;
        break;
    }
    case Kind::Spinner: w = new Spinner(parent); break;
    case Kind::Image: w = new ImageBox(parent); break;
    case Kind::ComboBox: w = new QComboBox(parent); break;
    case Kind::ListBox: w = new QListWidget(parent); break;
    case Kind::Frame: w = new QGroupBox(bytesToQString(caption), parent); break;
    case Kind::Picture: w = new QWidget(parent); break;
    case Kind::Editor: {
        auto* e = new FixedEditView(parent);
        e->setFontFamily(fontFamilyFor(spec.font ? spec.font : ""));
        e->model().setSelFontSize(spec.size);
        e->model().setBold(spec.bold);
        w = e;
        break;
    }
    }
    w->setObjectName(QString::fromLatin1(spec.name));
    placeTwips(w, spec.x, spec.y, spec.width, spec.height);
    if (spec.kind != Kind::Editor) w->setFont(fontFor(spec.font ? spec.font : "", spec.size, spec.bold));
    setBackColor(w, spec.back);
    setForeColor(w, spec.fore);
    if (spec.tip && *spec.tip) w->setToolTip(bytesToQString(spec.tip));
    return w;
}

std::vector<QWidget*> buildControls(QWidget* parent, std::span<const ControlSpec> table) {
    std::vector<QWidget*> made;
    made.reserve(table.size());
    for (const ControlSpec& spec : table) made.push_back(createControl(parent, spec));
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
