// The built carebook on virtual screens of 1024 x 768 and 1920 x 1080, no
// window manager: each of its four dialogs opens with its middle at the
// screen's, and the main window, which the user cannot move, goes back to
// its place when moved.
#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>

#include "CarebookProcess.h"
#include "RecordFixture.h"

namespace ltc::record {
namespace {

using namespace test;

// The main window's caption ends with the keys that move to the next
// resident; the pick lists' captions name the resident too.
const QString kMainWindow = "Next  Resident$";

struct Dialog {
    const char* name;
    const char* openKey;  // in the record editor
    QString title;
    const char* closeKey;  // in the dialog: its own button's access key, or Esc
};
const Dialog kDialogs[] = {
    {"Form2", "alt+slash", "^Last Assessment Dates$", "alt+o"},
    {"GetRP", "alt+8", "^Assemble Raps$", "alt+c"},
    {"Meds", "alt+m", "Medications$", "Escape"},
    {"ICD9", "alt+i", "Diagnosis List$", "Escape"},
};

TEST(CarebookDialogs, OpenCentredOnTheScreen) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        VirtualDisplay display;
        ASSERT_TRUE(display.start(screen.width(), screen.height())) << display.error().toStdString();
        FixtureStation st;
        layStation(st);
        st.write("c:\\qmt\\ref\\ICD911.VKT", put(put(std::string(42, ' '), 1, "401.9"), 10, "HYPERTENSION") + "\r\n");
        st.write("c:\\qmt\\ref\\Meds", fixedLines({"  MEDICATIONS", "", "", "", "     ASPIRIN"}, 80));
        ProgramRun r;
        start(r, st, "", display.name());
        ASSERT_TRUE(display.focusWindow(kMainWindow)) << "no carebook window" << state(r);
        const QPoint middle(screen.width() / 2, screen.height() / 2);
        for (const Dialog& d : kDialogs) {
            SCOPED_TRACE(d.name);
            ASSERT_TRUE(display.focusWindow(kMainWindow)) << state(r);
            display.xdotool({"key", d.openKey});
            const QString window = display.findWindow(d.title);
            ASSERT_FALSE(window.isEmpty()) << "the dialog did not open" << state(r);
            const QRect place = display.geometry(window);
            ASSERT_FALSE(place.isEmpty());
            const QPoint off = place.topLeft() + QPoint(place.width() / 2, place.height() / 2) - middle;
            EXPECT_LE(std::abs(off.x()), 2) << place.x() << "," << place.y() << " " << place.width() << "x"
                                            << place.height();
            EXPECT_LE(std::abs(off.y()), 2) << place.x() << "," << place.y() << " " << place.width() << "x"
                                            << place.height();
            display.xdotool({"windowfocus", "--sync", window});
            display.xdotool({"key", d.closeKey});
            EXPECT_TRUE(waitFor([&] { return display.xdotool({"search", "--onlyvisible", "--name", d.title}).isEmpty(); }))
                << "the dialog did not close";
        }

        // Moved by another client (as a window manager moves a dragged
        // window), the main window goes back to the screen's left edge.
        const QString main = display.findWindow(kMainWindow);
        const QRect before = display.geometry(main);
        EXPECT_EQ(before.x(), 0);
        display.xdotool({"windowmove", "--sync", main, "200", "150"});
        EXPECT_TRUE(waitFor([&] { return display.geometry(main).topLeft() == before.topLeft(); }))
            << display.geometry(main).x() << "," << display.geometry(main).y();

        r.p.kill();
        r.p.waitForFinished(10000);
        EXPECT_EQ(slurp(r.log), "");
    }
}

}  // namespace
}  // namespace ltc::record
