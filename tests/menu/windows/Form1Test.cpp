// The main window on a small station, driven as a user would: start, move
// between days by the box and the spinner, edit the grid and the special
// message, change facility and version, exit; and the files it leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "MenuTestStation.h"
#include "menu/windows/Form1.h"
#include "menu/windows/Form8.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/gui/CodePageText.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"

namespace ltc::menu {
namespace {

using test::kMenuSlot;
using test::kProgSlot;
using test::MenuStation;

// Day 1 of set 1 in facility 4's menu folder; the captions below show the file name follows day
// and set, so day 2 of set 1 is M2T1.4.
const std::string kDay1 = kMenuSlot + "\\smenu4\\M1T1.4";
const std::string kMessage = kMenuSlot + "\\spmes.4";
// The settings file the window writes on exit; the exit test reads it as four 100-byte records,
// the first being the main window's.
const std::string kMenuSet = kProgSlot + "\\setup\\MenuSet.4";

// One station, its state, scripted dialogs and the window per test. Members build in declaration
// order, so the station exists before anything reads it. The form is held by pointer so a test can
// set up files or dialog answers before start() and can reset it to start afresh on the same
// station.
struct Rig {
    MenuStation station;
    MenuState st;
    ScriptedDialogs dlg{"mealplot"};
    std::unique_ptr<Form1> form;
    // Stays -1 until the window calls onQuit, so -1 after an action means the program went on.
    int quitCode = -1;

