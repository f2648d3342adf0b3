// "&Print" on the demo station as it ships: days 1-7 to set 3 with serving
// sizes, each day's sheets with their header, portions, scoops, the special
// message and the dietitian's signature.
#include <gtest/gtest.h>

#include <filesystem>

#include "SheetFixtures.h"
#include "common/StationSetup.h"
#include "menu/core/MenuSettings.h"
#include "menu/print/Signature.h"

namespace ltc::menu {
namespace {
using namespace ltc::menu::test;
namespace fs = std::filesystem;

// Copies the demo station's c tree into a scratch station, loads its setup and stored print range,
// and checks that the range reads days 1 to 7 and set 3. It then prints the text sheets with
// serving sizes and a signature to a recording surface. Finally it counts the recorded calls: 7
// headers, at least 7 special messages, 21 signatures and 21 decoded pictures in all, plus the
// scoop strings and set 3's portion prefix in the text drawn at column 0.
TEST(TextSheetDemo, DaysOneToSevenOfTheDemoStation) {
    const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo/station";
    ASSERT_TRUE(fs::exists(demo / "c/qmt/setup/F.VKT")) << "the demo station is missing";
    FixtureStation station;
    // overwrite_existing replaces any file of the same name already under the fixture root, so the
    // demo's files are the ones read.
    fs::copy(demo / "c", station.root() / "c", fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    MenuState st;
    ASSERT_EQ(setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots), SetupStatus::Ok);
    ScriptedDialogs unasked;
    getset(st, unasked);
    const TextSheetRange stored = textSheetRange(st);
    EXPECT_EQ((std::vector<int>{stored.DayFrom, stored.DayTo, stored.SetTo}), (std::vector<int>{1, 7, 3}));
    TextSheetRange range = stored;
    range.sizes = true;  // "PutScoop Si&zes"
    // Signature on with initials set, so each sheet's signature line (counted below) is printed.
    st.SigOK = 1;
    st.SigInit = "jmr";
    st.PgLeft = kPageLeft;
    st.PgRight = kPageRight;

    RecordingSurface surface;
    ScriptedDialogs dlg("mealplot");
    ASSERT_TRUE(printTextSheets(st, surface, range, DateTime{2026, 12, 15, 9, 41, 37}, dlg, "PDF"));
    // The print must run from the stored range without showing any dialog.
    EXPECT_TRUE(dlg.shown().empty());

    int headers = 0, messages = 0, signatures = 0, decoded = 0;
    std::string all;
    for (const auto& d : surface.documents()) {
        EXPECT_EQ(d.end, DocumentEnd::Ended);
        for (const auto& c : d.calls) {
            // Each call must stay at or below y 12240; the drawn bytes are printed on failure to
            // show which line overran.
            EXPECT_LE(c.y1, 12240) << c.bytes;
            if (c.kind == CallKind::Picture && c.decoded) ++decoded;
            if (c.kind != CallKind::Text) continue;
            if (c.y1 == 150 && c.bytes.find("Maple Grove Care Center Menu Spread Sheet for Menu Day:") != std::string::npos) ++headers;
            if (c.x1 == 100 && c.bytes.rfind("Maple Grove Care Center - Fall/Winter Cycle Menu", 0) == 0) ++messages;
            if (c.bytes.rfind(st.Setup.StationStr[1] + "  RD LD #4471", 0) == 0) ++signatures;
            // Only text drawn at x 0 is gathered, so the scoop and portion checks below search the
            // sheet body lines.
            if (c.x1 == 0) all += c.bytes + "\n";
        }
    }
    EXPECT_EQ(headers, 7);
    EXPECT_GE(messages, 7);
    EXPECT_EQ(signatures, 21);
    EXPECT_EQ(decoded, 21);
    // Each scoop keeps the blank that withServingSize puts before the size, and the padding that
    // makes it three characters.
    for (const char* scoop : {" 3 OZ #10", " 4 OZ #10", " 1/2C #8 ", " 3/4C #6 ", " 1 CU #4 ", " 6 OZ #6 "})
        EXPECT_NE(all.find(scoop), std::string::npos) << scoop;
    EXPECT_NE(all.find("(2)"), std::string::npos) << "set 3's portion counts";
    EXPECT_NE(all.find(" SvSz Sc#"), std::string::npos);
}

}  // namespace
}  // namespace ltc::menu
