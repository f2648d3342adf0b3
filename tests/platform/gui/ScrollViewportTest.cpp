// The scroll bar's Change and Scroll events, and a picture box moved inside a
// clipping viewport, as the preview window uses them.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/gui/Controls.h"
#include "platform/gui/FormBuilder.h"

namespace ltc {
namespace {

// Picture2 is the viewport. The bars sit along its bottom and right edges. Its 1500 width comes
// out as the 100 pixels the clipping test checks.
const ControlSpec kTable[] = {
    {"Picture2", Kind::Picture, "", 0, 0, 1500, 1500},
    {"HScroll1", Kind::HScrollBar, "", 0, 1500, 1500, 255},
    {"VScroll1", Kind::VScrollBar, "", 1500, 0, 255, 1500},
};

TEST(ScrollBar, ChangeRunsForCodeAndClicksScrollWhileDragging) {
    QWidget form;
    buildControls(&form, kTable);
    auto* bar = control<ScrollBar>(&form, "HScroll1");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(control<ScrollBar>(&form, "VScroll1"), nullptr);
    EXPECT_EQ(control<ScrollBar>(&form, "VScroll1")->orientation(), Qt::Vertical);
    bar->setMin(-100);
    bar->setMax(5760);
    bar->setSmallChange(100);
    bar->setLargeChange(600);
    std::vector<std::string> events;
    bar->onChange = [&] { events.push_back("change " + std::to_string(bar->Value())); };
    bar->onScroll = [&] { events.push_back("scroll " + std::to_string(bar->Value())); };

    // Traced through: code sets 2000; a single step adds 100, giving 2100; a page step takes 600
    // off, giving 1500. While the thumb is held, each move gives Scroll (3000, 3100). Letting go
    // gives one Change at 3100, and -500 is clamped to the Min of -100.
    bar->setValueFromCode(2000);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    bar->setSliderDown(true);
    bar->setSliderPosition(3000);
    bar->setSliderPosition(3100);
    bar->setSliderDown(false);
    bar->setValueFromCode(-500);  // clamped to Min
    EXPECT_EQ(events, (std::vector<std::string>{"change 2000", "change 2100", "change 1500", "scroll 3000",
                                                "scroll 3100", "change 3100", "change -100"}));
}

TEST(PictureBox, NegativeOffsetsShowThePictureMovedAndClipped) {
    QWidget form;
    buildControls(&form, kTable);
    auto* viewport = control<QWidget>(&form, "Picture2");
    const ControlSpec pageRow{"Picture1", Kind::PictureBox, "", 0, 0, 3000, 3000};
    auto* page = qobject_cast<PictureBox*>(createControl(viewport, pageRow));
    ASSERT_NE(page, nullptr);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The ink is at x 150 in the image. Moving the page by -100 puts it at x 50 in the viewport,
    // with white at 49.
    for (int y = 0; y < 200; ++y) image.setPixel(150, y, qRgb(0, 0, 64));  // a column of ink at x 150
    page->setImage(image);
    page->move(-100, -20);
    form.resize(200, 200);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QImage shown = viewport->grab().toImage();
    ASSERT_EQ(shown.width(), 100);  // the viewport clips the page
    EXPECT_EQ(QColor(shown.pixel(50, 10)), QColor(0, 0, 64));
    EXPECT_EQ(QColor(shown.pixel(49, 10)), QColor(Qt::white));
    // The image keeps its own size, so the offset moves it without scaling it.
    EXPECT_EQ(page->image().size(), QSize(200, 200));
}

}  // namespace
}  // namespace ltc
