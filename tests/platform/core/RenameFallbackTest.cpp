// A save on a client of a shared drive whose rename does not replace: it
// unlinks the old file and then renames, and that rename fails while the new
// file is still open (the FUSE client over the SMB library). The save must
// end with the new file or the old one in place, never neither.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "FixtureStation.h"
#include "ShareClients.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordLock.h"
#include "platform/core/share/AtomicSave.h"

using namespace ltc;
using ltc::test::FixtureStation;
using ltc::test::ScopedRename;
namespace fs = std::filesystem;

namespace {

int entriesIn(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) (void)e, ++n;
    return n;
}

enum class Client {
    UnlinksThenFailsWhileOpen,  // the SMB library's rename over an existing file
    UnlinksThenNeverRenames,    // the old file taken away, no rename ever works
    FailsKeepingTheTarget,      // a plain failure: the old file still there
};

int clientRename(Client client, const char* from, const char* to) {
    switch (client) {
    case Client::UnlinksThenFailsWhileOpen: return ltc::test::unlinkingRename(from, to);
    case Client::UnlinksThenNeverRenames:
        ::unlink(to);
        errno = EBUSY;
        return -1;
    case Client::FailsKeepingTheTarget:
        errno = EXDEV;
        return -1;
    }
    return -1;
}

}  // namespace

TEST(RenameFallback, ASaveNeverLeavesTheFileMissing) {
    struct Case {
        const char* name;
        Client client;
        bool saved;
        const char* after;
    };
    const Case kCases[] = {
        {"a rename that unlinks the target and fails while the new file is open",
         Client::UnlinksThenFailsWhileOpen, true, "new record"},
        {"a rename that unlinks the target and then never works", Client::UnlinksThenNeverRenames, true,
         "new record"},
        {"a rename that fails and leaves the old file", Client::FailsKeepingTheTarget, false, "old record"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write("c:\\data4\\10234.~4", "old record");
        const fs::path folder = st.hostPath("c:\\data4");
        // The station's lock follows the record to the new file before the
        // rename, as a record's save moves it, and so holds that file open.
        RecordLock lock;
        ASSERT_EQ(lock.acquire("c:\\data4\\10234.~4"), RecordLock::Outcome::Held);
        int released = 0;
        ScopedRename rename([&](const char* from, const char* to) { return clientRename(c.client, from, to); });
        const Result r = saveFileAtomic(
            "c:\\data4\\10234.~4", "new record",
            [&](const std::string& temp) { return lock.moveTo(temp, "c:\\data4\\10234.~4"); },
            [&](const std::string&) {
                ++released;
                lock.release();
            });
        EXPECT_EQ(bool(r), c.saved) << r.error;
        ASSERT_TRUE(st.exists("c:\\data4\\10234.~4")) << "the record is never left missing";
        EXPECT_EQ(st.read("c:\\data4\\10234.~4"), c.after);
        EXPECT_EQ(entriesIn(folder), 1) << "no temporary file is left beside it";
        EXPECT_EQ(released, c.client == Client::FailsKeepingTheTarget ? 0 : 1)
            << "the hold on the new file is let go only when the old file is gone";
        if (!c.saved) {
            EXPECT_EQ(r.code, EXDEV) << "the failure keeps its reason";
        }
    }
}

TEST(RenameFallback, APlainSaveOnSuchAClientStillReplacesTheFile) {
    // Without anything held open the client's second rename works at once.
    FixtureStation st;
    st.write("c:\\menu\\M1T1.1", "old day");
    ScopedRename rename(
        [](const char* from, const char* to) { return clientRename(Client::UnlinksThenFailsWhileOpen, from, to); });
    ASSERT_TRUE(saveFileAtomic("c:\\menu\\M1T1.1", "new day"));
    EXPECT_EQ(st.read("c:\\menu\\M1T1.1"), "new day");
    EXPECT_EQ(entriesIn(st.hostPath("c:\\menu")), 1);
}