    explicit Rig(int scrMode = 2) : station(scrMode) {
        // Written before start() so the message box (Text5) has a message to load.
        station.fs.write(kMessage, test::messageFile("Happy Holidays"));
    }
    bool start() {
        // The window is built only here, never in the constructor, so pictures, templates and
        // dialog answers added after the Rig is made are seen at start-up.
        form = std::make_unique<Form1>(
            st, dlg, Printers::virtualOnly(station.fs.root() / "prints", {"PDF", "Office LaserJet"}));
        // The quit code is only recorded; the test process keeps running and can read the files
        // left behind.
        form->onQuit = [this](int code) { quitCode = code; };
        // True when start-up succeeded; every test asserts it before driving the window.
        return form->startUp();
    }
    TextBox* box(const char* name) { return control<TextBox>(form.get(), name); }
    FixedEditView* gridView() { return control<FixedEditView>(form.get(), "RichTextBox1"); }
    std::string caption() { return qstringToBytes(form->windowTitle()); }
    // The text is set and then Return is pressed because the boxes act on Enter; the set text
    // alone does not navigate.
    void enterIn(const char* name, const std::string& text) {
        box(name)->setText(text);
        QTest::keyClick(box(name), Qt::Key_Return);
    }
    // Types one character into the grid with the caret at offset.
    void typeInGrid(int offset, char c) {
        // The caret is placed directly, without the click that would move the red mark, so the key
        // lands at a known offset.
        form->grid().setSelStart(offset);
        QTest::keyClick(gridView(), c);
    }
    void clickSpinner(const char* name, bool up) {
        auto* s = control<Spinner>(form.get(), name);
        // The click sits 1 pixel below the top edge for up and 2 above the bottom for down, inside
        // the spinner, which picks its direction by the half that is hit.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, up ? 1 : s->height() - 2));
    }
    std::string read(const std::string& path) { return station.fs.read(path); }
};

// The caption starts with a space and puts three spaces between its parts; the tests compare it
// byte for byte.
std::string captionFor(const std::string& day, const std::string& set, const std::string& file) {
    return " Menu for Menu Day:" + day + "   Set:" + set + "   " + file;
}

// Offset of column col1 of line line1 in a day text.
int at(int line1, int col1) { return 226 * (line1 - 1) + (col1 - 1); }

TEST(Form1, StartsOnTheStoredDayWithThePreviewInFront) {
    Rig r;
    ASSERT_TRUE(r.start());
    EXPECT_TRUE(r.dlg.shown().empty());
    EXPECT_EQ(r.caption(), captionFor("1", "1", kDay1));
    // Start-up leaves day 1 on disk equal to the template, so the shown day was made from it.
    EXPECT_EQ(r.read(kDay1), test::menuTemplate());
    EXPECT_EQ(r.form->grid().text(), test::menuTemplate());
    // With at(): 226 * (4 - 1) + (2 - 1) = 679.
    EXPECT_EQ(r.form->grid().SelStart(), 679);  // line 4, column 2
    ASSERT_NE(r.form->preview(), nullptr);
    EXPECT_TRUE(r.form->preview()->isVisible());
    EXPECT_EQ(r.box("Text22")->Text(), "12-01-26");
    EXPECT_EQ(r.box("Text10")->Text(), "4");
    auto* text5 = r.form->findChild<QPlainTextEdit*>("Text5");
    ASSERT_NE(text5, nullptr);
    EXPECT_TRUE(text5->toPlainText().startsWith("Happy Holidays"));
    auto* combo = control<QComboBox>(r.form.get(), "Combo1");
    ASSERT_EQ(combo->count(), 2);
    // The first of the two virtual printers is chosen when the settings name none.
    EXPECT_EQ(combo->currentText(), "PDF");
}

// STATION_NOW fixes the clock. The only picture written is kpr7.bmp, so the :37 case finds a
// picture and the :38 case does not.
TEST(Form1, TodaysSignaturePictureShows) {
    struct Case { const char* name; const char* now; bool shown; };
    const Case kCases[] = {
        {"a picture of the time digit", "2026-12-15T09:41:37", true},
        {"no picture of that digit", "2026-12-15T09:41:38", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        test::ScopedEnv now("STATION_NOW", c.now);
        Rig r;
        // An empty FSig file whose extension matches the initials expected in SigInit and the
        // prefix of the picture name.
        r.station.fs.write(kProgSlot + "\\FSig.kpr", "");
        const std::string picture = test::kPicsSlot + "\\SIG\\kpr7.bmp";
        r.station.fs.write(picture, "");
        // The empty placeholder is overwritten by a real 8x4 BMP so the image box has something it
        // can load.
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(QString::fromStdString(r.station.fs.hostPath(picture).string()), "BMP"));
        ASSERT_TRUE(r.start());
        EXPECT_EQ(r.st.SigOK, c.shown ? 1 : 0);
        EXPECT_EQ(r.st.SigInit, "kpr");
        EXPECT_EQ(control<ImageBox>(r.form.get(), "Image1")->picture().isNull(), !c.shown);
    }
}

TEST(Form1, LayoutFollowsTheScreenMode) {
    // Grid rectangle and Text5 top in twips, window width in twips, and the grid's visible row
    // count.
    struct Case { int ScrMode; QRect grid; int text5Top; int windowWidth; int rows; };
    const Case kCases[] = {
        {1, twipsRect(0, 1080, 9528, 4800), 5856, 10500, 26},
        {2, twipsRect(0, 1080, 11940, 6240), 7296, 15840, 34},
        {3, twipsRect(0, 1080, 15300, 8640), 9696, 15840, 50},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ScrMode);
        Rig r(c.ScrMode);
        ASSERT_TRUE(r.start());
        EXPECT_EQ(r.gridView()->geometry(), c.grid);
        EXPECT_EQ(r.form->grid().visibleRows(), c.rows);
        EXPECT_EQ(r.form->findChild<QPlainTextEdit*>("Text5")->geometry(),
                  twipsRect(0, c.text5Top, 8760, 960));
        // ScrMode 1 gives a 10500-twip window, narrower than the 15840 of modes 2 and 3.
        EXPECT_EQ(r.form->width(), twipsToPixels(c.windowWidth));
        EXPECT_EQ(r.form->height(), twipsToPixels(12240));
        // Controls beyond a narrow window stay where they are.
        EXPECT_EQ(control<CommandButton>(r.form.get(), "Command12")->geometry(),
                  twipsRect(11160, 720, 720, 375));
    }
}

TEST(Form1, EveryButtonIsEnabledAndBoxesHoldTheirField) {
    Rig r;
    ASSERT_TRUE(r.start());
    struct Button { const char* name; bool enabled; };
    const Button kButtons[] = {
        {"Command1", true},  {"Command2", true}, {"Command6", true},  {"Command8", true},
        {"Command9", true},  {"Command10", true}, {"Command12", true}, {"Command3", true},
        {"Command4", true},  {"Command5", true},  {"Command7", true},  {"Command11", true},
        {"Command13", true}, {"Command14", true},
    };
    // Every button listed must exist; a null control fails here instead of crashing on isEnabled.
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.name);
        auto* button = control<CommandButton>(r.form.get(), b.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), b.enabled);
    }
    // Typing past a field's width is refused rather than stored cut: "1000"
    // would otherwise come back as day 100.
    struct Box { const char* name; const char* typed; const char* kept; };
    const Box kBoxes[] = {
        {"Text1", "1000", "100"}, {"Text2", "12", "1"}, {"Text17", "-12000", "-120"},
        {"Text20", "9999", "999"}, {"Text19", "License 123456789012345", "License 123456789012"},
    };
    for (const auto& b : kBoxes) {
        SCOPED_TRACE(b.name);
        TextBox* box = r.box(b.name);
        box->setFocus();
        // The box is cleared first so keyClicks types into an empty field and the kept text shows
        // exactly where typing was refused.
        box->setText("");
        QTest::keyClicks(box, b.typed);
        EXPECT_EQ(box->Text(), b.kept);
    }
}

