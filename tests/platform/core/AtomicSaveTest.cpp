// The temporary file renamed over the target: its clean-up by the drive's
// own time and the only copy left kept under a name of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "FixtureStation.h"
#include "SaveSeams.h"
#include "SharedSaveFixture.h"
#include "ShareClients.h"
#include "platform/core/Dialogs.h"
#include "platform/core/RecordLock.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/SharedSave.h"
#include "platform/core/share/SaveLockFile.h"
#include "platform/core/share/AtomicSave.h"


using namespace ltc;
using namespace ltc::test::shared_save;
using ltc::test::FixtureStation;
using ltc::test::ScopedRename;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A temporary file is aged by the drive's own time, not this station's: a
// station whose clock runs an hour ahead of its share's takes no file the
// share wrote a minute before for a killed save's, and one the share's time
// makes ten minutes old is one.
TEST(AtomicSaves, TemporaryFilesAreAgedByTheDrivesOwnTime) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    const fs::path folder = st.hostPath("c:\\qmt\\menu");
    const fs::path temp = folder / ".MIndex.4.abcdef";
    { std::ofstream(temp) << "a save under way"; }
    // Written a minute before by the share's clock, which is an hour behind.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(temp, now - std::chrono::minutes(61));
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    timespec shareNow{};
    ::clock_gettime(CLOCK_REALTIME, &shareNow);
    shareNow.tv_sec -= 60 * 60;
    EXPECT_FALSE(killedWritersLeftover(dir, ".MIndex.4.abcdef", &shareNow)) << "a minute old on the share";
    EXPECT_TRUE(killedWritersLeftover(dir, ".MIndex.4.abcdef")) << "by this station's clock it would have gone";
    shareNow.tv_sec += 10 * 60;
    EXPECT_TRUE(killedWritersLeftover(dir, ".MIndex.4.abcdef", &shareNow)) << "eleven minutes old on the share";
    ::close(dir);
    // A save ages it by the file it has just made there.
    fs::last_write_time(temp, now - std::chrono::minutes(9));
    ASSERT_TRUE(saveFileAtomic(kFile, lines("ONE", "two", "three", "four")));
    EXPECT_TRUE(fs::exists(temp));
    fs::last_write_time(temp, now - std::chrono::minutes(11));
    ASSERT_TRUE(saveFileAtomic(kFile, lines("ONE", "two", "three", "four")));
    EXPECT_FALSE(fs::exists(temp));
    // So is the link a save kept to the file it replaced.
    const fs::path was = folder / ".MIndex.4.was-abcdef";
    { std::ofstream(was) << "the file a save replaced"; }
    fs::last_write_time(was, now - std::chrono::minutes(9));
    ASSERT_TRUE(saveFileAtomic(kFile, lines("ONE", "two", "three", "four")));
    EXPECT_TRUE(fs::exists(was));
    fs::last_write_time(was, now - std::chrono::minutes(11));
    ASSERT_TRUE(saveFileAtomic(kFile, lines("ONE", "two", "three", "four")));
    EXPECT_FALSE(fs::exists(was));
    // The kept copy a box names is no temporary file: never cleaned away.
    const fs::path kept = folder / "MIndex.4.kept-abcdef";
    { std::ofstream(kept) << "the only copy"; }
    fs::last_write_time(kept, now - std::chrono::hours(24));
    ASSERT_TRUE(saveFileAtomic(kFile, kLoaded));
    EXPECT_TRUE(fs::exists(kept));
}

// A save that cannot put its file in place and finds the file gone keeps the
// only copy under a name the clean-up of killed saves never takes, and its
// failure names it. (The client here takes the old file away, refuses the
// rename, and no new file there can be written whole.)
TEST(AtomicSaves, TheOnlyCopyLeftIsKeptUnderANameTheCleanUpLeavesAlone) {
    FixtureStation st;
    st.write(kFile, kLoaded);
    const std::string mine = lines("ONE", "two", "three", "four");
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        int calls = 0;
        ScopedRename refusing([&](const char*, const char* to) {
            if (++calls == 1) {
                ::unlink(to);
                const rlimit small{8, 8};  // no file of more than 8 bytes can be written now
                (void)::setrlimit(RLIMIT_FSIZE, &small);
            }
            errno = EBUSY;
            return -1;
        });
        const Result r = saveFileAtomic(kFile, mine);
        const std::string why = r ? std::string("saved") : r.error;
        (void)!::write(result[1], why.data(), why.size());
        _exit(0);
    }
    ::close(result[1]);
    std::string why;
    char buf[512];
    for (ssize_t got; (got = ::read(result[0], buf, sizeof buf)) > 0;) why.append(buf, std::size_t(got));
    ::close(result[0]);
    ::waitpid(child, nullptr, 0);
    const std::string named = "c:\\qmt\\menu\\MIndex.4.kept-";
    const auto at = why.find(named);
    ASSERT_NE(at, std::string::npos) << why;
    const std::string kept = why.substr(at, named.size() + 6);
    EXPECT_EQ(st.read(kept), mine) << "the kept copy holds what was to be saved";
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(st.hostPath(kept), now - std::chrono::hours(24));
    ASSERT_TRUE(saveFileAtomic(kFile, kLoaded));
    EXPECT_EQ(st.read(kept), mine) << "a day later the next save leaves it";
}

}  // namespace
