// Diet orders as dietitians type them, in one field of line 8 or over two,
// on three records: one with the note of an old fluid restriction in line 60,
// one with a nourishment of 600 cc in line 54, and one whose lines 50-70 name
// servings only. What the worksheet makes of each: the allowance (in the
// worksheet and on the sign's headline) or the notice that names the order as
// typed. Only an order naming no allowance lets the older lines give one, and
// the worksheet then says which line it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "FluidFixture.h"
#include "ScriptedFluidHost.h"
#include "fluid/Worksheet.h"
#include "fluid/WorksheetPrint.h"
#include "platform/core/Fields.h"

namespace ltc::fluid {
namespace {

using test::put;
using Placements = std::multimap<int, std::pair<int, std::string>>;

const Placements kOldNote = {{2, {5, "118-B"}},
                             {2, {15, "Harold Brennan"}},
                             {50, {1, test::kSep + "         Likes: coffee, toast, soups"}},
                             {52, {1, test::kSep + "         Juice 240cc at med pass"}},
                             {60, {1, test::kSep + "         FLUID RESTRICTION 1200 CC PER DAY, MD ORDER 12-02-26"}},
                             {60, {80, test::kSep}}};
const Placements kNourishment = {{2, {5, "121-A"}},
                                 {2, {15, "Margaret Osei"}},
                                 {51, {1, test::kSep + "                                         Renal shake 120cc"}},
                                 {54, {1, test::kSep + "         water 600 cc with meds"}},
                                 {60, {1, test::kSep + "Cranberry juice 120cc            D-02-26"}}};
const Placements kServingsOnly = {{2, {5, "121-A"}},
                                  {2, {15, "Margaret Osei"}},
                                  {51, {1, test::kSep + "                                         Renal shake 120cc"}},
                                  {54, {1, test::kSep + "         Nourishment: renal shake 120cc at HS"}},
                                  {60, {1, test::kSep + "Cranberry juice 120cc            D-02-26"}}};

struct Record {
    const char* name;
    const Placements* lines;
};
const Record kRecords[] = {{"old note", &kOldNote}, {"nourishment", &kNourishment}, {"servings only", &kServingsOnly}};

// What a nurse meets: the allowance ("" for none) and the boxes, in order.
struct Outcome {
    std::string amount;
    std::vector<std::string> boxes;
};

Outcome take(const std::string& amount) { return {amount, {}}; }
Outcome noSplit(const std::string& amount, const std::string& shown) {
    return {amount, {"c:\\qmt\\fluidtpl\\hyd.4 has no split for " + shown + " cc: the sign's shift amounts are blank."}};
}
Outcome unread(const std::string& order) {
    return {"", {"The record's fluid allowance could not be read from \"" + order + "\"."}};
}
// An order naming no allowance, on each of the three records.
std::vector<Outcome> namesNone(const std::string& diet) {
    return {{"1200",
             {"The fluid allowance 1200 cc was taken from line 60 of the record: \"FLUID RESTRICTION 1200 CC PER DAY, "
              "MD ORDER 12-02-26\"; the diet order reads \"" + diet + "\"."}},
            {"600 ",
             {"The fluid allowance 600 cc was taken from line 54 of the record: \"water 600 cc with meds\"; the diet "
              "order reads \"" + diet + "\"."}},
            {"", {"No fluid allowance could be read from the record; its diet order reads \"" + diet + "\"."}}};
}

// The order in fields 3 and 4 of line 8 (columns 33 and 51), after "NO ADDED
// SALT" in field 2; outcomes holds one outcome for every record, or one per
// record.
struct Order {
    const char* field3;
    const char* field4;
    std::vector<Outcome> outcomes;
};

class OrdersAsTyped : public ::testing::Test {
protected:
    void SetUp() override {
        test::layStation(st);
        // Split rows for 1500, 800 (the fixture's), 1200 and 600; the other
        // allowances of the table show the missing split.
        auto l = test::templateLines();
        l[11] = test::splitRow("1200", {"720", "240", "240", "240", "480", "240", "160", " 80"});
        l[12] = test::splitRow("600 ", {"360", "120", "120", "120", "240", "120", " 80", " 40"});
        st.write(test::kTemplatePath, test::joinLines(l));
    }
    test::FixtureStation st;
};

TEST_F(OrdersAsTyped, TheAllowanceOrTheNoticeAndTheSignsHeadline) {
    const Order kOrders[] = {
        // Over two fields: the join is a blank.
        {"FR 1,500", "CC", {take("1500")}},
        {"1 500", "CC", {unread("1 500  CC")}},
        {"FR 1.500", "CC", {unread("1.500  CC")}},
        {"FLUID 1,500", "CC PER DAY", {take("1500")}},
        {"FR 2,000", "CC", {noSplit("2000", "2000")}},
        {"1,200", "CC/DAY", {take("1200")}},
        {"1500", "ML", {unread("1500  ML")}},
        {"FLUID 1500", "CC/DAY", {take("1500")}},
        {"1500", "CC", {take("1500")}},
        {"2000 CC or", "less", {noSplit("2000", "2000")}},
        {"FR 12,000", "CC", {unread("12,000  CC")}},
        {"FR 1.5", "L DAILY", {unread("1.5  L")}},
        {"FR 1", "500CC", {unread("1  500CC")}},
        {"MECH SOFT FR1", "500CC", {unread("1 500CC")}},  // a full field joins with one blank
        {"CCHO", "1500CC FR", {take("1500")}},
        // A thousands comma beside the join: one number or two?
        {"FR 1,", "500 CC", {unread("1,  500 CC")}},
        {"FLUID RESTR 1", ",500 CC", {unread("1 ,500 CC")}},
        {"FR 1200 -", "1500CC", {unread("1200 -  1500CC")}},
        {"240CC JUICE", "FR 1500CC", {take("1500")}},
        // In one field.
        {"FR1500CC", "", {take("1500")}},
        {"FL1500CC", "", {take("1500")}},
        {"FR-1500CC", "", {take("1500")}},
        {"FR:1500CC", "", {take("1500")}},
        {"FR.1500CC", "", {take("1500")}},
        {"(1500CC)", "", {take("1500")}},
        {"~1500cc", "", {take("1500")}},
        {"<1500cc", "", {take("1500")}},
        {"1.500 cc", "", {unread("1.500 cc")}},
        {"1500 CC FR", "", {take("1500")}},
        {"1500cc", "", {take("1500")}},
        {"1,500 cc", "", {take("1500")}},
        {"1,500cc", "", {take("1500")}},
        {"1500  cc", "", {unread("1500  cc")}},
        {".1500 cc", "", {unread(".1500 cc")}},
        {"FR 1200CC", "", {take("1200")}},
        {"1500CC/24H", "", {take("1500")}},
        {"FR=1500 CC", "", {take("1500")}},
        {"1500CC's", "", {take("1500")}},
        {"1500cc max", "", {take("1500")}},
        {"", "FR 1500 CC 8-8", {take("1500")}},
        {"FR 2,000 CC", "", {noSplit("2000", "2000")}},
        {"800 cc FLUID", "RESTRICTION", {take("800 ")}},
        {"1500.5 cc", "", {unread("1500.5 cc")}},
        {"12,000 cc", "", {unread("12,000 cc")}},
        {"1 500 cc", "", {unread("1 500 cc")}},
        {"1500 ml", "", {unread("1500 ml")}},
        {"1.5 L", "", {unread("1.5 L")}},
        {"1500 c.c.", "", {unread("1500 c.c.")}},
        {"1500mL", "", {unread("1500mL")}},
        {"1500 MLS", "", {unread("1500 MLS")}},
        {"2 LITERS", "", {unread("2 LITERS")}},
        {"1.5 litre", "", {unread("1.5 litre")}},
        // A range or a sum: no one amount for certain.
        {"1200-1500CC", "", {unread("1200-1500CC")}},
        {"1200/1500CC", "", {unread("1200/1500CC")}},
        {"1000+500CC", "", {unread("1000+500CC")}},
        {"240-250CC", "JUICE FR1500CC", {take("1500")}},  // a serving's range passes on
        // Allowances the template has no split row for.
        {"2000 CC FR", "", {noSplit("2000", "2000")}},
        {"1250 CC FR", "", {noSplit("1250", "1250")}},
        {"750 CC FR", "", {noSplit("750 ", "750")}},
        {"2400 CC FR", "", {noSplit("2400", "2400")}},
        {"500 CC FR", "", {noSplit("500 ", "500")}},
        // No allowance named: the older lines are searched.
        {"NO FR", "", namesNone("NO ADDED SALT NO FR")},
        {"CCHO", "", namesNone("NO ADDED SALT CCHO")},
        {"240CC JUICE", "", namesNone("NO ADDED SALT 240CC JUICE")},
    };
    for (const Order& o : kOrders) {
        ASSERT_LE(std::string(o.field3).size(), 13u) << o.field3;
        ASSERT_LE(std::string(o.field4).size(), 14u) << o.field4;
        ASSERT_TRUE(o.outcomes.size() == 1 || o.outcomes.size() == std::size(kRecords)) << o.field3;
        for (std::size_t r = 0; r < std::size(kRecords); ++r) {
            const Outcome& want = o.outcomes[o.outcomes.size() == 1 ? 0 : r];
            SCOPED_TRACE(std::string(kRecords[r].name) + ", order \"" + o.field3 + "\" | \"" + o.field4 + "\"");
            Placements record = *kRecords[r].lines;
            record.insert({8, {15, "NO ADDED SALT"}});
            record.insert({8, {33, o.field3}});
            record.insert({8, {51, o.field4}});
            st.write(test::recordPath("10234"), test::recordFile(record));
            std::filesystem::remove(st.hostPath(test::worksheetPath("10234")));

            FluidState s;
            ASSERT_EQ(setfac(s.setup, SetupFlavour::Menu, kSipcalcSlots), SetupStatus::Ok);
            test::ScriptedFluidHost h;
            ASSERT_EQ(loadHYD(s, h), LoadHyd::Loaded);
            EXPECT_EQ(s.FluidAmt, want.amount);
            EXPECT_EQ(field(hydLine(s.HydText, 37), 33, 4), padCut(want.amount, 4));
            EXPECT_EQ(h.boxes.texts(), want.boxes);

            ASSERT_FALSE(printSignRun(s, h));
            ASSERT_EQ(h.printed.size(), 1u);
            const RecordedCall* headline = nullptr;
            for (const RecordedCall& c : h.printed[0].calls)
                if (c.kind == CallKind::Text && c.y1 == 1300) headline = &c;
            ASSERT_NE(headline, nullptr);
            EXPECT_EQ(headline->bytes, padCut(want.amount, 4) + " cc Fluid Restriction");
        }
    }
}

}  // namespace
}  // namespace ltc::fluid