TEST(Form1, LabelAccessKeysLeadToTheirBoxes) {
    Rig r;
    ASSERT_TRUE(r.start());
    r.form->show();
    r.form->activateWindow();
    // Access keys only reach a window that is active, so the test waits for that before pressing
    // Alt+E.
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.form.get()));
    // "S&Et" names the set box. ("&DAY" shares its letter with "&Display",
    // so Alt+D alone does not say where the focus goes.)
    r.gridView()->setFocus();
    QTest::keyClick(r.gridView(), Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), r.box("Text2"));
}

// The window's labels centre their captions in their frames, each whole on
// one line in the face of its table row.
TEST(Form1, LabelsShowTheirCaptionsCentredAndWhole) {
    Rig r;
    ASSERT_TRUE(r.start());
    for (const auto& row : form1Controls()) {
        auto* label = control<Label>(r.form.get(), row.name);
        // Rows whose control is not found as a Label are skipped, so buttons and boxes in the same
        // table are not checked here.
        if (!label) continue;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter);
        EXPECT_FALSE(label->wordWrap());
        EXPECT_EQ(label->geometry(), twipsRect(row.x, row.y, row.width, row.height));
        const double width =
            QFontMetricsF(label->font(), label).size(Qt::TextShowMnemonic | Qt::TextSingleLine, label->text()).width();
        EXPECT_LE(width, captionRoom(label, label->font()));
    }
}

TEST(Form1, LeavingTheHouseOrScoopBoxMarksTheCaretLineAgain) {
    for (const char* name : {"Check1", "Check2"}) {
        SCOPED_TRACE(name);
        Rig r;
        ASSERT_TRUE(r.start());
        r.form->show();
        r.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r.form.get()));
        r.form->grid().setSelStart(at(20, 30));  // moved without a mark
        auto* check = control<CheckBox>(r.form.get(), name);
        check->setFocus();
        // Focus passes into the check box and out again to Text3; leaving the check box is what
        // redraws the mark.
        r.box("Text3")->setFocus();
        // Text10 shows the caret's line number, 20 here.
        EXPECT_EQ(r.box("Text10")->Text(), "20");
        EXPECT_EQ(r.form->grid().colorAt(at(20, 2)), vbRed);
        EXPECT_EQ(r.form->grid().colorAt(at(4, 2)), vbBlack);
    }
}

