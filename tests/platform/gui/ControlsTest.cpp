/*
 * Drives the platform's window controls and the table-driven form builder with Qt's test driver.
 * Key and mouse events sent through QTest reach each control's on… handlers, and the handlers'
 * calls and the control's Text, Value and Sel state are then checked. Twips and colour conversions
 * are checked against fixed numbers. ControlSpec rows are built into widgets by buildControls or
 * createControl, then checked for place, font, colour, buddy and how their captions fit. Tests
 * that need focus or access keys show the window and make it active first, since key events go to
 * the focused widget.
 */
#include "platform/gui/Controls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/core/FontTable.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/VbKeys.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/FormBuilder.h"
#include "platform/gui/Geometry.h"

namespace ltc {
namespace {

TEST(OvertypeBox, TypingReplacesTheCharacterAtTheCaret) {
    TextBox box;
    box.setOvertype(true);
    box.setText("1500");
    box.show();
    box.setFocus();
    // Caret between '1' and '5': "27" overwrites '5' and '0', giving "1270" with the caret at 3.
    box.setSelStart(1);
    QTest::keyClicks(&box, "27");
    EXPECT_EQ(box.Text(), "1270");
    // At 3 the first '9' overwrites the last '0' and the second lands past the end, so the text
    // grows to five characters.
    QTest::keyClicks(&box, "99");
    EXPECT_EQ(box.Text(), "12799") << "past the end the box types on";
    // Left, Right and Backspace select nothing: Backspace deletes as usual.
    box.setSelStart(2);
    // The caret sits between '2' and '7' of "12799", so Backspace removes the '2' and leaves the
    // caret at 1.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "1799");
    // Right moves the caret from 1 to 2 without selecting the character it passes, even in
    // overtype.
    QTest::keyClick(&box, Qt::Key_Right);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(box.SelStart(), 2);
}

TEST(OvertypeBox, HandlersMaySwallowOrReplace) {
    TextBox box;
    box.setText("abc");
    box.show();
    box.setFocus();
    box.setSelStart(3);
    // The handler edits the character in place. The 'x' test comes first so a swallowed 0 is not
    // then shifted to upper case; 'd' (100) becomes 'D' (68).
    box.onKeyPress = [](int& ascii) {
        if (ascii == 'x') ascii = 0;
        if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
    };
    QTest::keyClicks(&box, "dxe");
    EXPECT_EQ(box.Text(), "abcDE");
    int changes = 0;
    box.onChange = [&] { ++changes; };
    // setText from code fires onChange once, just as typing would.
    box.setText("new");
    EXPECT_EQ(changes, 1) << "a change from code is a change";
}

TEST(Spinner, ActsOnReleaseAfterItsStepAndNotWhenSetFromCode) {
    Spinner spin;
    // 16 by 25 pixels: a press at y 3 is in the upper half and steps up, one at y 22 is in the
    // lower half and steps down.
    spin.resize(16, 25);
    spin.setRange(1, 999);
    int calls = 0;
    std::vector<int> valuesSeen;
    spin.onMouseUp = [&](int button, int) {
        ++calls;
        EXPECT_EQ(button, vbLeftButton);
        valuesSeen.push_back(spin.Value());
    };
    spin.setValue(5);
    EXPECT_EQ(calls, 0);
    spin.show();
    QTest::mousePress(&spin, Qt::LeftButton, {}, QPoint(8, 3));
    EXPECT_EQ(spin.Value(), 6) << "the press steps";
    EXPECT_EQ(calls, 0) << "the handler waits for the release";
    QTest::mouseRelease(&spin, Qt::LeftButton, {}, QPoint(8, 3));
    // The release after the press, then a full click on the lower half, so the handler sees 6 and
    // then 5, each read after its step.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(8, 22));
    EXPECT_EQ(valuesSeen, (std::vector<int>{6, 5}));

    spin.setValue(999);
    // Without wrap, a step up at the maximum leaves 999.
    spin.step(true);
    EXPECT_EQ(spin.Value(), 999) << "stops at the top";
    // With wrap, a step up from 999 goes round to the range's lowest value, 1.
    spin.setWrap(true);
    spin.step(true);
    EXPECT_EQ(spin.Value(), 1);
    // A value set from code beyond the range is clamped to 999.
    spin.setValue(5000);
    EXPECT_EQ(spin.Value(), 999);
}

TEST(CheckBox, HoldsThreeValuesAndReportsReleaseAndFocusLoss) {
    QWidget window;
    auto* check = new CheckBox(&window);
    auto* other = new CommandButton(&window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // Value 2 is the third, grey state.
    check->setValue(2);
    EXPECT_EQ(check->Value(), 2);
    int ups = 0, lost = 0;
    check->onMouseUp = [&](int, int) { ++ups; };
    check->onLostFocus = [&] { ++lost; };
    // Clicks land inside the box at mid-height: the first takes grey to 0, the second 0 to 1, and
    // each reaches onMouseUp.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    EXPECT_EQ(check->Value(), 0) << "grey clears on a click";
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    EXPECT_EQ(check->Value(), 1);
    EXPECT_EQ(ups, 2);
    check->setFocus();
    // Moving the focus to the other button gives onLostFocus exactly once.
    other->setFocus();
    EXPECT_EQ(lost, 1);
}

TEST(CommandButton, RightClickReachesMouseUpButNotClick) {
    QWidget window;
    auto* other = new CommandButton(&window);
    CommandButton& button = *new CommandButton(&window);
    button.move(0, 40);
    button.setCaption("&Print");
    button.resize(80, 24);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    std::vector<int> ups;
    int clicks = 0, focus = 0;
    button.onMouseUp = [&](int b, int) { ups.push_back(b); };
    button.onClick = [&] { ++clicks; };
    button.onGotFocus = [&] { ++focus; };
    // The right click is reported to onMouseUp as vbRightButton, but only the left click fires
    // onClick.
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(ups, (std::vector<int>{vbRightButton, vbLeftButton}));
    EXPECT_EQ(clicks, 1);
    other->setFocus();
    button.setFocus();
    EXPECT_EQ(focus, 2) << "the left click gave it the focus, then setFocus";
    // A picture file that cannot be loaded makes setPicture return false.
    EXPECT_FALSE(button.setPicture("/no/such/picture.jpg"));
}

TEST(ImageBox, LoadsPicturesOfEveryKindAndStretchesThem) {
    QTemporaryDir dir;
    // An 8 by 4 red picture, saved in each format and then shown in an 80 by 20 box.
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (const char* fmt : {"jpg", "bmp", "png"}) {
        SCOPED_TRACE(fmt);
        const QString path = dir.filePath(QStringLiteral("sig.") + fmt);
        ASSERT_TRUE(img.save(path));
        ImageBox box;
        box.resize(80, 20);
        EXPECT_TRUE(box.loadPicture(path));
        const QImage shown = box.grab().toImage();
        EXPECT_EQ(shown.size(), QSize(80, 20));
        // Pixel (70, 15) lies well outside the picture's own 8 by 4, so red there means the
        // picture was stretched to the box.
        EXPECT_GT(qRed(shown.pixel(70, 15)), 200) << "the picture fills the box";
    }
    ImageBox box;
    // A missing file gives false and leaves the box with no picture, though gif files can be read.
    EXPECT_FALSE(box.loadPicture(dir.filePath("missing.gif")));
    EXPECT_TRUE(box.picture().isNull());
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("gif"));
}

TEST(Geometry, TwipsCellsAndColours) {
    // 15 twips to a pixel: 15840 / 15 = 1056.
    EXPECT_EQ(twipsToPixels(15840), 1056);
    EXPECT_EQ(pixelsToTwips(1), 15);
    // A cell is 120 twips across (79 × 120 = 9480) and 240 down (18.5 × 240 = 4440).
    EXPECT_EQ(cellsToTwipsX(79), 9480);
    EXPECT_EQ(cellsToTwipsY(18.5), 4440);
    // 5280 / 15 = 352 and 330 / 15 = 22; the width of 456 / 15 = 30.4 comes out as 30.
    EXPECT_EQ(twipsRect(5280, 0, 456, 330), QRect(352, 0, 30, 22));
    // Light green both ways: RGB (128,255,128) is &H80FF80.
    EXPECT_EQ((Rgb{128, 255, 128}), Rgb::fromVb(0x80FF80));
    EXPECT_EQ((Rgb{128, 255, 128}).vb(), 0x80FF80u);
    // The packed value keeps red in the low byte and blue in the high byte, so 255 is pure red and
    // blue packs as 0xFF0000.
    EXPECT_EQ(toQColor(Rgb::fromVb(255)), QColor(255, 0, 0)) << "255 is red";
    EXPECT_EQ(toQColor(TableColor(Rgb{255, 192, 192})), QColor(255, 192, 192));
    EXPECT_EQ(rgbOf(QColor(0, 0, 255)).vb(), 0xFF0000u);
    EXPECT_FALSE(NoColor.has_value());
}

// The table itself is tested with the core; here only that each family it
// names is installed and is what the window kit's fonts draw in.
TEST(Fonts, TheTablesFamiliesAreInstalled) {
    for (const char* face : {"MonoG", "Times New Roman", "MS Sans Serif"}) {
        SCOPED_TRACE(face);
        // Each face the table names must have an installed family for fontSubstitute to give.
        const auto substitute = fontSubstitute(face);
        ASSERT_TRUE(substitute.has_value());
        // A family installed from two foundries is named with its foundry.
        EXPECT_EQ(QFontInfo(fontFor(face, 9, true)).family().section(QStringLiteral(" ["), 0, 0).toStdString(),
                  substitute->family);
    }
}

// A form table with one row of each kind. The Label1 row comes straight before Text1 so its access
// key has a control to go to. Text1's back colour 0x80FFFF unpacks, low byte as red, to (255, 255,
// 128).
const ControlSpec kTestForm[] = {
    // name       kind                caption   x     y     w     h    font     size  bold  back / fore / tip
    {"Label1", Kind::FramedLabel, "&DAY", 4800, 0, 450, 330, "Times New Roman", 9.75, true,
     Rgb{128, 255, 255}},
    {"Text1", Kind::Overtype, "12", 5280, 0, 456, 330, "Temp Installer Font", 9.75, false, Rgb::fromVb(0x80FFFF),
     NoColor, " Menu Day "},
    {"Command1", Kind::Button, "&Print", 0, 0, 540, 330, "cb11", 9.75},
    {"Check1", Kind::CheckBox, "&House", 2532, 48, 675, 288, "CB8", 9.75},
    {"UpDown1", Kind::Spinner, "", 5760, 0, 240, 375},
    {"Combo1", Kind::ComboBox, "", 0, 400, 2000, 315},
    {"RichTextBox1", Kind::Editor, "", 0, 800, 13000, 6000, "MonoG", 9, true},
};

TEST(FormBuilder, BuildsAWindowFromItsTable) {
    QWidget form;
    const auto made = buildControls(&form, kTestForm);
    ASSERT_EQ(made.size(), std::size(kTestForm));
    auto* text1 = control<TextBox>(&form, "Text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_TRUE(text1->overtype());
    EXPECT_EQ(text1->Text(), "12");
    // The Text1 row's 5280, 0, 456, 330 twips come out as 352, 0, 30, 22 pixels.
    EXPECT_EQ(text1->geometry(), QRect(352, 0, 30, 22));
    EXPECT_EQ(text1->toolTip(), QStringLiteral(" Menu Day "));
    // The row names "Temp Installer Font", and the widget is expected to be drawn in DejaVu Sans.
    EXPECT_EQ(text1->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(text1->palette().color(QPalette::Base), QColor(255, 255, 128));
    auto* label = control<Label>(&form, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), text1) << "the label's access key goes to the next control";
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(128, 255, 255));
    EXPECT_NE(control<CommandButton>(&form, "Command1"), nullptr);
    EXPECT_NE(control<CheckBox>(&form, "Check1"), nullptr);
    EXPECT_NE(control<Spinner>(&form, "UpDown1"), nullptr);
    EXPECT_NE(control<QComboBox>(&form, "Combo1"), nullptr);
    // control<T> finds a widget by name only when it is also of type T.
    EXPECT_EQ(control<CommandButton>(&form, "Text1"), nullptr) << "a name of another kind is not found";
    auto* grid = control<FixedEditView>(&form, "RichTextBox1");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->model().bold());
    EXPECT_DOUBLE_EQ(grid->model().fontSize(), 9);
}

TEST(FormBuilder, ALabelsAccessKeyFocusesTheNextControl) {
    QWidget form;
    buildControls(&form, kTestForm);
    form.show();
    QApplication::setActiveWindow(&form);
    control<CommandButton>(&form, "Command1")->setFocus();
    // Alt+D, from Label1's "&DAY", must move the focus away from Command1 to the label's buddy
    // Text1.
    QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), control<TextBox>(&form, "Text1"));
}

