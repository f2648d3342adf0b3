// Every window of the three programs on the demo station, in each screen
// mode, at the faces and sizes the suite draws: every visible caption, label
// and check box text fits its control, and no two visible controls cover one
// another but the pairs placed so on purpose, each listed with its reason.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "DemoWindows.h"
#include "LayoutWalk.h"
#include "TableFamilies.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/RecordLines.h"
#include "record/windows/form1.h"

namespace ltc::test {
namespace {

// Controls that stand on one another on purpose.
struct PlacedOver {
    const char* program;
    const char* window;
    const char* first;
    const char* second;
    const char* reason;
};
const PlacedOver kPlacedOver[] = {
    {"mealplot", "Form1", "Command13", "Command3", "\"&x\" stands on the red exit button; both end the program"},
    {"mealplot", "Form8", "Command8", "Command7", "\"&x\" stands on the red exit button; both end the program"},
    {"mealplot", "Form3", "Command11", "Command12", "\"&x\" stands on the red exit button; both close the window"},
    {"mealplot", "Form5", "Command2", "Command44", "\"&x\" stands on the red exit button; both close the window"},
    {"mealplot", "Form7", "Command2", "Command3", "\"&x\" stands on the red exit button; both close the window"},
    {"carebook", "form1", "Command11", "Command52", "\"&x\" stands on the red exit button; both end the program"},
    {"carebook", "form1", "RichTextBox1", "Command27", "the scratch pad buttons \"&1\", \"&2\", \"&3\" stand over the editor"},
    {"carebook", "form1", "RichTextBox1", "Command28", "the scratch pad buttons \"&1\", \"&2\", \"&3\" stand over the editor"},
    {"carebook", "form1", "RichTextBox1", "Command29", "the scratch pad buttons \"&1\", \"&2\", \"&3\" stand over the editor"},
    {"carebook", "form1 with the food categories", "RichTextBox1", "Text3",
     "the food categories are shown over the record while asked for"},
    {"sipcalc", "Form1", "Command6", "Command3", "\"&x\" stands on the red exit button; both end the program"},
    {"carebook", "ICD9", "Command6", "Command1", "\"&x\" stands on the red exit button; both close the list"},
    {"carebook", "Meds", "Command6", "Command1", "\"&x\" stands on the red exit button; both close the list"},
    // Neighbours whose designed places share a border's width (10 to 36
    // twips, a pixel or two), kept as the windows were designed.
    {"mealplot", "Form1", "Text3", "Text4", "the print range boxes share 12 twips"},
    {"mealplot", "Form1", "Text16", "Text20", "the re-spread boxes share 15 twips"},
    {"mealplot", "Form1", "Command8", "Text21", "\"&Index\" and the re-spread's last day share 27 twips"},
    {"mealplot", "Form1", "RichTextBox1", "Text5", "the special message's top lies 24 twips up the grid"},
    {"mealplot", "Form1", "RichTextBox1", "Command12", "the wider grids of screen modes 2 and 3 reach under \"Pre&View\" by 15 twips"},
    {"mealplot", "Form8", "Text5", "Text6", "the start day boxes share 15 twips"},
    {"mealplot", "Form8", "Command3", "Command4", "the set buttons share 15 twips"},
    {"mealplot", "Form8", "Command4", "Command5", "the set buttons share 15 twips"},
    {"mealplot", "Form8", "Check1", "Picture2", "the check box's foot lies 10 twips over the page's viewport"},
    {"mealplot", "Form8", "Picture2", "HScroll1",
     "the scroll bar stands 30 twips up the viewport, and in screen mode 3 keeps its place while the viewport grows"},
    {"carebook", "form1", "Label1", "Image1", "in screen mode 3 the caret line's label (79 cells, 2.3 wide) reaches 36 twips under the picture"},
};

bool placedOver(const DemoWindow& w, const Overlap& o) {
    for (const auto& p : kPlacedOver) {
        // A pair of a window holds for it shown again in another state
        // ("form1 with the food categories").
        const std::string window = p.window;
        if (w.program != p.program || (w.name != window && w.name.rfind(window + " ", 0) != 0)) continue;
        if ((o.first == p.first && o.second == p.second) || (o.first == p.second && o.second == p.first)) return true;
    }
    return false;
}

class EveryWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryWindow, CaptionsFitAndNoControlIsUnderAnother) {
    const std::string missing = missingTableFamilies();
    ASSERT_TRUE(missing.empty()) << missing;
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE("screen mode " + std::to_string(mode));
        forEachDemoWindow(GetParam(), mode, [&](const DemoWindow& w) {
            SCOPED_TRACE(w.program + " " + w.name);
            for (const DrawnCaption& c : drawnCaptions(w.window))
                EXPECT_TRUE(c.fits) << c.name.toStdString() << " \"" << c.caption.toStdString() << "\" in "
                                    << c.face.toStdString() << " " << c.drawnPoints << (c.narrow ? " narrow" : "")
                                    << ": " << c.width << " px in " << c.room << " px";
            for (const Overlap& o : overlaps(w.window))
                EXPECT_TRUE(placedOver(w, o)) << o.first.toStdString() << " and " << o.second.toStdString()
                                              << " share " << o.common.width() << " x " << o.common.height()
                                              << " px at " << o.common.x() << "," << o.common.y();
        });
    }
}

