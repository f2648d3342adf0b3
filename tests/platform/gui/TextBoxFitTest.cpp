// Text boxes in the stand-in faces, which run wider than the windows' own:
// a box's text that fits draws at the table's size, one that does not at the
// largest size that holds it, and a text that still does not fit shows its
// start while the user is elsewhere.
#include <QFontMetricsF>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/gui/Controls.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/Geometry.h"

namespace ltc {
namespace {

// The room a box gives its line: all but a pixel of frame and a pixel of air
// each side, as on the desktop.
double roomOf(const QWidget* box) { return box->width() - 4; }

bool fits(const QFont& font, const QWidget* box, const QString& text) {
    return std::round(QFontMetricsF(font, box).horizontalAdvance(text)) + 1 <= roomOf(box);
}

TEST(TextBoxFit, ATextThatFitsKeepsTheTableSizeAndOneTooWideTheLargestThatHoldsIt) {
    struct Case {
        ControlSpec row;
        int maxLength;  // 0: none; a box fits its text whatever it may hold
        const char* text;
        bool shrinks;
    };
    const Case kCases[] = {
        {{"Text15", Kind::Overtype, "", 5100, 744, 300, 312, "CB8", 9.75}, 3, "128", true},
        {{"Text19", Kind::Overtype, "", 9600, 744, 1455, 312, "CB8", 9.75}, 0, "Jane Doe RD LD 4455667", true},
        // Short texts in boxes that may hold many more digits.
        {{"Text19", Kind::Overtype, "", 9600, 744, 1455, 312, "CB8", 9.75}, 20, "RD LD #4471", false},
        {{"Text3", Kind::TextBox, "", 840, 450, 3855, 330, "CB8", 9.75}, 60, "Maple Grove Fall/Winter Cycle", false},
        {{"Text14", Kind::Overtype, "", 7440, 408, 744, 312, "Thin", 9.75, true}, 8, "01-03-27", false},
        {{"Text9", Kind::TextBox, "", 2460, 744, 1695, 315, "CB8", 9.75}, 3, "1", false},
        {{"Text6", Kind::Overtype, "", 1380, 0, 375, 330, "Times New Roman", 9.75}, 1, "2", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.row.name) + " \"" + c.text + "\"");
        QWidget form;
        auto* box = qobject_cast<TextBox*>(createControl(&form, c.row));
        ASSERT_NE(box, nullptr);
        // As a window does: the table, then its max lengths, then start-up
        // fills the boxes, then the window shows.
        if (c.maxLength > 0) box->setMaxLength(c.maxLength);
        box->setText(c.text);
        form.show();

        const QFont table = fontFor(c.row.font, c.row.size, c.row.bold);
        const QFont& shown = box->font();
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(box->geometry(), twipsRect(c.row.x, c.row.y, c.row.width, c.row.height));
        EXPECT_EQ(shown.family(), table.family());
        EXPECT_EQ(shown.bold(), table.bold());
        EXPECT_EQ(box->Text(), c.text) << "fitting leaves the content alone";
        if (!c.shrinks) {
            EXPECT_DOUBLE_EQ(shown.pointSizeF(), c.row.size);
            EXPECT_EQ(shown.stretch(), table.stretch());
            EXPECT_TRUE(fits(shown, box, text));
            continue;
        }
        EXPECT_FALSE(fits(table, box, text)) << "too wide in the table's font";
        const double p = shown.pointSizeF();
        EXPECT_GE(p, 0.7 * c.row.size - 0.25) << "about 70% at the least";
        EXPECT_DOUBLE_EQ(std::fmod((c.row.size - p) * 2, 1.0), 0.0) << "half-point steps";
        EXPECT_TRUE(fits(shown, box, text)) << "fits in the font it is drawn in";
        // The largest such size: half a point more in the same cut is too
        // wide (the narrow cut starts again from the table's size).
        if (p < c.row.size) {
            QFont larger = shown;
            larger.setPointSizeF(p + 0.5);
            EXPECT_FALSE(fits(larger, box, text)) << "a larger size would have fitted";
        }
        if (shown.stretch() != table.stretch()) {
            QFont regular = table;
            regular.setPointSizeF(c.row.size - 0.5 * double(std::lround(c.row.size * 0.6)));
            EXPECT_FALSE(fits(regular, box, text)) << "the narrow cut only when the face's own sizes fail";
        }
    }
}

TEST(TextBoxFit, EachNewTextFitsAgain) {
    QWidget form;
    auto* box = qobject_cast<TextBox*>(
        createControl(&form, {"Text19", Kind::Overtype, "", 9600, 744, 1455, 312, "CB8", 9.75}));
    ASSERT_NE(box, nullptr);
    box->setMaxLength(40);
    box->setText("RD LD #4471");
    form.show();
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 9.75);
    // Set by the program or typed, a text too wide for the table's size
    // draws smaller, and a shorter one goes back up.
    box->setText("Jane Doe RD LD 4455667");
    EXPECT_TRUE(box->font().pointSizeF() < 9.75 || box->font().stretch() != fontFor("CB8", 9.75).stretch());
    EXPECT_TRUE(fits(box->font(), box, box->displayText()));
    box->setFocus();
    box->setSelStart(0);
    box->setText("");
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 9.75) << "an empty box is at the table's size";
    box->insert("RD");
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), 9.75);
    EXPECT_EQ(box->font().stretch(), fontFor("CB8", 9.75).stretch());
}

// Dark pixels in the left third of the box as drawn.
int inkAtTheStart(QWidget* box) {
    const QImage img = box->grab().toImage();
    int dark = 0;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() / 3; ++x)
            if (qGray(img.pixel(x, y)) < 96) ++dark;
    return dark;
}

TEST(TextBoxFit, ATextTooLongShowsItsStartWhileTheUserIsElsewhere) {
    QWidget form;
    auto* other = new TextBox(&form);
    other->setGeometry(0, 40, 60, 20);
    auto* box = qobject_cast<TextBox*>(createControl(&form, {"Text19", Kind::Overtype, "", 0, 0, 900, 312, "CB8", 9.75}));
    ASSERT_NE(box, nullptr);
    form.show();
    // A heavy mark at one end of a line of dots far too long for the box.
    const std::string dots(60, '.');
    box->setText("WWW" + dots);
    const int markFirst = inkAtTheStart(box);
    box->setText(dots + "WWW");
    const int markLast = inkAtTheStart(box);
    EXPECT_GT(markFirst, 2 * markLast + 10) << "the start, where the mark is, is what shows";

    // Taken from the box and back: still the start.
    box->setText("WWW" + dots);
    form.activateWindow();
    box->setFocus();
    other->setFocus();
    EXPECT_FALSE(box->hasFocus());
    EXPECT_EQ(inkAtTheStart(box), markFirst);
}

}  // namespace
}  // namespace ltc