// The stand-in faces run wider than the originals: a caption too wide for its
// box is drawn smaller (or narrower) in the same face until it fits, and the
// box keeps the table's place and size; a caption that fits is left alone.
TEST(FormBuilder, CaptionsTooWideForTheirBoxAreDrawnSmallerToFit) {
    // Each row is built on its own form, and shrinks tells whether its caption is too wide for the
    // table's font.
    struct Case { ControlSpec row; bool shrinks; };
    const Case kCases[] = {
        {{"Command5", Kind::Button, "F1=Sp&Read", 4200, 744, 885, 312, "CB8", 9.75}, true},
        {{"Command1", Kind::GraphicalButton, "&UpLoad", 0, 0, 615, 312, "CB8", 9.75, false, Rgb{128, 255, 128}},
         true},
        {{"Label3", Kind::FramedLabel, "Menu &Day", 6680, 0, 735, 300, "CB8", 9.75}, true},
        {{"Check1", Kind::CheckBox, "&House", 2532, 48, 675, 288, "CB8", 9.75}, true},
        {{"Command3", Kind::Button, "&x", 8760, 0, 240, 225, "CB8", 11.25}, false},
        {{"Label3", Kind::FramedLabel, "S&Et", 6084, 0, 375, 330, "Times New Roman", 9, true}, false},
        {{"Check3", Kind::CheckBox, "&FF", 0, 0, 1200, 312, "CB2", 9.75}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.row.name);
        QWidget form;
        QWidget* w = createControl(&form, c.row);
        // Only labels and buttons are listed, so a widget that is not a QLabel is taken as a
        // QAbstractButton.
        const QString caption = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                         : qobject_cast<QAbstractButton*>(w)->text();
        const QFont table = fontFor(c.row.font, c.row.size, c.row.bold);
        // Fitting changes only the font: the geometry stays the row's twips rectangle, and family
        // and boldness stay the table's.
        EXPECT_EQ(w->geometry(), twipsRect(c.row.x, c.row.y, c.row.width, c.row.height));
        EXPECT_EQ(w->font().family(), table.family());
        EXPECT_EQ(w->font().bold(), c.row.bold);
        auto width = [&](const QFont& f) {
            return QFontMetricsF(f, w).size(Qt::TextShowMnemonic | Qt::TextSingleLine, caption).width();
        };
        if (c.shrinks) {
            // The case has to be a real one: in the table's font the caption overflows
            // captionRoom.
            EXPECT_GT(width(table), captionRoom(w, table)) << "too wide in the table's font";
            const double p = w->font().pointSizeF();
            EXPECT_LE(p, c.row.size);
            // For 9.75 points the floor is 0.7 × 9.75 − 0.25 = 6.575.
            EXPECT_GE(p, 0.7 * c.row.size - 0.25) << "about 70% at the least";
            // The drop from the table's size is a whole number of half points: 9.75 to 8.75 gives
            // (1.0 × 2) mod 1 = 0.
            EXPECT_DOUBLE_EQ(std::fmod((c.row.size - p) * 2, 1.0), 0.0) << "half-point steps";
            // The fit may come from a smaller size, from a narrower stretch, or from both.
            EXPECT_TRUE(p < c.row.size || w->font().stretch() != table.stretch());
        } else {
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), c.row.size);
            EXPECT_EQ(w->font().stretch(), table.stretch());
        }
        EXPECT_LE(width(w->font()), captionRoom(w, w->font())) << "fits in the font it is drawn in";
    }
}

