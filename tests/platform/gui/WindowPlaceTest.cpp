// Where windows stand: centred when opened (first shown, and after their
// frame closed them), kept where the user left them when only hidden; and a
// window the user may not move put back when the window system moves it.
#include "platform/gui/WindowPlace.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace ltc {
namespace {

QPoint screenMiddle() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return {area.x() + area.width() / 2, area.y() + area.height() / 2};
}

QPoint middleOf(const QWidget& w) {
    const QRect r = w.frameGeometry();
    return {r.x() + r.width() / 2, r.y() + r.height() / 2};
}

// The window system moves the window, as a drag of its title bar does.
void dragTo(QWidget& w, QPoint place) {
    w.windowHandle()->setFramePosition(place);
    QTest::qWait(50);
}

TEST(CentreWhenOpened, FirstShownAndAfterItsFrameClosedIt) {
    QWidget w(nullptr, Qt::Window);
    w.setFixedSize(197, 86);
    centreWhenOpened(w);
    w.show();
    EXPECT_LE((middleOf(w) - screenMiddle()).manhattanLength(), 2);

    // Moved by the user and only hidden: it opens where it was left.
    w.move(10, 20);
    w.hide();
    w.show();
    EXPECT_EQ(w.pos(), QPoint(10, 20));

    // Its frame closed it: it opens centred again, as a window made anew.
    w.close();
    w.show();
    EXPECT_LE((middleOf(w) - screenMiddle()).manhattanLength(), 2);
}

TEST(KeepPlace, PutBackWhenMovedAndTakesANewPlace) {
    QWidget w(nullptr, Qt::Window);
    w.setFixedSize(300, 200);
    keepPlace(w, {3, 22});
    w.show();
    EXPECT_EQ(w.pos(), QPoint(3, 22));
    dragTo(w, {150, 90});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.pos() == QPoint(3, 22); }, 2000)) << w.pos().x() << "," << w.pos().y();

    // The program itself gives it another place: that one is kept from then on.
    keepPlace(w, {0, 0});
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    dragTo(w, {40, 40});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.pos() == QPoint(0, 0); }, 2000));
}

TEST(KeepPlace, AWindowSystemThatInsistsHasItsWayAfterAFewTries) {
    QWidget w(nullptr, Qt::Window);
    w.setFixedSize(300, 200);
    keepPlace(w, {3, 22});
    w.show();
    // Each put-back answered at once with a place of the window system's own.
    int moves = 0;
    for (int i = 0; i < 20; ++i) {
        dragTo(w, {100 + i, 100});
        QTest::qWait(20);
        if (w.pos() == QPoint(3, 22)) ++moves;
    }
    EXPECT_GE(moves, 1);
    EXPECT_LE(moves, 3);
    EXPECT_EQ(w.pos(), QPoint(119, 100));
}

}  // namespace
}  // namespace ltc
