// The runs that write many day files (the copy window, the upload's copy of
// another installation's days) on a disk that takes no more than a few bytes
// of any file: each says once that the disk is full, in the words the other
// savers use, and writes nothing after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "UploadFixtures.h"
#include "menu/tools/CopyDays.h"

namespace ltc::menu {
namespace {

using test::dayPath;

struct Caption : CopyCaption {
    std::string current = kForm3Caption;
    std::string text() override { return current; }
    void show(const std::string& c) override { current = c; }
};

TEST(FullDiskRuns, ARunSaysTheDiskIsFullOnceAndWritesNoMore) {
    struct Run {
        const char* name;
        std::function<void(test::UploadRig& r)> go;
    };
    const Run kRuns[] = {
        {"the copy of day 1 onto new days 4-9",
         [](test::UploadRig& r) {
             Caption caption;
             (void)copyRun(r.st, r.host, {.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "4", .Text6 = "9"},
                           caption);
         }},
        {"the copy of lines 4-44 of day 1 onto new days 4-9",
         [](test::UploadRig& r) {
             Caption caption;
             (void)copyRun(r.st, r.host, {.Text1 = "1", .Text3 = "4", .Text4 = "44", .Text5 = "4", .Text6 = "9"},
                           caption);
         }},
        {"the upload's copy of another installation's days 1-3 onto days 4-6",
         [](test::UploadRig& r) {
             r.boxes("c:\\qmt\\revazer", "4", "6", "1", "1");
             r.st.Boxes.Form5.Text7 = "3";
             r.st.Boxes.Form5.Text5 = "2";
             r.st.Boxes.Form5.Text6 = "4";
             r.upload.Command1_Click();
         }},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.name);
        test::UploadRig r;
        r.fs().write(test::kSmart1, test::smartText({}));
        for (int s = 1; s <= 3; ++s) {
            r.fs().write(dayPath(1, s), test::menuTemplate("D1S" + std::to_string(s)));
            r.fs().write("c:\\qmt\\revazer\\M" + std::to_string(s) + "T1.2", test::menuTemplate("R" + std::to_string(s)));
        }
        {
            test::FileSizeLimit full(1000);
            run.go(r);
        }
        EXPECT_EQ(r.host.dlg.texts(), std::vector<std::string>{dayPath(4) + " cannot be written: the disk is full."});
        for (int d = 4; d <= 9; ++d)
            for (int s = 1; s <= 3; ++s) EXPECT_FALSE(r.fs().exists(dayPath(d, s))) << d << " " << s;
    }
}

}  // namespace
}  // namespace ltc::menu