// The colours of a rectangle of a control's picture, inside its outline.
std::set<QRgb> coloursIn(const QImage& img, const QRect& r) {
    std::set<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) colours.insert(img.pixel(x, y));
    return colours;
}

TEST_P(EveryWindow, SpinnersDrawAnArrowOnEachHalf) {
    std::set<std::string> spinners;
    forEachDemoWindow(GetParam(), 2, [&](const DemoWindow& w) {
        SCOPED_TRACE(w.program + " " + w.name);
        for (Spinner* spin : w.window->findChildren<Spinner*>()) {
            if (spin->window() != w.window || !spin->isVisibleTo(w.window)) continue;
            spinners.insert(w.name + " " + spin->objectName().toStdString());
            SCOPED_TRACE(spin->objectName().toStdString());
            const QImage img = spin->grab().toImage();
            const int h = img.height() / 2;
            // Each half inside its one-pixel outline: the face and the arrow.
            const QRect halves[] = {QRect(1, 1, img.width() - 2, h - 2),
                                    QRect(1, h + 1, img.width() - 2, img.height() - h - 2)};
            for (const QRect& half : halves) {
                const std::set<QRgb> colours = coloursIn(img, half);
                EXPECT_GE(colours.size(), 2u) << "a half of one colour at y " << half.top();
                int dark = 0;
                for (int y = half.top(); y <= half.bottom(); ++y)
                    for (int x = half.left(); x <= half.right(); ++x) dark += qGray(img.pixel(x, y)) < 96;
                EXPECT_LT(dark, half.width() * half.height() / 2) << "a half mostly dark at y " << half.top();
            }
        }
    });
    // mealplot's day and set spinners and the preview's day spinner among them.
    if (std::string(GetParam()) == "mealplot")
        for (const char* spin : {"Form1 UpDown1", "Form1 UpDown2", "Form8 UpDown1"}) EXPECT_TRUE(spinners.count(spin)) << spin;
    else
        EXPECT_TRUE(spinners.empty());
}

// The room a text box gives its line: all but a pixel of frame and a pixel
// of air each side, and the caret's pixel after the text.
bool fitsBox(const TextBox* box, const QFont& font) {
    const QMargins m = box->textMargins();
    const double room = box->contentsRect().width() - m.left() - m.right() - 4;
    return std::round(QFontMetricsF(font, box).horizontalAdvance(box->displayText())) + 1 <= room;
}

TEST_P(EveryWindow, ABoxWhoseTextFitsDrawsItAtItsTableSize) {
    // The boxes of the demo whose texts fit at the table's size but were once
    // drawn smaller, fitted to as many digits as they may hold.
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>> kNamed = {
        {"mealplot", {{"Form8", "Text3"}, {"Form1", "Text19"}}}};
    int named = 0;
    forEachDemoWindow(GetParam(), 2, [&](const DemoWindow& w) {
        SCOPED_TRACE(w.program + " " + w.name);
        for (TextBox* box : w.window->findChildren<TextBox*>()) {
            if (box->window() != w.window || !box->isVisibleTo(w.window) || box->displayText().isEmpty()) continue;
            SCOPED_TRACE(box->objectName().toStdString() + " \"" + box->displayText().toStdString() + "\"");
            const QFont table = tableFont(box);
            const QFont& drawn = box->font();
            auto it = kNamed.find(w.program);
            if (it != kNamed.end())
                for (const auto& [window, name] : it->second)
                    if (window == w.name && box->objectName().toStdString() == name) {
                        ++named;
                        EXPECT_DOUBLE_EQ(drawn.pointSizeF(), 9.75);
                        EXPECT_EQ(drawn.stretch(), table.stretch());
                    }
            if (fitsBox(box, table)) {
                EXPECT_DOUBLE_EQ(drawn.pointSizeF(), table.pointSizeF()) << "a text that fits keeps the table's size";
                EXPECT_EQ(drawn.stretch(), table.stretch()) << "and the table's cut";
            } else {
                EXPECT_TRUE(drawn.pointSizeF() < table.pointSizeF() || drawn.stretch() != table.stretch())
                    << "a text too wide is drawn smaller";
            }
        }
    });
    EXPECT_EQ(named, std::string(GetParam()) == "mealplot" ? 2 : 0);
}

