// The record's save on the shared drive of several stations: a client whose
// rename does not replace.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

bool heldOpen(const char* path) {
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(path, ec);
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code lec;
        if (fs::read_symlink(e.path(), lec) == wanted && !lec) return true;
    }
    return false;
}

class ScopedRename {
public:
    explicit ScopedRename(RenameFunction f) : previous_(setRenameFunction(std::move(f))) {}
    ~ScopedRename() { setRenameFunction(std::move(previous_)); }

private:
    RenameFunction previous_;
};

// The FUSE client over the SMB library: a rename over an existing file
// unlinks it first, and the rename itself fails while the file is open.
int unlinkingRename(const char* from, const char* to) {
    ::unlink(to);
    if (heldOpen(from)) {
        errno = EBUSY;
        return -1;
    }
    return ::rename(from, to);
}

TEST(SaveOnAShare, ARenameThatUnlinksTheRecordStillSavesItAndKeepsTheLock) {
    FixtureStation st;
    layStation(st);
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
    ASSERT_TRUE(s.lock.held());

    ScopedRename rename(unlinkingRename);
    for (const char* entry : {"first entry", "second entry"}) {
        SCOPED_TRACE(entry);
        host.model.setText(withField(host.model.text(), 61, 11, entry));
        s.Dirty = 1;
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
        EXPECT_TRUE(host.boxes.shown().empty()) << "no box: the save worked";
        ASSERT_TRUE(st.exists(recordPath()));
        EXPECT_EQ(recordField(st.read(recordPath()), 61, 11, 12), padCut(entry, 12));
        // Another station still finds the record held.
        RecordLock other;
        EXPECT_EQ(other.acquire(recordPath()), RecordLock::Outcome::InUse);
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(st.hostPath("c:\\qmt\\resdata\\data4")))
        files += e.path().filename().string()[0] == '.' ? 1 : 0;
    EXPECT_EQ(files, 0) << "no temporary file is left";
}


}  // namespace
}  // namespace ltc::record
