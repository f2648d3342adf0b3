#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "FixtureStation.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/AtomicSave.h"

using namespace ltc;
using ltc::test::FixtureStation;
namespace fs = std::filesystem;

TEST(StationPath, SplitRefusesWhatCouldLeaveTheDrive) {
    struct Case { const char* path; bool ok; std::size_t comps; };
    const Case cases[] = {
        {"c:\\qmt\\setup\\F.VKT", true, 3},
        {"C:/qmt/setup", true, 2},
        {"c:\\", true, 0},
        {"c:", true, 0},
        {"c:\\qmt\\..\\etc", false, 0},
        {"c:\\qmt\\\\setup", false, 0},
        {"c:\\qmt\\", false, 0},
        {"qmt\\setup", false, 0},
        {"1:\\x", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto parts = splitStationPath(c.path);
        ASSERT_EQ(parts.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(parts->components.size(), c.comps);
        }
    }
    EXPECT_FALSE(splitStationPath(std::string("c:\\a\0b", 6)).has_value());
}

TEST(StationPath, MatchesEachComponentWithoutRegardToCase) {
    FixtureStation st;
    st.write("c:\\QMT\\Setup\\f.vkt", "x");
    auto p = resolveExisting("c:\\qmt\\setup\\F.VKT");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, st.root() / "c" / "QMT" / "Setup" / "f.vkt");
    EXPECT_TRUE(stationFileExists("C:\\qmt\\SETUP\\f.VKT"));
    EXPECT_FALSE(stationFileExists("c:\\qmt\\setup"));
    EXPECT_TRUE(stationFolderExists("c:\\qmt\\setup"));
}

TEST(StationPath, ExactNameWinsThenFirstInSortedOrder) {
    FixtureStation st;
    st.write("c:\\d\\Menu", "upper");
    st.write("c:\\d\\menu", "lower");
    st.write("c:\\d\\MENU", "caps");
    EXPECT_EQ(loadFile("c:\\d\\menu", SIZE_MAX).value(), "lower");
    EXPECT_EQ(loadFile("c:\\d\\mEnU", SIZE_MAX).value(), "caps");  // "MENU" sorts before "Menu" and "menu"
}

TEST(StationPath, MissingDriveIsNotReady) {
    FixtureStation st;
    EXPECT_TRUE(driveReady('c'));
    EXPECT_FALSE(driveReady('e'));
    EXPECT_FALSE(stationFileExists("e:\\qmt\\setup\\F.VKT"));
    EXPECT_FALSE(resolveForCreate("e:\\x").has_value());
}

// Where a file cannot be placed, why: a folder that is not there, or the
// error the drive answered the look with, which a save's box must not take
// for a folder that is gone (a share client under load answers EIO so; a
// loop of links stands for it here).
TEST(StationPath, CreateSaysWhyThereIsNoPlace) {
    FixtureStation st;
    st.write("c:\\qmt\\setup\\F.VKT", "x");
    fs::create_directory_symlink("loop", st.root() / "c" / "loop");
    struct Case {
        const char* path;
        int error;
        const char* saveFailure;
    };
    const Case kCases[] = {
        {"c:\\qmt\\nofolder\\x", ENOENT, "folder not found"},
        {"c:\\qmt\\setup\\F.VKT\\x", ENOENT, "folder not found"},  // a file where the folder should be
        {"e:\\x", ENOENT, "folder not found"},                          // a drive that is not ready
        {"c:\\loop\\x", ELOOP, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        int error = -1;
        EXPECT_FALSE(resolveForCreate(c.path, &error).has_value());
        EXPECT_EQ(error, c.error);
        const Result r = saveFileAtomic(c.path, "y");
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error, c.saveFailure ? std::string(c.saveFailure) : std::strerror(c.error));
        EXPECT_EQ(r.code, c.saveFailure ? 0 : c.error);
    }
    int error = -1;
    EXPECT_TRUE(resolveForCreate("c:\\qmt\\setup\\new.vkt", &error).has_value());
    EXPECT_EQ(error, 0);
}

TEST(StationPath, CreateReusesAnExistingCaseVariant) {
    FixtureStation st;
    st.write("c:\\Data\\M1T1.4", "old");
    ASSERT_TRUE(saveFileAtomic("c:\\data\\m1t1.4", "new"));
    EXPECT_EQ(st.read("c:\\Data\\M1T1.4"), "new");
    int files = 0;
    for (auto& e : fs::directory_iterator(st.root() / "c" / "Data")) { (void)e; ++files; }
    EXPECT_EQ(files, 1);
    // A new file needs its folder; nothing is made on the way.
    EXPECT_FALSE(saveFileAtomic("c:\\nofolder\\x", "y"));
    EXPECT_FALSE(st.exists("c:\\nofolder"));
}

// Resolution gives the entry's real location whatever the links on the way:
// above the station root, at the drive folder, at a folder inside the drive,
// or at a name matched without regard to case; a link out of the drive,
// however it is reached, is not there.
TEST(StationPath, ResolvesToTheRealLocationThroughLinksAnywhere) {
    FixtureStation st;
    st.write("c:\\qmt\\resdata\\data4\\10234.~4", "record");
    st.write("c:\\qmt\\shared\\ctempl.4", "template");
    const fs::path outside = st.root() / "elsewhere";
    fs::create_directories(outside);
    std::ofstream(outside / "secret") << "not the station's";
    fs::create_directory_symlink(st.hostPath("c:\\qmt\\shared"), st.hostPath("c:\\qmt\\ref"));
    fs::create_symlink(outside / "secret", st.hostPath("c:\\qmt\\resdata\\Leak"));
    const fs::path linkedRoot = st.root().parent_path() / (st.root().filename().string() + "-link");
    fs::create_directory_symlink(st.root(), linkedRoot);

    struct Case { const char* name; bool throughLinkedRoot; const char* path; fs::path real; };
    const Case cases[] = {
        {"plain names", false, "c:\\qmt\\resdata\\data4\\10234.~4",
         fs::canonical(st.hostPath("c:\\qmt\\resdata\\data4\\10234.~4"))},
        {"names in another case", false, "C:\\QMT\\ResData\\DATA4\\10234.~4",
         fs::canonical(st.hostPath("c:\\qmt\\resdata\\data4\\10234.~4"))},
        {"the station root through a link", true, "c:\\qmt\\resdata\\data4\\10234.~4",
         fs::canonical(st.hostPath("c:\\qmt\\resdata\\data4\\10234.~4"))},
        {"a folder linked inside the drive", false, "c:\\qmt\\ref\\ctempl.4",
         fs::canonical(st.hostPath("c:\\qmt\\shared\\ctempl.4"))},
        {"the drive itself", false, "c:", fs::canonical(st.hostPath("c:"))},
        {"a link out of the drive", false, "c:\\qmt\\resdata\\Leak", fs::path()},
        {"a link out of the drive in another case", false, "c:\\qmt\\resdata\\leak", fs::path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ltc::test::ScopedEnv> root;
        if (c.throughLinkedRoot) root.emplace("STATION_ROOT", linkedRoot.string());
        const auto got = resolveExisting(c.path);
        if (c.real.empty()) {
            EXPECT_FALSE(got.has_value());
            EXPECT_FALSE(loadFile(c.path, SIZE_MAX).has_value());
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.real);
        }
    }
    fs::remove(linkedRoot);
}
