// The food-category list: the facility's file, the fallback, neither.
#include "record/entries/FoodCategories.h"

#include <gtest/gtest.h>

#include "EntryStation.h"
#include "platform/core/RecordFile.h"

namespace ltc::record {
namespace {

using namespace test;

// Builds a category file of the given number of rows, each laid out by fixedLines at 80
// characters, so a case's expected list can be rebuilt from the same prefix and count.
std::string categories(const std::string& prefix, int lines) {
    std::vector<std::string> l;
    for (int n = 1; n <= lines; ++n) l.push_back(prefix + " category " + std::to_string(n));
    return fixedLines(l, 80);
}

// One scenario: whether the facility's file (nocats.4) and the fallback nocats.1 are written, and
// how many rows each holds.
struct CatCase {
    const char* name;
    bool facility, fallback;
    int lines;
};

const CatCase kCatCases[] = {
    {"the facility's file, its first 99 lines", true, true, 120},
    {"only nocats.1", false, true, 12},
    {"a file shorter than 99 lines shows its own", true, false, 15},
    {"neither", false, false, 0},
};

class FoodCategories : public EntryStation {};

TEST_F(FoodCategories, TheListShown) {
    for (const CatCase& c : kCatCases) {
        SCOPED_TRACE(c.name);
        // Either may be missing already.
        (void)deleteFile("c:\\qmt\\menu\\nocats.4");
        (void)deleteFile("c:\\qmt\\menu\\nocats.1");
        // State and boxes are reset each pass so a list or message from an earlier case cannot
        // carry into the next; slot 6 points at the menu folder both files live in.
        s = RecordState{};
        host.boxes = ActingDialogs{};
        SetupOptions o;
        o.slotPaths[6] = "c:\\qmt\\menu";
        open(recordText({}), true, o);
        if (c.facility) st.write("c:\\qmt\\menu\\nocats.4", categories("facility", c.lines));
        if (c.fallback) st.write("c:\\qmt\\menu\\nocats.1", categories("shared", c.lines));
        const std::optional<std::string> list = putcats(s, host);
        // With neither file, putcats returns no list and shows one box that names the fallback
        // path, not the facility's.
        if (!c.facility && !c.fallback) {
            EXPECT_FALSE(list);
            EXPECT_EQ(host.boxes.texts(),
                      std::vector<std::string>{"c:\\qmt\\menu\\nocats.1 Food Category File NOT FOUND."});
            continue;
        }
        ASSERT_TRUE(list);
        const std::string file = categories(c.facility ? "facility" : "shared", c.lines);
        // The list is the file's first 99 rows at 82 bytes a row: 120 rows give 8118 bytes, while
        // 12 or 15 rows give the whole file. When both files exist the facility's text is
        // expected.
        EXPECT_EQ(*list, file.substr(0, std::min<std::size_t>(file.size(), 99 * 82)));
        EXPECT_TRUE(host.boxes.texts().empty());
    }
}

}  // namespace
}  // namespace ltc::record