// The widest line of a fixed-form box, in characters, the blanks that end a
// line not counted.
int widestLine(const FixedEditView* view) {
    int widest = 0;
    for (const QString& line : bytesToQString(view->text()).split(QLatin1Char('\n'))) {
        QString shown = line;
        while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
        widest = std::max(widest, int(shown.size()));
    }
    return widest;
}

TEST(CarebookWindows, HeadingsAndPickListLinesShowInsideTheirBoxes) {
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE("screen mode " + std::to_string(mode));
        int seen = 0;
        forEachDemoWindow("carebook", mode, [&](const DemoWindow& w) {
            SCOPED_TRACE(w.name);
            if (w.name == "form1 with the food categories") {
                auto* cats = w.window->findChild<QPlainTextEdit*>("Text3");
                ASSERT_NE(cats, nullptr);
                ASSERT_TRUE(cats->isVisible());
                const QString text = cats->toPlainText();
                ASSERT_TRUE(text.startsWith("Maple Grove food categories: mark those the resident does not like"))
                    << text.left(80).toStdString();
                const double room = cats->viewport()->width() - 2 * cats->document()->documentMargin();
                const QFontMetricsF m(cats->font(), cats);
                for (QString line : text.split(QLatin1Char('\n'))) {
                    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
                    EXPECT_LE(m.horizontalAdvance(line), room) << "\"" << line.toStdString() << "\"";
                }
                // The box was sized for a list like the demo's twenty lines:
                // they fill it down, the last one whole above its lower edge,
                // and no bar across takes its room, as nothing is wider.
                EXPECT_FALSE(cats->horizontalScrollBar()->isVisible());
                const QTextBlock last = cats->document()->findBlockByNumber(19);
                ASSERT_TRUE(last.isValid());
                ASSERT_EQ(last.text().trimmed().toStdString(), "[ ] 18  Sweet desserts");
                const QRect lastLine = cats->cursorRect(QTextCursor(last));
                const int height = cats->viewport()->height();
                EXPECT_LE(lastLine.bottom(), height) << "the list's last line is cut at the box's edge";
                EXPECT_GT(lastLine.bottom(), height * 9 / 10)
                    << "the list fills " << lastLine.bottom() << " of " << height << " px";
                ++seen;
            }
            if (w.name == "ICD9" || w.name == "Meds") {
                for (const char* name : {"RichTextBox2", "RichTextBox3"}) {
                    SCOPED_TRACE(name);
                    auto* view = control<FixedEditView>(w.window, name);
                    ASSERT_NE(view, nullptr);
                    const int widest = widestLine(view);
                    EXPECT_GT(widest, 0) << "the demo fills the box";
                    EXPECT_LE(widest * view->charWidth(), view->viewport()->width())
                        << widest << " characters of " << view->charWidth() << " px in "
                        << view->viewport()->width() << " px";
                    // Inside the window too.
                    EXPECT_LE(view->mapTo(w.window, QPoint(view->width(), 0)).x(), w.window->width());
                }
                // The list's chosen entry is marked by a bar from the list's
                // left edge to its right.
                auto* list = control<FixedEditView>(w.window, "RichTextBox3");
                ASSERT_EQ(list->SelLength(), 40);
                const int row = list->model().lineOf(list->SelStart()) - list->firstVisibleLine();
                const QImage img = list->viewport()->grab().toImage();
                // The bar's top pixel row, above its letters.
                const int y = int(std::ceil(row * list->rowHeight()));
                const QRgb bar = list->palette().color(QPalette::Active, QPalette::Highlight).rgb();
                for (int x : {1, img.width() / 2, img.width() - 2})
                    EXPECT_EQ(img.pixel(x, y) & 0xFFFFFF, bar & 0xFFFFFF) << "no bar at x " << x << " of " << img.width();
                ++seen;
            }
        });
        EXPECT_EQ(seen, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryWindow, ::testing::ValuesIn(kDemoPrograms),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace ltc::test
