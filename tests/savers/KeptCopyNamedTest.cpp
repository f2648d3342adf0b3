// Every saver of a shared file, on a share client that takes the old file
// away and then refuses the new one: the save keeps what it was to save in
// "<name>.kept-XXXXXX" beside the file, and the saver's box names that copy,
// the only one left of the station's edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureStation.h"
#include "LosingRename.h"
#include "SaverTable.h"
#include "menu/tools/UploadFixtures.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/share/AtomicSave.h"
#include "platform/core/share/KeptCopies.h"

namespace ltc::saving {
namespace {

// The upload's copy of another installation's day over day 1, set 1: mine
// stands as facility 2's day 10.
Saver uploadCopy() {
    return {"the upload's copy of another installation's day", "c:\\qmt\\menu\\smenu4\\M1T1.4", 224, 130,
            [](const std::string&, const std::string& mine, const Answers& answers) {
                if (!saveFileAtomic("c:\\qmt\\revazer\\M10T1.2", mine)) return SaveResult{};
                menu::test::UploadWindows w;
                w.st.MenuFac = "4";
                for (const auto& a : answers) w.host.dlg.addAnswer(a);
                menu::Form5Boxes& b = w.st.Boxes.Form5;
                b.Text3 = "c:\\qmt\\revazer";
                b.Text4 = b.Text7 = "10";
                b.Text5 = "2";
                b.Text6 = "4";
                b.Text1 = b.Text2 = "1";
                w.upload.Command1_Click();
                const std::string now = loadFile("c:\\qmt\\menu\\smenu4\\M1T1.4", 1u << 20).value_or("");
                return SaveResult{now == mine, now, w.host.dlg.shown()};
            }};
}

TEST(KeptCopyNamed, EverySaversBoxNamesTheCopyItsSaveKept) {
    std::vector<Saver> all = saversAndWriters();
    all.push_back(uploadCopy());
    for (const Saver& s : all) {
        SCOPED_TRACE(s.name);
        test::FixtureStation fs;
        fs.write(s.path, original(s));
        fs.write("c:\\qmt\\menu\\smart1", menu::test::smartText({}));
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");  // the menu settings file's folder
        fs.write("c:\\qmt\\revazer\\.keep", "");      // another installation's days
        const std::string mine = withLine(s, original(s), 8, "this station's line 8");
        const std::string name = fs.hostPath(s.path).filename().string();
        SaveResult r;
        {
            test::LosingRename losing(name);
            r = s.save(original(s), mine, {});
            EXPECT_GT(losing.refused(), 0) << "the save came to its rename";
        }
        EXPECT_FALSE(r.saved);
        ASSERT_FALSE(fs.exists(s.path)) << "the client took the file away";

        const std::string named = " is kept in " + s.path + ".kept-";
        std::vector<std::string> naming;
        for (const auto& box : r.boxes)
            if (box.text.find(named) != std::string::npos) naming.push_back(box.text);
        // A writer of records leaves its box to its caller (the alert's
        // below): the failure it gives names the copy.
        if (r.boxes.empty() && !r.failure.ok) naming.push_back(failedSaveText(s.path + " not saved.", r.failure));
        std::string all;
        for (const auto& box : r.boxes) all += box.text + "\n";
        EXPECT_EQ(naming.size(), 1u) << (r.boxes.empty() ? std::string("no box") : all);
        if (naming.size() != 1u) continue;
        // The copy named holds this station's line: it is the edit itself.
        const std::size_t at = naming[0].find(named) + 12;
        const std::string kept = naming[0].substr(at, s.path.size() + 12);
        EXPECT_EQ(lineOf(s, fs.read(kept), 8), padCut("this station's line 8", std::size_t(s.width))) << kept;
    }
}

// A copy onto a day that is missing beside the copy a failed save kept of
// it: the dietitian hears where that menu is before the copy makes the day,
// and the kept copy stays.
TEST(KeptCopyNamed, ACopyOntoADayMissingBesideItsKeptCopySaysWhereThatMenuIs) {
    std::vector<Saver> copies;
    for (const Saver& s : saversAndWriters())
        if (std::string(s.name) == "the copy window's whole day") copies.push_back(s);
    copies.push_back(uploadCopy());
    ASSERT_EQ(copies.size(), 2u);
    for (const Saver& s : copies) {
        SCOPED_TRACE(s.name);
        test::FixtureStation fs;
        fs.write("c:\\qmt\\menu\\smart1", menu::test::smartText({}));
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");  // the menu settings file's folder
        fs.write("c:\\qmt\\revazer\\.keep", "");
        const std::string kept = s.path + ".kept-Ab12Cd";
        const std::string lost = withLine(s, original(s), 9, "the menu a save lost");
        fs.write(kept, lost);
        const std::string mine = withLine(s, original(s), 8, "this station's line 8");
        const SaveResult r = s.save(original(s), mine, {});
        EXPECT_TRUE(r.saved);
        EXPECT_EQ(fs.read(s.path), mine);
        ASSERT_EQ(r.boxes.size(), 1u);
        const std::string words = s.path + " is not there, but what was to be saved in it is kept in " + kept +
                                  ".  It is made anew from ";
        EXPECT_EQ(r.boxes[0].text.rfind(words, 0), 0u) << r.boxes[0].text;
        EXPECT_EQ(fs.read(kept), lost) << "the kept copy is left as it is";
    }
}

}  // namespace
}  // namespace ltc::saving