// Captions that change while the program runs (the caret line's number, the
// resident's room and name, a box laid out again by the screen mode) fit as
// the table's captions do, always from the table's size.
TEST(FormBuilder, CaptionsSetLaterAreFittedFromTheTablesSize) {
    // One label and one button, both shown. Their captions are then changed, and the button is
    // resized, step by step.
    QWidget form;
    auto* label = qobject_cast<Label*>(createControl(&form, {"Label1", Kind::Label, "", 9360, 0, 276, 240, "MS Sans Serif", 8.25, true}));
    auto* button = qobject_cast<CommandButton*>(createControl(&form, {"Command1", Kind::Button, "&x", 0, 0, 1300, 375, "CB8", 9.75}));
    ASSERT_TRUE(label && button);
    form.show();
    struct Step {
        const char* name;
        QWidget* control;
        const char* caption;
        int widthTwips;  // 0: as it is
        bool atTableSize;
    };
    const Step kSteps[] = {
        {"a number that fits", label, "24 ", 0, true},
        {"a longer one, its blank not counted", label, "131 ", 0, true},
        {"too long for the label", label, "1310", 0, false},
        {"short again: back to the table's size", label, "7 ", 0, true},
        {"a button's caption too long", button, "Place in &Next Blank", 0, false},
        {"the button made wide enough", button, "Place in &Next Blank", 3000, true},
        {"and narrow again", button, "Place in &Next Blank", 1300, false},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.name);
        if (auto* l = qobject_cast<Label*>(step.control)) l->setCaption(step.caption);
        else qobject_cast<CommandButton*>(step.control)->setCaption(step.caption);
        // Resizing after the caption is set checks that a change of width fits the caption again.
        if (step.widthTwips) step.control->resize(twipsToPixels(step.widthTwips), step.control->height());
        const QFont table = tableFont(step.control);
        // At the table's size means the point size and the stretch both match tableFont; each step
        // says whether that should hold.
        EXPECT_EQ(step.control->font().pointSizeF() == table.pointSizeF() &&
                      step.control->font().stretch() == table.stretch(),
                  step.atTableSize);
        // Whatever the size, the caption must fit after every step.
        EXPECT_TRUE(captionFits(step.control));
    }
}