TEST(Form1, DayByBoxAndSpinnerMessageEditAndExit) {
    Rig r;
    ASSERT_TRUE(r.start());
    std::string day1 = test::menuTemplate();

    // An item typed on line 10 of day 1 is saved when the box moves to day 2.
    r.typeInGrid(at(10, 19), 'X');
    // at(10, 19) = 226 * 9 + 18 = 2052; the same byte is changed in the expected text.
    day1[std::size_t(at(10, 19))] = 'X';
    // Moving to day 2 saves day 1 first, which is why the file on disk already holds the X.
    r.enterIn("Text1", "2");
    EXPECT_EQ(r.read(kDay1), day1);
    EXPECT_EQ(r.caption(), captionFor("2", "1", kMenuSlot + "\\smenu4\\M2T1.4"));
    EXPECT_EQ(r.box("Text1")->Text(), "2");

    // The spinner steps to day 3.
    r.clickSpinner("UpDown1", true);
    EXPECT_EQ(r.caption(), captionFor("3", "1", kMenuSlot + "\\smenu4\\M3T1.4"));
    EXPECT_EQ(r.box("Text1")->Text(), "3");
    EXPECT_EQ(control<Spinner>(r.form.get(), "UpDown1")->Value(), 3);
    // Day 2 was left unedited, so its file still equals the template it was made from.
    EXPECT_EQ(r.read(kMenuSlot + "\\smenu4\\M2T1.4"), test::menuTemplate());

    // The message is edited at its start, then the red button ends the program.
    auto* text5 = r.form->findChild<QPlainTextEdit*>("Text5");
    text5->moveCursor(QTextCursor::Start);
    QTest::keyClicks(text5, "Soup! ");
    QTest::mouseClick(control<CommandButton>(r.form.get(), "Command13"), Qt::LeftButton);
    EXPECT_EQ(r.quitCode, 0);
    EXPECT_TRUE(r.dlg.shown().empty());

    // The message file is 10 records of 132 bytes; only the first holds text and the rest come
    // back blank.
    std::string message = test::record("Soup! Happy Holidays", 132);
    for (int i = 2; i <= 10; ++i) message += test::record("", 132);
    EXPECT_EQ(r.read(kMessage), message);
    EXPECT_EQ(r.read(kDay1), day1);
    EXPECT_EQ(r.read(kMenuSlot + "\\smenu4\\M3T1.4"), test::menuTemplate());

    // The main window's record of the settings: printer, day 3, set 1 and
    // every box as it stood.
    const std::string menuSet = r.read(kMenuSet);
    // Four records of 100 bytes.
    ASSERT_EQ(menuSet.size(), 400u);
    std::string rec1(100, ' ');
    // Fields are placed by 1-based start and width: the printer name in 1-40, the day in 51-53 and
    // the set in 54.
    setField(rec1, 1, 40, "PDF");
    setField(rec1, 51, 3, "3");
    setField(rec1, 54, 1, "1");
    setField(rec1, 55, 3, "0");
    setField(rec1, 58, 3, "0");
    setField(rec1, 61, 3, "002");
    setField(rec1, 65, 5, "00111");
    setField(rec1, 78, 3, "0");
    setField(rec1, 81, 3, "0");
    setField(rec1, 92, 3, "0");
    setField(rec1, 95, 3, "0");
    EXPECT_EQ(menuSet.substr(0, 100), rec1);
    // The other windows' records hold their boxes as a first start leaves them.
    const std::string rec2 = std::string(98, ' ') + "\r\n";
    std::string rec3(100, ' ');
    setField(rec3, 10, 3, "000");
    std::string rec4(100, ' ');
    // The preview opened at the start on the main window's day.
    setField(rec4, 61, 25, "1  0  00  0  0 0   0  0 0");
    EXPECT_EQ(menuSet.substr(100, 100), rec2);
    EXPECT_EQ(menuSet.substr(200, 100), rec3);
    EXPECT_EQ(menuSet.substr(300, 100), rec4);
}

// Every box the settings file keeps comes back at the next start.
TEST(Form1, BoxesComeBackAtTheNextStart) {
    struct Case { const char* box; const char* typed; const char* shown; };
    const Case kCases[] = {
        {"Text3", "12", "12 "},     {"Text4", "19", "19 "},      {"Text6", "3", "3"},
        {"Text7", "4", "4"},        {"Text11", "2", "2"},        {"Text12", "3", "3"},
        {"Text13", "4", "4"},       {"Text14", "01-04-27", "01-04-27"},
        {"Text15", "5", "5  "},     {"Text16", "40", "40 "},     {"Text17", "-50", "-50 "},
        {"Text18", "25", "25  "},   {"Text19", "RD 4471", "RD 4471             "},
        {"Text20", "7", "7  "},     {"Text21", "14", "14 "},
    };
    Rig r;
    ASSERT_TRUE(r.start());
    // Texts are set directly, without Enter, so only what the settings file keeps can bring them
    // back.
    for (const auto& c : kCases) r.box(c.box)->setText(c.typed);
    EXPECT_TRUE(control<CheckBox>(r.form.get(), "Check4")->isEnabled());
    for (const char* name : {"Check1", "Check2", "Check4"}) {
        auto* check = control<CheckBox>(r.form.get(), name);
        // Clicked at x 4, on the box itself, so the click toggles it.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
    }
    auto* combo = control<QComboBox>(r.form.get(), "Combo1");
    combo->setCurrentIndex(1);
    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the window
    // takes the printer on activated.
    emit combo->activated(1);
    EXPECT_EQ(r.st.PrnName, "Office LaserJet");
    // The exit writes the settings file and altmenu.4 that the next start reads.
    r.form->Command3_Click();
    ASSERT_EQ(r.quitCode, 0);
    EXPECT_EQ(field(r.read(kMenuSet), 1, 40), padCut("Office LaserJet", 40));
    EXPECT_EQ(field(r.read(kProgSlot + "\\setup\\altmenu.4"), 10, 1), "4");

    r.form.reset();
    // The state is emptied too, so every value checked after the restart came from the files.
    r.st = MenuState();
    ASSERT_TRUE(r.start());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.box);
        // Each box comes back padded to its field width: "RD 4471" returns with 13 trailing blanks
        // to fill 20.
        EXPECT_EQ(r.box(c.box)->Text(), c.shown);
    }
    for (const char* name : {"Check1", "Check2", "Check4"})
        EXPECT_EQ(control<CheckBox>(r.form.get(), name)->Value(), 1) << name;
    EXPECT_EQ(control<CheckBox>(r.form.get(), "Check3")->Value(), 0);
    combo = control<QComboBox>(r.form.get(), "Combo1");
    EXPECT_EQ(combo->currentText(), "Office LaserJet");
    EXPECT_EQ(r.st.PrnKind, 0);  // a laser printer
    EXPECT_EQ(r.st.SigInfo, "RD 4471");
}

