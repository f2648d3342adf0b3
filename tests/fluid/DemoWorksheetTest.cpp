// The demo station's worksheet as a nurse types into it: its template's mask
// line keeps the form's labels and units as they are and opens the eight
// amounts the worksheet program fills in.
#include <filesystem>
#include <gtest/gtest.h>

#include "FluidFixture.h"
#include "ScriptedFluidHost.h"
#include "fluid/HydEditor.h"
#include "fluid/Worksheet.h"
#include "fluid/WorksheetPrint.h"
#include "platform/core/Fields.h"

namespace ltc::fluid {
namespace {

namespace fs = std::filesystem;

class DemoWorksheet : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo" / "station";
        ASSERT_TRUE(fs::exists(demo / "c" / "qmt" / "fluidtpl" / "hyd.4")) << "the demo station is missing";
        fs::copy(demo, st.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        // The demo's current resident: 1500 cc, split 900 / 600.
        ASSERT_EQ(openHYD(s, host), LoadHyd::Loaded);
        ASSERT_EQ(s.HydTmpl, "c:\\qmt\\fluidtpl\\hyd.4");
    }
    // Character numbered p (1-based, as hydEditable counts) of line, column.
    static int at(int line, int col) { return (line - 1) * kHydLineLength + col; }

    test::FixtureStation st;
    test::ScriptedFluidHost host;
    FluidState s;
};

TEST_F(DemoWorksheet, LabelsAndUnitsAreProtectedAndTheAmountsOpen) {
    struct Label {
        int line, col;
        const char* text;
    };
    const Label kLabels[] = {
        {37, 17, "Fluid allowance"}, {37, 38, "cc per 24 hours"}, {39, 3, "Resident:"},
        {41, 3, "Diet:"},            {43, 3, "DIETARY"},          {43, 43, "NURSING"},
        {46, 3, "Per day"},          {46, 18, "cc"},              {46, 45, "Per day"},
        {49, 3, "Breakfast"},        {49, 17, "cc"},              {49, 43, "Day shift"},
        {49, 66, "cc"},              {51, 3, "Lunch"},            {51, 17, "cc"},
        {51, 43, "Evening shift"},   {51, 66, "cc"},              {53, 3, "Supper"},
        {53, 17, "cc"},              {53, 43, "Night shift"},     {53, 66, "cc"},
    };
    for (const Label& l : kLabels) {
        SCOPED_TRACE(std::to_string(l.line) + ":" + std::to_string(l.col) + " " + l.text);
        const std::string text = l.text;
        ASSERT_EQ(field(hydLine(s.HydText, l.line), l.col, int(text.size())), text);
        for (int i = 0; i < int(text.size()); ++i) {
            if (text[std::size_t(i)] == ' ') continue;
            EXPECT_FALSE(hydEditable(s, at(l.line, l.col + i))) << "column " << l.col + i;
        }
    }
    struct Amount {
        int line, col;
        const char* text;
    };
    const Amount kAmounts[] = {
        {46, 14, "900"}, {46, 58, "600"}, {49, 13, "300"}, {49, 62, "300"},
        {51, 13, "300"}, {51, 62, "200"}, {53, 13, "300"}, {53, 62, "100"},
    };
    for (const Amount& a : kAmounts) {
        SCOPED_TRACE(std::to_string(a.line) + ":" + std::to_string(a.col));
        ASSERT_EQ(field(hydLine(s.HydText, a.line), a.col, 3), a.text);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(hydEditable(s, at(a.line, a.col + i))) << "column " << a.col + i;
    }
}

TEST_F(DemoWorksheet, TypingOnTheBreakfastLabelWritesTheAmount) {
    // The caret before "Breakfast": the keys land in the amount beside it.
    host.model.setSelStart(at(49, 3) - 1);
    for (char c : std::string("25")) {
        int key = c;
        hydKeyPress(host.model, s, key);
    }
    EXPECT_EQ(field(hydLine(s.HydText, 49), 1, 20), "\xb3 Breakfast\xb3" "250 cc  ");
    EXPECT_EQ(host.model.text(), s.HydText);
}

// The demo residents whose diet orders run over two fields of line 8, and
// the one whose allowance comes from an older note: the sign's headline and
// its amounts from the demo template's row, and what the nurse is told.
TEST_F(DemoWorksheet, TheSignsOfTheDemoResidents) {
    struct Case {
        const char* resId;
        std::vector<std::string> sign;  // the headline and the eight amounts as the sign prints them
        std::vector<std::string> boxes;
    };
    const Case kCases[] = {
        {"10234",
         {"1500 cc Fluid Restriction", "900 cc/day", "600 cc/day", "Brk: 300 cc", "Lch: 300 cc", "Sup: 300 cc",
          "Day Shift: 300 cc", "Eve Shift: 200 cc", "Night Shift: 100 cc"},
         {}},
        {"10235",
         {"1200 cc Fluid Restriction", "720 cc/day", "480 cc/day", "Brk: 240 cc", "Lch: 240 cc", "Sup: 240 cc",
          "Day Shift: 240 cc", "Eve Shift: 160 cc", "Night Shift: 80 cc"},
         {"The fluid allowance 1200 cc was taken from line 60 of the record: \"FLUID RESTRICTION 1200 CC PER DAY, MD "
          "ORDER 12-02-26\"; the diet order reads \"NO ADDED SALT 2 GM NA\"."}},
        {"10236",
         {"800  cc Fluid Restriction", "480 cc/day", "320 cc/day", "Brk: 160 cc", "Lch: 160 cc", "Sup: 160 cc",
          "Day Shift: 160 cc", "Eve Shift: 120 cc", "Night Shift: 40 cc"},
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.resId);
        FluidState r;
        ASSERT_EQ(setfac(r.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
        r.setup.ResId = c.resId;
        test::ScriptedFluidHost h;
        ASSERT_EQ(openHYD(r, h), LoadHyd::Loaded);
        ASSERT_FALSE(printSignRun(r, h));
        EXPECT_EQ(h.boxes.texts(), c.boxes);
        ASSERT_EQ(h.printed.size(), 1u);
        for (const std::string& text : c.sign) EXPECT_NE(h.printed[0].findText(text), nullptr) << text;
    }
}

}  // namespace
}  // namespace ltc::fluid