// A list fits its widest entry whenever its entries change: a station's
// long printer names draw smaller, a list of short ones at the table's size.
TEST(FormBuilder, ListsFitTheirWidestEntry) {
    QWidget form;
    auto* list = qobject_cast<QComboBox*>(createControl(&form, {"Combo1", Kind::ComboBox, "", 7020, 0, 1740, 330, "CB8", 9.75}));
    ASSERT_NE(list, nullptr);
    form.show();
    const double table = tableFont(list).pointSizeF();
    // setCurrentIndex(1) shows the long printer name. The font has already shrunk for the widest
    // entry, not for the one shown.
    list->addItems({"PDF", "Kitchen LaserJet 4250", "Office"});
    list->setCurrentIndex(1);
    EXPECT_LT(list->font().pointSizeF(), table);
    const double room = captionRoom(list, list->font());
    EXPECT_LE(QFontMetricsF(list->font(), list).horizontalAdvance(list->itemText(1)), room)
        << list->font().pointSizeF() << " points";
    // Once the long entry is gone, the list returns to the table's size.
    list->clear();
    list->addItems({"PDF", "Office"});
    EXPECT_DOUBLE_EQ(list->font().pointSizeF(), table);
}

// Ink in the first few columns of a control's picture.
int inkAtTheLeft(QWidget* w, int columns) {
    // Counts pixels darker than grey 96 in the first columns of every row of the control's
    // picture.
    const QImage img = w->grab().toImage();
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < columns; ++x)
            if (qGray(img.pixel(x, y)) < 96) ++dark;
    return dark;
}