TEST(Form1, PasteIntoTheMessageBoxFromAnEmptyClipboardIsIgnored) {
    Rig r;
    ASSERT_TRUE(r.start());
    // The cast is null unless Text5 is a MultiLineTextBox; the assertion message says why that
    // class is required.
    auto* text5 = qobject_cast<MultiLineTextBox*>(r.form->findChild<QPlainTextEdit*>("Text5"));
    ASSERT_NE(text5, nullptr) << "the message box takes paste only from a source that holds text";
    const QString before = text5->toPlainText();
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    // Only some platforms have a selection clipboard; the middle click below pastes from it.
    if (QGuiApplication::clipboard()->supportsSelection()) QGuiApplication::clipboard()->clear(QClipboard::Selection);
    text5->setFocus();
    // Ctrl+V, Shift+Insert and the middle click are three separate paste routes, each checked
    // against the empty clipboard.
    QTest::keyClick(text5, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(text5, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(text5->viewport(), Qt::MiddleButton);
    EXPECT_EQ(text5->toPlainText(), before);
    EXPECT_EQ(r.quitCode, -1) << "the program goes on";
}

TEST(Form1, ExitSavesOnlyWhatChanged) {
    struct Case { const char* name; bool closeBox; bool editGrid; };
    const Case kCases[] = {
        {"the x button after only looking", false, false},
        {"the close box after only looking", true, false},
        {"the close box after an edit", true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.start());
        // Another station's save of the same day, on every line but line 20.
        std::string theirs = test::menuTemplate("2");
        theirs.replace(std::size_t(at(20, 1)), 226, test::menuTemplate(), std::size_t(at(20, 1)), 226);
        // Without an edit the other station's save must survive untouched.
        std::string expected = theirs;
        if (c.editGrid) {
            // The line this station changed goes onto the other station's save.
            r.typeInGrid(at(20, 49), 'Q');
            std::string mine = test::menuTemplate();
            mine[std::size_t(at(20, 49))] = 'Q';
            expected.replace(std::size_t(at(20, 1)), 226, mine, std::size_t(at(20, 1)), 226);
        }
        // Meanwhile another station saves the same day and a new message.
        r.station.fs.write(kDay1, theirs);
        // The message was not edited here, so the other station's new message must outlive the
        // exit.
        r.station.fs.write(kMessage, test::messageFile("Menus change Monday"));
        if (c.closeBox) r.form->close();
        else QTest::mouseClick(control<CommandButton>(r.form.get(), "Command3"), Qt::LeftButton);
        EXPECT_EQ(r.quitCode, 0);
        EXPECT_EQ(r.read(kDay1), expected);
        EXPECT_EQ(r.read(kMessage), test::messageFile("Menus change Monday"));
        // The settings file is written on every exit path, edited or not.
        EXPECT_TRUE(r.station.fs.exists(kMenuSet));
    }
}

TEST(Form1, FacilityBoxAndFingerFoodsSaveTheGridFirst) {
    struct Case { const char* name; bool fingerFoods; std::string loaded; };
    const Case kCases[] = {
        {"Enter in Fac #", false, kMenuSlot + "\\smenu1\\M1T1.1"},
        {"the FF check box", true, kMenuSlot + "\\smenu4\\M1F1.4"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // Facility 1 gets a template and a folder so the load after the save succeeds.
        r.station.fs.write(kMenuSlot + "\\stemp1.1", test::menuTemplate("1"));
        r.station.fs.write(kMenuSlot + "\\smenu1\\.keep", "");
        ASSERT_TRUE(r.start());
        r.typeInGrid(at(12, 20), 'Z');
        if (c.fingerFoods) {
            auto* check3 = control<CheckBox>(r.form.get(), "Check3");
            QTest::mouseClick(check3, Qt::LeftButton, {}, QPoint(4, check3->height() / 2));
            EXPECT_EQ(r.st.FFFlag, 1);
        } else {
            r.enterIn("Text7", "1");
        }
        std::string day1 = test::menuTemplate();
        day1[std::size_t(at(12, 20))] = 'Z';
        // The edited grid was saved to facility 4's day before the other day was loaded.
        EXPECT_EQ(r.read(kDay1), day1);
        // Facility 1 loads M1T1.1; finger foods load M1F1.4, still in facility 4.
        EXPECT_EQ(r.caption(), captionFor("1", "1", c.loaded));
        // Dirty is cleared once the grid holds the freshly loaded day.
        EXPECT_EQ(r.st.Dirty, 0);
    }
}

TEST(Form1, AFailedLoadWhileNavigatingKeepsTheGridsDay) {
    struct Case { const char* name; const char* box; const char* typed; std::string message; };
    const Case kCases[] = {
        {"no template of set 5", "Text2", "5", kMenuSlot + "\\smenu1\\stemp5.1 NOT FOUND"},
        {"no menu folder of facility 3", "Text7", "3", kMenuSlot + "\\smenu3\\M1T1.3 cannot be written."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // Facility 1 has only set 1's template, so the set 5 case fails its load, and no smenu3
        // folder exists for the facility 3 case.
        r.station.fs.write(kMenuSlot + "\\stemp1.1", test::menuTemplate("1"));
        ASSERT_TRUE(r.start());
        r.enterIn(c.box, c.typed);
        // Exactly one message, naming the file that could not be read or written.
        EXPECT_EQ(r.dlg.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(r.quitCode, -1);  // the program goes on
        EXPECT_EQ(r.form->grid().text(), test::menuTemplate());
        EXPECT_EQ(r.box("Text1")->Text(), "1");
        EXPECT_EQ(r.box("Text2")->Text(), "1");
        // Both the set and the facility boxes go back as well: the set box reads "1" and the
        // facility box is empty again.
        EXPECT_EQ(r.box("Text7")->Text(), "");
        // The next exit stores the grid's day, not the one that failed.
        r.form->Command3_Click();
        const std::string menuSet = r.read(kMenuSet);
        // Day "1  " in 51-53 and set "1" in 54: the day still in the grid, not set 5.
        EXPECT_EQ(field(menuSet, 51, 4), "1  1");
        EXPECT_EQ(field(menuSet, 64, 1), " ");
    }
}

TEST(Form1, SetSpinnerPassesThroughTheOneDigitColumn) {
    Rig r;
    // Templates for sets 2 to 9 let the spinner land on set 9 and the Enter to 9 load.
    for (int s = 2; s <= 9; ++s) r.station.fs.write(kMenuSlot + "\\stemp" + std::to_string(s) + ".4",
                                                   test::menuTemplate());
    ASSERT_TRUE(r.start());
    r.enterIn("Text2", "9");
    EXPECT_EQ(r.box("Text2")->Text(), "9");
    // 9 + 1 = 10 does not fit the one-character box, and its first digit "1" brings back set 1 and
    // day 1's file.
    r.clickSpinner("UpDown2", true);  // 10 is stored as its first digit
    EXPECT_EQ(r.box("Text2")->Text(), "1");
    EXPECT_EQ(r.caption(), captionFor("1", "1", kDay1));
}

TEST(Form1, NutritionalAnalysisRunsAndWaits) {
    Rig r;
    ASSERT_TRUE(r.start());
    // No analysis program installed: the button does nothing.
    QTest::mouseClick(control<CommandButton>(r.form.get(), "Command11"), Qt::LeftButton);
    EXPECT_TRUE(r.dlg.shown().empty());

    const auto program = r.station.fs.hostPath(kProgSlot + "\\zanthe.exe");
    // A shell script under the Windows name; the click runs it, and it writes "ran" next to itself
    // after 0.2 s.
    r.station.fs.write(kProgSlot + "\\zanthe.exe", "#!/bin/sh\nsleep 0.2\necho done > \"$(dirname \"$0\")/ran\"\n");
    // owner_all includes execute, without which the script could not be started.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    QTest::mouseClick(control<CommandButton>(r.form.get(), "Command11"), Qt::LeftButton);
    // The click returns only once the program has ended.
    EXPECT_EQ(r.read(kProgSlot + "\\ran"), "done\n");
    EXPECT_TRUE(r.dlg.shown().empty());
}

TEST(Form1, TemplateButtonByMouseButton) {
    struct Case { const char* name; Qt::MouseButton button; std::vector<std::string> answers; bool pulled; };
    const Case kCases[] = {
        {"right click pulls at once", Qt::RightButton, {}, true},
        {"left click answered No", Qt::LeftButton, {"No"}, false},
        {"left click, Yes, then No: a pull keeping the items", Qt::LeftButton, {"Yes", "No"}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // Answers are queued before start so the template button's questions draw them in order.
        for (const auto& a : c.answers) r.dlg.addAnswer(a);
        ASSERT_TRUE(r.start());
        r.typeInGrid(at(10, 19), 'X');
        // Dirty is cleared after the typed X, so Dirty after the click shows only whether a pull
        // happened.
        r.st.Dirty = 0;
        r.station.fs.write(kMenuSlot + "\\stemp1.4", test::menuTemplate("9"));
        QTest::mouseClick(control<CommandButton>(r.form.get(), "Command14"), c.button);
        EXPECT_EQ(r.st.Dirty, c.pulled ? 1 : 0);
        // Every case keeps the typed X at at(10, 19), pulled or not.
        EXPECT_EQ(r.form->grid().text()[std::size_t(at(10, 19))], 'X');
        // at(10, 6) = 2039; a pull puts "ENTREE9" there, otherwise the grid still shows "ENTREE ".
        EXPECT_EQ(r.form->grid().text().substr(std::size_t(at(10, 6)), 7), c.pulled ? "ENTREE9" : "ENTREE ");
        EXPECT_EQ(r.caption(), captionFor("1", "1", kDay1));
    }
}

// The search box types over the character at its caret, also before Enter
// searches; the hit and the emptying by Up in the grid show in the boxes.
TEST(Form1, SearchBoxTypesOverAndItsBoxesFollowTheSearch) {
    Rig r;
    std::string list;
    // Six blank records of 202 bytes (200 and CR LF) come first, so the three items below are
    // records 7, 8 and 9.
    for (int i = 1; i <= 6; ++i) list += test::record("", 202);
    for (const char* name : {"Beef Stew", "Baked Chicken", "Lamb Stew"}) {
        std::string rec(200, ' ');
        // Each item carries "1C" in 2-5 and its name in 12-36.
        setField(rec, 2, 4, "1C");
        setField(rec, 12, 25, name);
        list += rec + "\r\n";
    }
    r.station.fs.write(kMenuSlot + "\\ENTREE.ML", list);
    ASSERT_TRUE(r.start());
    r.form->grid().setSelStart(at(10, 19));
    TextBox* text8 = r.box("Text8");
    text8->setFocus();
    // "BXKED" starts with a wrong letter at index 1 that the first key types over.
    text8->setText("BXKED");

    struct Key { const char* name; int caret; Qt::Key key; char typed; const char* text; int selLength; };
    const Key kKeys[] = {
        {"a letter replaces the one at the caret", 1, Qt::Key_unknown, 'A', "BAKED", 0},
        {"Left moves without choosing", 2, Qt::Key_Left, 0, "BAKED", 0},
        {"Backspace deletes before the caret", 5, Qt::Key_Backspace, 0, "BAKE", 0},
        {"at the end a letter is added", 4, Qt::Key_unknown, 'D', "BAKED", 0},
        {"Enter chooses the character, then searches", 1, Qt::Key_Return, 0, "BAKED", 1},
    };
    for (const auto& k : kKeys) {
        SCOPED_TRACE(k.name);
        text8->setSelStart(k.caret);
        if (k.typed) QTest::keyClick(text8, k.typed);
        else QTest::keyClick(text8, k.key);
        EXPECT_EQ(text8->Text(), k.text);
        EXPECT_EQ(text8->SelLength(), k.selLength);
    }
    EXPECT_TRUE(r.dlg.shown().empty());
    // Baked Chicken is record 8: six blanks, Beef Stew at 7, Baked Chicken at 8.
    EXPECT_EQ(r.st.ItemNo, 8);
    // The hit's number, two blanks and its 25-wide name field.
    EXPECT_EQ(r.box("Text9")->Text(), "8  Baked Chicken            ");

    // Up in the grid empties both boxes on the screen, the hit is kept.
    r.gridView()->setFocus();
    QTest::keyClick(r.gridView(), Qt::Key_Up);
    EXPECT_EQ(text8->Text(), "");
    EXPECT_EQ(r.box("Text9")->Text(), "");
    // The hit survives in the state though both boxes are emptied on screen.
    EXPECT_EQ(r.st.ItemNo, 8);
}

// A save that fails never lets the edit go: the window neither moves to
// another day nor ends, and the edit is saved once the folder is back.
TEST(Form1, AFailedSaveKeepsTheEditAndTheWindow) {
    enum How { DayBox, DaySpinner, FacilityBox, FingerFoods, Exit };
    struct Case { const char* name; How how; };
    const Case kCases[] = {
        {"moving to day 2 by the box", DayBox},     {"the day spinner", DaySpinner},
        {"Enter in Fac #", FacilityBox},            {"the FF check box", FingerFoods},
        {"the x button", Exit},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Rig r;
        ASSERT_TRUE(r.start());
        r.typeInGrid(at(10, 19), 'X');
        const auto folder = r.station.fs.hostPath(kMenuSlot + "\\smenu4");
        // Removing the whole day folder makes the save of day 1 fail on each route below.
        std::filesystem::remove_all(folder);
        auto* check3 = control<CheckBox>(r.form.get(), "Check3");
        switch (c.how) {
        case DayBox: r.enterIn("Text1", "2"); break;
        case DaySpinner: r.clickSpinner("UpDown1", true); break;
        case FacilityBox: r.enterIn("Text7", "1"); break;
        case FingerFoods:
            QTest::mouseClick(check3, Qt::LeftButton, {}, QPoint(4, check3->height() / 2));
            break;
        case Exit:
            QTest::mouseClick(control<CommandButton>(r.form.get(), "Command3"), Qt::LeftButton);
            break;
        }
        // Every route gives the same single message naming day 1.
        EXPECT_EQ(r.dlg.texts(), std::vector<std::string>{kDay1 + " could not be saved."});
        EXPECT_EQ(r.quitCode, -1);
        EXPECT_EQ(r.st.Dirty, 1);
        EXPECT_EQ(r.caption(), captionFor("1", "1", kDay1));
        EXPECT_EQ(r.box("Text1")->Text(), "1");
        // Facility box, FF check, finger-food flag and day spinner are all back as before the
        // attempt.
        EXPECT_EQ(r.box("Text7")->Text(), "");
        EXPECT_EQ(check3->Value(), 0);
        EXPECT_EQ(r.st.FFFlag, 0);
        EXPECT_EQ(control<Spinner>(r.form.get(), "UpDown1")->Value(), 1);
        EXPECT_EQ(r.form->grid().text()[std::size_t(at(10, 19))], 'X');

        // The folder comes back without the day: the save asks before it
        // makes the day anew.
        std::filesystem::create_directories(folder);
        // "Yes" answers the question about saving the day anew.
        r.dlg.addAnswer("Yes");
        r.form->Command3_Click();
        // texts().back() is the newest message; the earlier failure message is still before it.
        EXPECT_EQ(r.dlg.texts().back(), kDay1 + " is not there now.  Yes=Save It Anew.  No=Do Not Save Now.");
        EXPECT_EQ(r.quitCode, 0);
        std::string day1 = test::menuTemplate();
        day1[std::size_t(at(10, 19))] = 'X';
        EXPECT_EQ(r.read(kDay1), day1);
    }
}

}  // namespace
}  // namespace ltc::menu

namespace ltc::menu {
namespace {

// "&Print" in the window: the caption shows the progress while the pages go
// out, and a close asked for meanwhile waits for the print to end.
TEST(Form1Print, CloseDuringThePrintWaitsForItsEnd) {
    Rig r;
    // A day 2 file for the print to read besides day 1.
    r.station.fs.write(kMenuSlot + "\\smenu4\\M2T1.4", test::menuTemplate());
    ASSERT_TRUE(r.start());
    // With these boxes the print gives two PDF files, counted below.
    r.box("Text3")->setText("1");
    r.box("Text4")->setText("2");
    r.box("Text6")->setText("1");
    std::string during;
    int quitDuring = -2;
    // Timers run while the window paints between records: the close comes
    // in the middle of the print.
    QTimer::singleShot(0, r.form.get(), [&] {
        during = r.caption();
        // The close during the print does not quit yet: quitCode is still -1 when it returns.
        r.form->close();
        quitDuring = r.quitCode;
    });
    auto* print = control<CommandButton>(r.form.get(), "Command1");
    // The click returns after the print, by which time the waiting close has run and set quitCode
    // to 0.
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_EQ(during, " Printing ..........");
    EXPECT_EQ(quitDuring, -1);
    EXPECT_EQ(r.quitCode, 0);
    int pdfs = 0;
    // The virtual "PDF" printer writes each page into the prints folder.
    for (const auto& e : std::filesystem::directory_iterator(r.station.fs.root() / "prints"))
        if (e.path().extension() == ".pdf") ++pdfs;
    EXPECT_EQ(pdfs, 2);
    EXPECT_TRUE(r.dlg.shown().empty());
}

}  // namespace
}  // namespace ltc::menu
