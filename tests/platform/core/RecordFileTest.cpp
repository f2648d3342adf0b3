/*
 * Checks fixed-length record files and their saves on a fixture station: RecordFile reads records
 * by number, RecordWrites holds writes in memory until a save merges them into the file as it then
 * stands, and saveFileAtomic and AtomicSaveBatch put new bytes in place through a temporary file.
 * Records are numbered from 1, and in these tests a record read at 0 or past the end comes back as
 * blanks of the record length. Each test, and each case of the merge test, makes its own
 * FixtureStation, so a station path like c:\f lands in a fresh host folder.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

#include "FixtureStation.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "platform/core/share/AtomicSave.h"

using namespace ltc;
using ltc::test::FixtureStation;

TEST(RecordFile, ReadsRecordsAndBlanksPastTheEnd) {
    FixtureStation st;
    st.write("c:\\f", "AAAA\r\nBBBB\r\nCC");
    auto f = RecordFile::openRead("c:\\f", 6);
    ASSERT_TRUE(f);
    struct Case { long n; const char* want; };
    // The short last record CC is padded to 6 with blanks; 4 lies past the three records and 0
    // before record 1, so both read as six blanks.
    const Case cases[] = {{1, "AAAA\r\n"}, {2, "BBBB\r\n"}, {3, "CC    "}, {4, "      "}, {0, "      "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(f->read(c.n), c.want);
    }
    // A partial last record still counts: 14 bytes at length 6 give 3 records, not 2.
    EXPECT_EQ(f->recordCount(), 3);
}

TEST(RecordWrites, WritesArePaddedCutFillGapsAndReachTheFileOnlyAtTheSave) {
    FixtureStation st;
    st.write("c:\\f", "AAAA\r\n");
    auto f = RecordWrites::open("c:\\f", 6);
    ASSERT_TRUE(f);
    // Writing record 3 of a one-record file leaves record 2 as a gap, which reads as blanks.
    f->write(3, "XY");
    // Nine characters written into a record of 6 are cut to the first six.
    f->write(1, "123456789");
    EXPECT_EQ(f->read(1), "123456");
    EXPECT_EQ(f->read(2), "      ");
    EXPECT_EQ(f->recordCount(), 3);
    // The writes stay in memory until the save, so the file still holds its one old record.
    EXPECT_EQ(st.read("c:\\f"), "AAAA\r\n") << "nothing written in place";
    ScriptedDialogs dialogs;
    ASSERT_TRUE(f->save(dialogs));
    // 18 bytes: record 1 cut to six, record 2 the blank gap, record 3 XY and four blanks.
    EXPECT_EQ(st.read("c:\\f"), "123456      XY    ");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(RecordWrites, AFileIsCreatedOnlyWhenAskedAndOnlyByTheSave) {
    FixtureStation st;
    // The empty file only makes c:\dir exist, so the later creation has a folder to go in.
    st.write("c:\\dir\\keep", "");
    EXPECT_FALSE(RecordFile::openRead("c:\\dir\\new", 10));
    EXPECT_FALSE(RecordWrites::open("c:\\dir\\new", 10));
    // Even with creation asked for, a missing folder makes the open fail.
    EXPECT_FALSE(RecordWrites::open("c:\\nofolder\\new", 10, true));
    auto f = RecordWrites::open("c:\\dir\\new", 10, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->recordCount(), 0);
    ScriptedDialogs dialogs;
    ASSERT_TRUE(f->save(dialogs));
    // A save with no writes leaves the new file unmade.
    EXPECT_FALSE(st.exists("c:\\dir\\new")) << "nothing written, nothing made";
    f->write(1, "x");
    ASSERT_TRUE(f->save(dialogs));
    // The one written record, at length 10, is x and nine blanks.
    EXPECT_EQ(st.read("c:\\dir\\new"), "x         ");
}

// A file of lines of 6 (4 characters and CR LF): this station reads it,
// changes columns 1-2 of line 2, and another station saves the file before
// this one's save. The save puts this station's columns over the file as it
// stands then.
TEST(RecordWrites, TheSaveWritesTheColumnsChangedOverTheFileAsItStandsThen) {
    // The three lines as this station read them at the open; each case then replaces the file
    // before the save.
    const std::string read = "AAAA\r\nBBBB\r\nCCCC\r\n";
    struct Case {
        const char* name;
        std::string other;  // the file as the other station saved it
        std::string after;
        std::vector<std::string> boxes;  // each answered Yes
    };
    const std::string gone = "c:\\f is not there now.  Yes=Save It Anew.  No=Do Not Save Now.";
    const Case kCases[] = {
        {"another line changed", "AAAA\r\nBBBB\r\nzzzz\r\n", "AAAA\r\nxxBB\r\nzzzz\r\n", {}},
        {"other columns of the same line", "AAAA\r\nBBzz\r\nCCCC\r\n", "AAAA\r\nxxzz\r\nCCCC\r\n", {}},
        {"the same columns: this station's", "AAAA\r\nzzzz\r\nCCCC\r\n", "AAAA\r\nxxzz\r\nCCCC\r\n", {}},
        {"lines added", read + "DDDD\r\nEEEE\r\n", "AAAA\r\nxxBB\r\nCCCC\r\nDDDD\r\nEEEE\r\n", {}},
        {"lines taken away", "AAAA\r\n", "AAAA\r\nxx  \r\n", {}},
        {"a line cut short", "AAAA\r\nB", "AAAA\r\nxx  \r\n", {}},
        {"line ends of LF alone, brought to shape", "AAAA\nBBzz\nCCCC\n", "AAAA\r\nxxzz\r\nCCCC\r\n", {}},
        // Saved anew, it is the file as this station holds it.
        {"no file any more", "", "AAAA\r\nxxBB\r\nCCCC\r\n", {gone}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write("c:\\f", read);
        auto f = RecordWrites::open("c:\\f", RecordShape{6, 0, true});
        ASSERT_TRUE(f);
        f->write(2, "xxBB\r\n");
        if (c.other.empty()) std::filesystem::remove(st.hostPath("c:\\f"));
        else st.write("c:\\f", c.other);
        // One scripted Yes for each box a case expects; after the save the texts of the boxes
        // shown are compared with the case's list.
        ScriptedDialogs dialogs{"carebook", std::vector<std::string>(c.boxes.size(), "Yes")};
        SharedSave save = f->sharedSave();
        save.missingWait = std::chrono::milliseconds(0);  // for a file missing only for a moment
        const SharedSaveOutcome out = saveShared(save, dialogs);
        EXPECT_TRUE(out) << out.failure.error;
        std::vector<std::string> shown;
        for (const auto& b : dialogs.shown()) shown.push_back(b.text);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(st.read("c:\\f"), c.after);
    }
}

// A file of a fixed number of records keeps what follows them; one whose
// lines cannot be told apart at the save is not written over unasked.
TEST(RecordWrites, TheSaveKeepsWhatFollowsTheRecordsAndAsksOverADamagedFile) {
    FixtureStation st;
    st.write("c:\\f", "AAAA\r\nBBBB\r\n");
    {
        // The shape here names 2 records, so bytes past the second record are kept as the other
        // station left them.
        auto f = RecordWrites::open("c:\\f", RecordShape{6, 2, true});
        ASSERT_TRUE(f);
        f->write(1, "xx  \r\n");
        st.write("c:\\f", "AAAA\r\nBBBB\r\ntrailing bytes");
        ScriptedDialogs dialogs;
        EXPECT_TRUE(f->save(dialogs));
        EXPECT_EQ(st.read("c:\\f"), "xx  \r\nBBBB\r\ntrailing bytes");
    }
    {
        auto f = RecordWrites::open("c:\\f", RecordShape{6, 2, true});
        ASSERT_TRUE(f);
        f->write(2, "yy\r\n");
        // With no line ends the records cannot be found, so the save shows a damaged box; the
        // scripted No ends the save unsaved and leaves the file unchanged.
        const std::string damaged = "no line ends here at all";
        st.write("c:\\f", damaged);
        ScriptedDialogs dialogs{"carebook", {"No"}};
        const SharedSaveOutcome out = f->save(dialogs);
        EXPECT_FALSE(out);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_NE(dialogs.shown()[0].text.find("is damaged"), std::string::npos) << dialogs.shown()[0].text;
        EXPECT_EQ(st.read("c:\\f"), damaged);
    }
}

TEST(RecordFile, AtomicSaveLeavesNoTemporaryAndKeepsOldOnFailure) {
    FixtureStation st;
    st.write("c:\\d\\day", "old");
    // The string is built with its length so the NUL byte stays in; the save must write all 11
    // bytes, binary ones included.
    ASSERT_TRUE(saveFileAtomic("c:\\d\\day", std::string("new\0bytes\r\n", 11)));
    EXPECT_EQ(st.read("c:\\d\\day"), std::string("new\0bytes\r\n", 11));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(st.hostPath("c:\\d"))) { (void)e; ++files; }
    // Only the saved file remains in the folder: no temporary from the save is left.
    EXPECT_EQ(files, 1);
    // A folder standing where the file should be: the save fails and nothing changes.
    std::filesystem::create_directories(st.hostPath("c:\\d\\blocked"));
    EXPECT_FALSE(saveFileAtomic("c:\\d\\blocked", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(st.hostPath("c:\\d\\blocked")));
}

TEST(RecordFile, CopyAndDelete) {
    FixtureStation st;
    st.write("c:\\a\\src", "bytes\r\n");
    st.write("c:\\b\\keep", "");
    // Station paths match without regard to case, so c:\A\SRC finds c:\a\src; the keep file made
    // folder b exist for the copy.
    ASSERT_TRUE(copyFile("c:\\A\\SRC", "c:\\b\\dst"));
    EXPECT_EQ(st.read("c:\\b\\dst"), "bytes\r\n");
    EXPECT_FALSE(copyFile("c:\\a\\none", "c:\\b\\x"));
    ASSERT_TRUE(deleteFile("c:\\b\\DST"));
    EXPECT_FALSE(fileExists("c:\\b\\dst"));
    // Deleting a file that is already gone reports failure.
    EXPECT_FALSE(deleteFile("c:\\b\\dst"));
}

namespace {
int entriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(folder)) { (void)e; ++n; }
    return n;
}
}  // namespace

TEST(AtomicSaveBatch, OriginalsChangeOnlyOnCommitAndAFailedFileIsNamed) {
    namespace fs = std::filesystem;
    // A day's few sets are flushed one by one, a range's many per file
    // system: both ways put the same files in place.
    for (int files : {1, 3, 18, 19, 40}) {
        SCOPED_TRACE(files);
        // Counts of files from 1 to 40 run both ways of flushing; every count must end with the
        // same files in place.
        FixtureStation st;
        auto path = [](int i) { return "c:\\m\\d" + std::to_string(i); };
        for (int i = 1; i <= files; ++i) st.write(path(i), "old " + std::to_string(i));
        // Unusual permissions on file 1 are checked after the commit to show the replaced file
        // keeps them.
        fs::permissions(st.hostPath(path(1)), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // A folder where the last file should go: that file cannot be put in place.
        const std::string blocked = "c:\\m\\blocked";
        fs::create_directories(st.hostPath(blocked));
        {
            AtomicSaveBatch batch;
            for (int i = 1; i <= files; ++i) ASSERT_TRUE(batch.add(path(i), "new " + std::to_string(i)));
            // The add succeeds; the folder in the way is found only when the commit tries to put
            // the file in place.
            ASSERT_TRUE(batch.add(blocked, "x"));
            // A missing folder fails at once and the file is never pending, hence files + 1 below.
            EXPECT_FALSE(batch.add("c:\\nofolder\\x", "y"));
            EXPECT_EQ(batch.pendingFiles(), std::size_t(files + 1));
            EXPECT_EQ(st.read(path(1)), "old 1");

            // Every other file is put in place despite the blocked one, which alone is returned,
            // with a reason.
            const auto failed = batch.commit();
            ASSERT_EQ(failed.size(), 1u);
            EXPECT_EQ(failed[0].stationPath, blocked);
            EXPECT_FALSE(failed[0].reason.empty());
            EXPECT_EQ(batch.pendingFiles(), 0u);
            // The commit empties the batch, so a second commit has nothing to fail.
            EXPECT_TRUE(batch.commit().empty());
        }
        for (int i = 1; i <= files; ++i) EXPECT_EQ(st.read(path(i)), "new " + std::to_string(i));
        EXPECT_TRUE(fs::is_directory(st.hostPath(blocked)));
        EXPECT_EQ(fs::status(st.hostPath(path(1))).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // The files plus the blocked folder and nothing else, so no temporary file is left behind.
        EXPECT_EQ(entriesIn(st.hostPath("c:\\m")), files + 1) << "no temporary file left";
    }
}

TEST(AtomicSaveBatch, UncommittedBatchLeavesTheOldFiles) {
    FixtureStation st;
    st.write("c:\\m\\a", "old a");
    {
        AtomicSaveBatch batch;
        ASSERT_TRUE(batch.add("c:\\m\\a", "new a"));
        ASSERT_TRUE(batch.add("c:\\m\\b", "new b"));
    }
    // The batch went out of scope without a commit: a keeps its old bytes, b is never made, and no
    // temporary stays.
    EXPECT_EQ(st.read("c:\\m\\a"), "old a");
    EXPECT_FALSE(st.exists("c:\\m\\b"));
    EXPECT_EQ(entriesIn(st.hostPath("c:\\m")), 1);
}

TEST(RecordFile, AtomicSaveRunsItsHookOnTheWholeTemporaryFileBeforeTheRename) {
    FixtureStation st;
    st.write("c:\\d\\rec", "old");
    std::string seen;
    // The hook gets the temporary file's path and reads it whole while the real file still holds
    // old, so it runs before the rename.
    ASSERT_TRUE(saveFileAtomic("c:\\d\\rec", "new bytes", [&](const std::string& temp) {
        std::ifstream in(temp, std::ios::binary);
        seen.assign(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(st.read("c:\\d\\rec"), "old");
        return Result::success();
    }));
    EXPECT_EQ(seen, "new bytes");
    EXPECT_EQ(st.read("c:\\d\\rec"), "new bytes");
    // A hook that fails stops the save: the old file stays, no temporary is left.
    EXPECT_FALSE(saveFileAtomic("c:\\d\\rec", "newer", [](const std::string&) { return Result::failure("no"); }));
    EXPECT_EQ(st.read("c:\\d\\rec"), "new bytes");
    EXPECT_EQ(entriesIn(st.hostPath("c:\\d")), 1);
}