// A caption no size fits is cut at the control's edge: a centred label shows
// its start rather than losing both ends; a check box tall enough for two
// lines breaks the caption instead, at a size larger than one line needs.
TEST(FormBuilder, CaptionsNothingFitsAreCutOrBroken) {
    QWidget form;
    auto* label = qobject_cast<Label*>(
        createControl(&form, {"Label2", Kind::CentredLabel, "WWW................................", 0, 0, 600, 255, "CB8", 9.75}));
    auto* tall = qobject_cast<CheckBox*>(
        createControl(&form, {"Check1", Kind::CheckBox, "Portions on Non-Calc Diets", 0, 400, 1215, 450, "CB8", 9.75}));
    auto* flat = qobject_cast<CheckBox*>(
        createControl(&form, {"Check9", Kind::CheckBox, "Portions on Non-Calc Diets", 0, 1000, 1215, 255, "CB8", 9.75}));
    ASSERT_TRUE(label && tall && flat);
    form.show();
    EXPECT_FALSE(captionFits(label));
    // More than 10 dark pixels in the first 8 columns means the caption is cut at the right and
    // its start is kept.
    EXPECT_GT(inkAtTheLeft(label, 8), 10) << "the start of the caption shows at the label's left";

    // The two boxes differ only in height: 450 twips (30 pixels) has room for two lines, 255 (17
    // pixels) for one.
    EXPECT_TRUE(tall->wordWrap());
    EXPECT_FALSE(flat->wordWrap()) << "one line's height: no second line";
    EXPECT_GT(tall->font().pointSizeF(), flat->font().pointSizeF());
    const QFontMetricsF m(tall->font(), tall);
    const double room = captionRoom(tall, tall->font());
    // Laid out with word wrap in the caption room, the wrapped lines must fit the width and,
    // descent aside, the box's height.
    const QRectF lines = m.boundingRect(QRectF(0, 0, room, 1000), Qt::TextWordWrap, tall->text());
    EXPECT_LE(lines.width(), room);
    EXPECT_LE(lines.height() - m.descent(), tall->height());
}

}  // namespace
}  // namespace ltc

