// The hand-built twin of a program's main window for the start-up
// benchmarks: plain Qt widgets of the same kinds, count, faces, sizes, places
// and texts as the window written down in the description file, the editors
// holding the same file with the caret where the program puts it, shown
// until the benchmark ends it. It has no logic, no face table and no window
// kit: what a start-up costs when nothing is paid but the controls.
//
//     startup_twin <description file>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QWidget>

namespace {

QString unescaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar c = text[++i];
        out += c == 't' ? QChar('\t') : c == 'n' ? QChar('\n') : c == 'r' ? QChar('\r') : c;
    }
    return out;
}

// The file as the editor shows it: its bytes one character each, lines at
// CR LF.
QString fileText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromLatin1(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

QWidget* make(const QStringList& f, QWidget* parent) {
    const QString kind = f[0];
    const QString text = unescaped(f[12]);
    const QString extra = unescaped(f[14]);
    QWidget* w = nullptr;
    if (kind == "button") {
        w = new QPushButton(text, parent);
    } else if (kind == "label" || kind == "framedlabel") {
        auto* l = new QLabel(text, parent);
        if (kind == "framedlabel") l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setAlignment(Qt::Alignment(extra.toInt()));
        w = l;
    } else if (kind == "line") {
        auto* l = new QLineEdit(text, parent);
        l->setAlignment(Qt::Alignment(extra.toInt()));
        w = l;
    } else if (kind == "check") {
        auto* c = new QCheckBox(text, parent);
        c->setCheckState(Qt::CheckState(extra.toInt()));
        w = c;
    } else if (kind == "combo") {
        auto* c = new QComboBox(parent);
        c->addItems(extra.split(QChar(0x1f), Qt::SkipEmptyParts));
        w = c;
    } else if (kind == "spinner") {
        w = new QScrollBar(Qt::Vertical, parent);  // the up and down arrows
    } else if (kind == "scrollbar") {
        w = new QScrollBar(parent);
    } else if (kind == "image") {
        auto* l = new QLabel(parent);
        l->setScaledContents(true);
        if (!extra.isEmpty()) l->setPixmap(QPixmap(extra));
        w = l;
    } else if (kind == "multiline") {
        w = new QPlainTextEdit(text, parent);
    } else if (kind == "editor") {
        const QStringList e = extra.split('|');
        auto* p = new QPlainTextEdit(parent);
        p->setLineWrapMode(QPlainTextEdit::NoWrap);
        p->setPlainText(e.value(0).isEmpty() ? QString() : fileText(e.value(0)));
        // The caret at the program's offset (which counts CR LF as two).
        const int lineLength = p->document()->firstBlock().length() + 1;
        const int caret = e.value(1).toInt();
        QTextCursor c = p->textCursor();
        c.setPosition(lineLength > 1 ? caret - caret / lineLength : caret);
        p->setTextCursor(c);
        p->verticalScrollBar()->setValue(e.value(2).toInt());
        w = p;
    } else if (kind == "frame") {
        w = new QGroupBox(text, parent);
    } else {
        w = new QWidget(parent);
    }
    return w;
}

void style(QWidget* w, const QStringList& f) {
    w->setObjectName(f[1]);
    w->setGeometry(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt());
    QFont font(f[7]);
    font.setPointSizeF(f[8].toDouble());
    font.setBold(f[9] == "1");
    w->setFont(font);
    if (!f[11].isEmpty()) {
        QPalette pal = w->palette();
        pal.setColor(w->backgroundRole(), QColor(f[11]));
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    if (!f[13].isEmpty()) w->setToolTip(unescaped(f[13]));
    if (f[10] != "1") w->hide();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QFile description(QString::fromLocal8Bit(argv[1]));
    if (!description.open(QIODevice::ReadOnly | QIODevice::Text)) return 2;
    QWidget* window = nullptr;
    QHash<QString, QWidget*> byName;
    while (!description.atEnd()) {
        const QStringList f = QString::fromUtf8(description.readLine()).chopped(1).split('\t');
        if (f.size() < 15) continue;
        if (f[0] == "window") {
            window = new QWidget;
            style(window, f);
            window->setWindowTitle(unescaped(f[12]));
            byName.insert(f[1], window);
            continue;
        }
        if (!window) return 2;
        QWidget* w = make(f, byName.value(f[2], window));
        style(w, f);
        byName.insert(f[1], w);
    }
    if (!window) return 2;
    window->show();
    return app.exec();
}
