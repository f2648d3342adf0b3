// Whether a whole-file save could be put in place: the file's own mode and
// its folder's (the new file is made there and renamed over the old one).
// Another user's view, and the sticky bit's, are in the record's tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "FixtureStation.h"
#include "platform/core/RecordFile.h"

using namespace ltc;
using ltc::test::FixtureStation;
namespace fs = std::filesystem;

TEST(StationMaySave, TheFileAndItsFolder) {
    constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr fs::perms kReadWrite = kReadOnly | fs::perms::owner_write;
    constexpr fs::perms kFolder = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
    constexpr fs::perms kFolderNoWrite = kFolder & ~fs::perms::owner_write;
    struct Case {
        const char* name;
        bool fileThere;
        fs::perms file, folder;
        bool maySave;
    };
    // The same for root: a file or a folder without any write bit is meant
    // to stay as it is.
    const Case kCases[] = {
        {"a writable file in a writable folder", true, kReadWrite, kFolder, true},
        {"a new file in a writable folder", false, kReadWrite, kFolder, true},
        {"a writable file in a folder without write bits", true, kReadWrite, kFolderNoWrite, false},
        {"a new file in a folder without write bits", false, kReadWrite, kFolderNoWrite, false},
        {"a file without write bits", true, kReadOnly, kFolder, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        const char* path = "c:\\qmt\\data\\file.4";
        st.write(path, "bytes");
        if (!c.fileThere) fs::remove(st.hostPath(path));
        else fs::permissions(st.hostPath(path), c.file);
        const fs::path folder = st.hostPath("c:\\qmt\\data");
        fs::permissions(folder, c.folder);
        EXPECT_EQ(stationMaySave(path), c.maySave);
        fs::permissions(folder, kFolder);
    }
    FixtureStation st;
    EXPECT_FALSE(stationMaySave("c:\\qmt\\no folder\\file.4"));
}
