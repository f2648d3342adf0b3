// Every window of the three programs on the demo station, in each screen
// mode, at the faces and sizes the suite draws: every visible caption, label
// and check box text fits its control, and no two visible controls cover one
// another but the pairs placed so on purpose, each listed with its reason.
#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "DemoWindows.h"
#include "LayoutWalk.h"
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

INSTANTIATE_TEST_SUITE_P(Programs, EveryWindow, ::testing::ValuesIn(kDemoPrograms),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace ltc::test