TEST(MultiLineTextBox, PastesOnlyTextThatIsThere) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ltc::MultiLineTextBox box;
    box.setPlainText("kept");
    box.show();
    // With the cursor at the end, pasted text is appended after "kept".
    box.moveCursor(QTextCursor::End);
    struct Case { const char* name; QString clipboard; QString after; };
    const Case kCases[] = {
        {"an empty clipboard", QString(), "kept"},
        {"a clipboard of text", " and more", "kept and more"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A null QString is empty, so the first case clears the clipboard instead of setting empty
        // text.
        if (c.clipboard.isEmpty()) clipboard->clear();
        else clipboard->setText(c.clipboard);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.toPlainText(), c.after);
    }
    // A clipboard that holds something other than text gives nothing either,
    // by the keys, the context menu's paste or the middle button.
    box.setPlainText("kept");
    // The clipboard takes ownership of the QMimeData given to setMimeData, so this object is not
    // deleted here.
    auto* picture = new QMimeData;
    picture->setData("image/png", QByteArray("PNG"));
    clipboard->setMimeData(picture);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    box.paste();
    // The middle click runs the selection-paste path as well; after all three the text is still
    // "kept".
    QTest::mouseClick(box.viewport(), Qt::MiddleButton);
    EXPECT_EQ(box.toPlainText(), "kept");
}
