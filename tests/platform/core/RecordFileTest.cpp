#include <gtest/gtest.h>

#include "FixtureStation.h"
#include "platform/core/RecordFile.h"

using namespace ltc;
using ltc::test::FixtureStation;

TEST(RecordFile, ReadsRecordsAndBlanksPastTheEnd) {
    FixtureStation st;
    st.write("c:\\f", "AAAA\r\nBBBB\r\nCC");
    auto f = RecordFile::openRead("c:\\f", 6);
    ASSERT_TRUE(f);
    struct Case { long n; const char* want; };
    const Case cases[] = {{1, "AAAA\r\n"}, {2, "BBBB\r\n"}, {3, "CC    "}, {4, "      "}, {0, "      "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(f->read(c.n), c.want);
    }
    EXPECT_EQ(f->recordCount(), 3);
}

TEST(RecordFile, WriteIsPaddedCutAndFillsGaps) {
    FixtureStation st;
    st.write("c:\\f", "AAAA\r\n");
    auto f = RecordFile::openReadWrite("c:\\f", 6);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->write(3, "XY"));
    ASSERT_TRUE(f->write(1, "123456789"));
    EXPECT_EQ(st.read("c:\\f"), "123456      XY    ");
}

TEST(RecordFile, CreatedOnlyWhenAsked) {
    FixtureStation st;
    st.write("c:\\dir\\keep", "");
    EXPECT_FALSE(RecordFile::openRead("c:\\dir\\new", 10));
    EXPECT_FALSE(RecordFile::openReadWrite("c:\\dir\\new", 10));
    EXPECT_FALSE(st.exists("c:\\dir\\new"));
    auto f = RecordFile::openReadWrite("c:\\dir\\new", 10, true);
    ASSERT_TRUE(f);
    EXPECT_TRUE(st.exists("c:\\dir\\new"));
    EXPECT_EQ(f->size(), 0);
    auto ro = RecordFile::openRead("c:\\dir\\keep", 4);
    ASSERT_TRUE(ro);
    EXPECT_FALSE(ro->write(1, "x"));
}

TEST(RecordFile, AtomicSaveLeavesNoTemporaryAndKeepsOldOnFailure) {
    FixtureStation st;
    st.write("c:\\d\\day", "old");
    ASSERT_TRUE(saveFileAtomic("c:\\d\\day", std::string("new\0bytes\r\n", 11)));
    EXPECT_EQ(st.read("c:\\d\\day"), std::string("new\0bytes\r\n", 11));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(st.hostPath("c:\\d"))) { (void)e; ++files; }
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
    ASSERT_TRUE(copyFile("c:\\A\\SRC", "c:\\b\\dst"));
    EXPECT_EQ(st.read("c:\\b\\dst"), "bytes\r\n");
    EXPECT_FALSE(copyFile("c:\\a\\none", "c:\\b\\x"));
    ASSERT_TRUE(deleteFile("c:\\b\\DST"));
    EXPECT_FALSE(fileExists("c:\\b\\dst"));
    EXPECT_FALSE(deleteFile("c:\\b\\dst"));
}
