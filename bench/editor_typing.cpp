// Typing into the fixed-form editor against typing the same keys into a
// QPlainTextEdit holding the same text: 10,000 characters at scattered
// positions of a 130-line x 226-character menu grid, each key sent as a real
// key event and painted before the next. Then the same on a text ten times
// longer, to show that a key's cost does not grow with the text. Keys land
// either anywhere in the text (nearly every key scrolls the view, both
// controls repaint it whole) or anywhere on the rows shown (no scrolling: the
// line typed into is all that needs painting).
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/gui/FixedEditView.h"
#include "support/Aims.h"

namespace {

constexpr int kKeys = 10000;
constexpr int kWidth = 226;

std::string gridText(int lines) {
    std::string text;
    for (int n = 0; n < lines; ++n) {
        std::string line(kWidth - 2, ' ');
        for (int c = 0; c < kWidth - 2; ++c) line[std::size_t(c)] = c % 17 == 0 ? '|' : char('a' + (n + c) % 26);
        text += line + "\r\n";
    }
    return text;
}

struct Key {
    int line;
    int col;
    char ch;
};

// Lines firstLine .. firstLine + span - 1.
std::vector<Key> scatteredKeys(int firstLine, int span) {
    std::mt19937 rng(12345);
    std::vector<Key> keys;
    keys.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i)
        keys.push_back({firstLine + int(rng() % unsigned(span)), int(rng() % (kWidth - 2)), char('A' + rng() % 26)});
    return keys;
}

constexpr int kRows = 26;

void sendKey(QWidget* target, char ch) {
    const QString text(QChar::fromLatin1(ch));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (ch - 'A'), Qt::ShiftModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (ch - 'A'), Qt::ShiftModifier, text);
    QApplication::sendEvent(target, &release);
}

double typeIntoFixedEdit(int lines, int firstLine, const std::vector<Key>& keys, long long* paintedRows) {
    ltc::FixedEditView view;
    view.resize(1400, 700);
    view.model().setVisibleRows(kRows);
    view.setText(gridText(lines));
    // The grids' own typing: overtype the character right of the caret.
    view.onKeyPress = [&view](int& ascii) {
        if (ascii >= 32 && ascii <= 126) {
            view.setSelLength(1);
            view.setSelText(std::string(1, char(ascii)));
        }
        ascii = 0;
    };
    view.show();
    view.model().setFirstVisibleLine(firstLine);
    QApplication::processEvents();
    view.resetPaintedRows();
    QElapsedTimer timer;
    timer.start();
    for (const Key& k : keys) {
        view.setSelStart(k.line * kWidth + k.col);
        sendKey(&view, k.ch);
        QApplication::processEvents();
    }
    const double ns = double(timer.nsecsElapsed());
    *paintedRows = view.paintedRows();
    if (view.text().size() != std::size_t(lines * kWidth)) std::fprintf(stderr, "text length changed!\n");
    return ns / kKeys;
}

double typeIntoPlainTextEdit(int lines, int firstLine, const std::vector<Key>& keys) {
    QPlainTextEdit edit;
    edit.resize(1400, 700);
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setOverwriteMode(true);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(9);
    font.setBold(true);
    edit.setFont(font);
    std::string text = gridText(lines);
    std::string plain;
    for (char c : text)
        if (c != '\r') plain += c;
    edit.setPlainText(QString::fromLatin1(plain.data(), int(plain.size())));
    edit.show();
    edit.verticalScrollBar()->setValue(firstLine);
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (const Key& k : keys) {
        QTextCursor cursor(edit.document()->findBlockByNumber(k.line));
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, k.col);
        edit.setTextCursor(cursor);
        sendKey(&edit, k.ch);
        QApplication::processEvents();
    }
    return double(timer.nsecsElapsed()) / kKeys;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::printf("editor typing: %d keys at scattered positions, %d-character lines, painted per key\n", kKeys,
                kWidth);
    struct Run {
        const char* where;
        int lines;
        bool wholeText;
    };
    const Run runs[] = {
        {"rows shown", 130, false},
        {"rows shown", 1300, false},
        {"whole text", 130, true},
    };
    ltc::bench::Aims aims;
    for (const Run& r : runs) {
        // "rows shown": the 26 rows from line 40 on, where the view rests.
        const auto keys = r.wholeText ? scatteredKeys(0, r.lines) : scatteredKeys(40, kRows);
        long long painted = 0;
        const double ours = typeIntoFixedEdit(r.lines, 40, keys, &painted);
        const double plain = typeIntoPlainTextEdit(r.lines, 40, keys);
        std::printf("%-10s %5d lines: FixedEditView %8.1f us/key (%5.2f rows painted/key)  "
                    "QPlainTextEdit %8.1f us/key  ratio ours/plain %.2f\n",
                    r.where, r.lines, ours / 1000, double(painted) / kKeys, plain / 1000, ours / plain);
        // Typing on the rows shown is what the editor must do as cheaply as
        // Qt's own; a key that scrolls repaints the whole view in both.
        if (!r.wholeText) aims.add("rows shown, " + std::to_string(r.lines) + " lines", ours / plain, 1);
    }
    aims.print();
    return 0;
}
