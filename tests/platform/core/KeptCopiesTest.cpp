// The copies a save keeps when its rename failed and the file was gone:
// named in a failed save's words, and found beside the missing file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "FixtureStation.h"
#include "LosingRename.h"
#include "platform/core/share/AtomicSave.h"
#include "platform/core/share/KeptCopies.h"

namespace ltc {
namespace {

namespace fs = std::filesystem;
using test::FixtureStation;

const std::string kFolder = "c:\\qmt\\menu\\smenu4";
const std::string kDay = kFolder + "\\M7T1.4";

TEST(KeptCopies, AFailedSaveNamesTheCopyItKeptAndTheMissingFileFindsIt) {
    FixtureStation st;
    st.write(kDay, "old day\r\n");
    Result failed;
    {
        test::LosingRename losing("M7T1.4");
        failed = saveFileAtomic(kDay, "the dietitian's day\r\n");
    }
    ASSERT_FALSE(failed);
    ASSERT_FALSE(st.exists(kDay)) << "the client took the day away";

    const std::string kept = keptCopyNamed(failed);
    ASSERT_EQ(kept.rfind(kDay + ".kept-", 0), 0u) << failed.error;
    EXPECT_EQ(st.read(kept), "the dietitian's day\r\n");
    EXPECT_EQ(failedSaveText(kDay + " could not be saved.", failed),
              kDay + " could not be saved.  What was to be saved is kept in " + kept + ".");
    EXPECT_EQ(reasonWithoutKeptCopy(failed).find("kept"), std::string::npos) << reasonWithoutKeptCopy(failed);

    // Asked for in another case, as the station names files.
    EXPECT_EQ(keptCopiesBeside("c:\\QMT\\Menu\\smenu4\\m7t1.4"), std::vector<std::string>{"c:\\QMT\\Menu\\smenu4\\" + fs::path(st.hostPath(kept)).filename().string()});
}

TEST(KeptCopies, AFailureThatKeptNothingIsToldInTheSaversWordsAlone) {
    FixtureStation st;
    st.write(kDay, "the day\r\n");
    const Result full = Result::failure("No space left on device", ENOSPC);
    EXPECT_EQ(keptCopyNamed(full), "");
    EXPECT_EQ(failedSaveText("x could not be saved.", full), "x could not be saved.");
    EXPECT_EQ(reasonWithoutKeptCopy(full), "the disk is full");
}

// Only files named "<name>.kept-" and six characters, newest first.
TEST(KeptCopies, OnlyTheFilesKeptForTheFileAreFoundNewestFirst) {
    FixtureStation st;
    const auto now = fs::file_time_type::clock::now();
    struct Entry {
        const char* name;
        int minutesOld;
        bool found;
    };
    const Entry entries[] = {
        {"M7T1.4.kept-aaaaaa", 30, true},
        {"m7t1.4.KEPT-bbbbbb", 5, true},     // the station matches names without regard to case
        {"M7T1.4.kept-cccccc", 60, true},
        {"M7T1.4.kept-dddddd7", 1, false},   // not six characters after the tag
        {"M7T1.4.kept-", 1, false},
        {"M17T1.4.kept-eeeeee", 1, false},   // another day's
        {".M7T1.4.ffffff", 1, false},        // a save's temporary file
        {"M7T1.4", 1, false},                // the file itself
    };
    for (const auto& e : entries) {
        st.write(kFolder + "\\" + e.name, "x");
        fs::last_write_time(st.hostPath(kFolder + "\\" + e.name), now - std::chrono::minutes(e.minutesOld));
    }
    fs::create_directories(st.hostPath(kFolder + "\\M7T1.4.kept-gggggg"));  // a folder is no copy
    fs::create_symlink(st.hostPath(kFolder + "\\M7T1.4.kept-aaaaaa"), st.hostPath(kFolder + "\\M7T1.4.kept-hhhhhh"));

    EXPECT_EQ(keptCopiesBeside(kDay), (std::vector<std::string>{kFolder + "\\m7t1.4.KEPT-bbbbbb",
                                                               kFolder + "\\M7T1.4.kept-aaaaaa",
                                                               kFolder + "\\M7T1.4.kept-cccccc"}));
    EXPECT_TRUE(keptCopiesBeside("c:\\qmt\\menu\\nofolder\\M7T1.4").empty());
    EXPECT_TRUE(keptCopiesBeside("c:\\qmt\\menu\\smenu4\\M8T1.4").empty());

    // A run's one listing of the folder answers for each of its files.
    KeptCopiesListed listed;
    EXPECT_EQ(listed.beside(kFolder + "\\m17t1.4"), (std::vector<std::string>{kFolder + "\\M17T1.4.kept-eeeeee"}));
    EXPECT_EQ(listed.beside(kDay), (std::vector<std::string>{kFolder + "\\m7t1.4.KEPT-bbbbbb",
                                                             kFolder + "\\M7T1.4.kept-aaaaaa",
                                                             kFolder + "\\M7T1.4.kept-cccccc"}));
    EXPECT_TRUE(listed.beside(kFolder + "\\M8T1.4").empty());
    // A copy another station's failed save keeps there meanwhile is found.
    st.write(kFolder + "\\M8T1.4.kept-iiiiii", "x");
    EXPECT_EQ(listed.beside(kFolder + "\\M8T1.4"), (std::vector<std::string>{kFolder + "\\M8T1.4.kept-iiiiii"}));
}

// A save of many files that kept a copy and then tried the file again on its
// own may end for another reason: the copy is found beside the missing file
// by what it holds, never an older copy of another save's text.
TEST(KeptCopies, AfterASaveTriedAgainOnlyTheCopyOfItsOwnTextIsNamed) {
    FixtureStation st;
    const auto now = fs::file_time_type::clock::now();
    st.write(kDay + ".kept-aaaaaa", "this save's day\r\n");
    fs::last_write_time(st.hostPath(kDay + ".kept-aaaaaa"), now - std::chrono::minutes(2));
    st.write(kDay + ".kept-bbbbbb", "another save's day\r\n");  // newer, of another text
    const Result kept = Result::success();
    EXPECT_EQ(keptCopyOf(kDay, kept, "this save's day\r\n"), kDay + ".kept-aaaaaa");
    EXPECT_EQ(keptCopyOf(kDay, kept, "this save's day"), "") << "a copy holds the text whole";
    EXPECT_EQ(keptCopyOf(kDay, kept), "") << "nothing to know the copy by";
    EXPECT_EQ(failedSaveText(kDay + " could not be saved.", {{kDay, kept, "this save's day\r\n"}, {kDay, kept, "x"}}),
              kDay + " could not be saved.  What was to be saved is kept in " + kDay + ".kept-aaaaaa.");
    st.write(kDay, "the day, back\r\n");
    EXPECT_EQ(keptCopyOf(kDay, kept, "this save's day\r\n"), "") << "a file that is there was not lost";
}

TEST(KeptCopies, TheMissingFileBoxNamesTheNewestCopyAndCountsTheOthers) {
    const std::string tmpl = "c:\\qmt\\menu\\stemp1.4";
    EXPECT_EQ(missingBesideKeptText(kDay, {kDay + ".kept-bbbbbb"}, tmpl),
              kDay + " is not there, but what was to be saved in it is kept in " + kDay +
                  ".kept-bbbbbb.  It is made anew from " + tmpl + "; the kept copy stays as it is.");
    EXPECT_EQ(missingBesideKeptText(kDay, {kDay + ".kept-bbbbbb", kDay + ".kept-aaaaaa", kDay + ".kept-cccccc"}, tmpl),
              kDay + " is not there, but what was to be saved in it is kept in " + kDay +
                  ".kept-bbbbbb (and 2 older kept copies).  It is made anew from " + tmpl +
                  "; the kept copies stay as they are.");
    EXPECT_EQ(missingBesideKeptText(kDay, {}, tmpl), "");
}

}  // namespace
}  // namespace ltc
