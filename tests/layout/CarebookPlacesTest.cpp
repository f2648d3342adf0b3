// carebook on the demo station, in each screen mode: the button "N&0 Cats"
// takes a click on its middle (no button lies over it), and the caret line's
// number shows whole in its label.
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoWindows.h"
#include "platform/core/Dialogs.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FixedEditView.h"
#include "platform/gui/FormBuilder.h"
#include "record/core/RecordLines.h"
#include "record/windows/form1.h"

namespace ltc::test {
namespace {

class CarebookDemo : public ::testing::TestWithParam<int> {
protected:
    DemoStation demo{GetParam()};
    ScriptedDialogs dialogs{"carebook"};
    record::form1 form{dialogs};
    void SetUp() override {
        form.onEnd = [] {};
        ASSERT_EQ(form.startUp(), record::StartUpOutcome::Running);
        QApplication::processEvents();
    }
};

TEST_P(CarebookDemo, AClickOnTheMiddleOfTheFoodCategoriesButtonShowsThem) {
    auto* cats = control<CommandButton>(&form, "Command33");
    ASSERT_NE(cats, nullptr);
    const QPoint middle = cats->geometry().center();
    QWidget* hit = form.childAt(middle);
    ASSERT_EQ(hit, cats) << "the middle of \"N&0 Cats\" lies under "
                         << (hit ? hit->objectName().toStdString() : std::string("nothing"));
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&form, middle));
    auto* list = form.findChild<QPlainTextEdit*>("Text3");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->toPlainText().startsWith(QString::fromLatin1(demo.st.read("c:\\qmt\\menu\\nocats.4").substr(0, 20).c_str())));
    EXPECT_TRUE(dialogs.shown().empty());
}

// The rightmost column of the label's picture that holds ink.
int lastInkColumn(QWidget* w) {
    const QImage img = w->grab().toImage();
    for (int x = img.width() - 1; x >= 0; --x)
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) return x;
    return -1;
}

TEST_P(CarebookDemo, TheCaretLineNumberShowsWholeOnLine131) {
    auto* editor = control<FixedEditView>(&form, "RichTextBox1");
    auto* label = control<Label>(&form, "Label1");
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(label, nullptr);
    // A click on line 131, as the user would make it.
    form.setSelStart(int(record::recordOffset(131, 2)));
    QApplication::processEvents();
    const QPoint at(int((1 - editor->firstVisibleColumn() + 0.5) * editor->charWidth()),
                    int((130 - editor->firstVisibleLine() + 0.5) * editor->rowHeight()));
    ASSERT_EQ(editor->offsetAt(at) / 82 + 1, 131);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(label->text().trimmed(), "131");
    EXPECT_TRUE(captionFits(label)) << label->font().pointSizeF() << " points";
    // Drawn whole: its ink ends inside the label, not at the label's edge.
    const int ink = lastInkColumn(label);
    EXPECT_GT(ink, label->width() / 2);
    EXPECT_LT(ink, label->width() - 1);
}

INSTANTIATE_TEST_SUITE_P(ScreenModes, CarebookDemo, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "mode" + std::to_string(info.param); });

}  // namespace
}  // namespace ltc::test
