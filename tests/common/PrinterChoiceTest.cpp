/*
 * Checks the printer choice rules: printerField pads or cuts a name to 40 characters,
 * choosePrinter matches such a stored field against the installed names and otherwise falls back
 * to a default index, and defaultPrinterIndex picks the start-up printer by exact name.
 */
#include "common/PrinterChoice.h"

#include <gtest/gtest.h>

namespace ltc {
namespace {

// The name runs past 40 characters, so cutting the field shows.
const std::string kLong45 = "Kitchen Laser Printer on the second floor 12";  // 44 characters

TEST(PrinterChoice, FieldIsPaddedOrCutToForty) {
    EXPECT_EQ(printerField("PDF"), "PDF" + std::string(37, ' '));
    EXPECT_EQ(printerField(kLong45), kLong45.substr(0, 40));
    EXPECT_EQ(printerField(""), std::string(40, ' '));
}

TEST(PrinterChoice, StoredFieldAgainstInstalledPrinters) {
    struct Case {
        const char* name;
        std::vector<std::string> printers;
        std::string stored;
        int defaultIndex;
        PrinterPick expected;
    };
    const std::vector<std::string> three = {"Nurses Station", "PDF", "Kitchen"};
    // The "last match" row shows the comparison is on the first 40 characters only: the third
    // name, extended past 40 by "99", still matches, and it beats index 0 because the later match
    // wins. A default of 7 in a three-name list comes back as 2, the last index. An empty list
    // gives -1.
    const Case cases[] = {
        {"exact match", three, printerField("PDF"), 2, {1, true}},
        {"no match falls back to the default", three, printerField("Gone"), 2, {2, false}},
        {"case counts", three, printerField("pdf"), 0, {0, false}},
        {"a blank field matches nothing", three, std::string(40, ' '), 1, {1, false}},
        {"an unpadded name is not the field", three, "PDF", 0, {0, false}},
        {"last match wins on the first 40 characters",
         {kLong45, "PDF", kLong45.substr(0, 40) + "99"}, printerField(kLong45), 1, {2, true}},
        {"two equal names: the later one", {"PDF", "PDF", "Kitchen"}, printerField("PDF"), 2, {1, true}},
        {"default outside the list is kept inside", three, printerField("Gone"), 7, {2, false}},
        {"empty list", {}, printerField("PDF"), 0, {-1, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PrinterPick got = choosePrinter(c.printers, c.stored, c.defaultIndex);
        EXPECT_EQ(got.index, c.expected.index);
        EXPECT_EQ(got.matched, c.expected.matched);
    }
}

// The last equal name wins (index 2 of "A", "B", "A"). When no name is equal, and also for an
// empty list, the result is 0, unlike choosePrinter's -1.
TEST(PrinterChoice, StartupDefaultIsTheLastEqualName) {
    EXPECT_EQ(defaultPrinterIndex({"A", "B", "A"}, "A"), 2);
    EXPECT_EQ(defaultPrinterIndex({"A", "B"}, "B"), 1);
    EXPECT_EQ(defaultPrinterIndex({"A", "B"}, "C"), 0);
    EXPECT_EQ(defaultPrinterIndex({}, "C"), 0);
}

}  // namespace
}  // namespace ltc
