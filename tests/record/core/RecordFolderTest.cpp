// A record whose save this station could not put in place opens for reading
// only: the save makes a new file in the record's folder and renames it over
// the record, so the folder must let this station write there (and, with the
// sticky bit, the record or the folder must be its own), not only the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AsAnotherUser.h"
#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/RecordFile.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "platform/core/share/AtomicSave.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;

constexpr const char* kDataFolder = "c:\\qmt\\resdata\\data4";
constexpr uid_t kNobody = 65534;

// What a station found, as bits (a child process reports them as its exit code).
enum Found : int {
    kOpened = 1,
    kReadOnly = 2,
    kToldFolder = 4,   // "<folder> cannot be written.  Will Open for Read & Print Only."
    kToldRecord = 8,   // the same naming the record
    kSaved = 16,       // Esc's save wrote the entry
    kKeptAsItWas = 32, // the save wrote nothing, and said nothing
};

int openTypeAndSave() {
    RecordState s;
    ScriptedRecordHost host;
    int found = 0;
    const std::string before = loadFile(recordPath(), SIZE_MAX).value_or("");
    if (setfac(s, host) != SetfacOutcome::Ready || LoadRec(s, host) != LoadOutcome::Done) return found;
    found |= kOpened;
    if (s.ReadOnly) found |= kReadOnly;
    for (const auto& text : host.boxes.texts()) {
        if (text == std::string(kDataFolder) + kNotWritableText) found |= kToldFolder;
        if (text == recordPath() + kNotWritableText) found |= kToldRecord;
    }
    const std::size_t boxesAtOpen = host.boxes.shown().size();
    host.model.setText(withField(host.model.text(), 61, 11, "entry"));
    s.Dirty = 1;
    const SaveOutcome out = SaveRec(s, host);
    const std::string after = loadFile(recordPath(), SIZE_MAX).value_or("");
    if (out == SaveOutcome::Saved && recordField(after, 61, 11, 5) == "entry") found |= kSaved;
    if (out == SaveOutcome::ReadOnly && after == before && host.boxes.shown().size() == boxesAtOpen) found |= kKeptAsItWas;
    return found;
}

// The same as another user of the machine; -1 when no other user can be taken.
int openTypeAndSaveAs(uid_t uid) { return ltc::test::exitCodeAs(uid, gid_t(uid), openTypeAndSave); }

constexpr int kEditable = kOpened | kSaved;
constexpr int kFolderKeepsIt = kOpened | kReadOnly | kToldFolder | kKeptAsItWas;
constexpr int kRecordKeepsIt = kOpened | kReadOnly | kToldRecord | kKeptAsItWas;

struct Case {
    const char* name;
    fs::perms folder;
    fs::perms record;
    bool recordNobodys;  // the record belongs to the other user (root alone can arrange that)
    int asThisUser;
    int asNobody;        // -1: not tried
};

constexpr fs::perms kAll = fs::perms::all;
constexpr fs::perms kRwAll = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
constexpr fs::perms kReadAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
constexpr fs::perms kOwnerAll = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec;

TEST(RecordFolder, ARecordWhoseFolderKeepsTheSaveOutOpensForReadingOnly) {
    const Case kCases[] = {
        {"a folder everyone may write", kAll, kRwAll, false, kEditable, kEditable},
        {"a folder only its owner may write", kOwnerAll, kRwAll, false, kEditable, kFolderKeepsIt},
        {"a folder no one may write (root neither)", kReadAndSearch, kRwAll, false, kFolderKeepsIt, kFolderKeepsIt},
        {"a sticky folder: only the record's owner replaces it", kAll | fs::perms::sticky_bit, kRwAll, false, kEditable,
         kFolderKeepsIt},
        {"a sticky folder and the other user's record", kAll | fs::perms::sticky_bit, kRwAll, true, kEditable, kEditable},
        {"the record's own mode names the record", kAll, kReadAndSearch, false, kRecordKeepsIt, kRecordKeepsIt},
    };
    const bool root = ::geteuid() == 0;
    int triedAsNobody = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.recordNobodys && !root) continue;
        FixtureStation st;
        layStation(st);
        // The station open to every user as far as the record's folder; the
        // roster and the summary beside the record writable for everyone.
        for (const auto& e : fs::recursive_directory_iterator(st.root())) {
            if (e.is_directory()) fs::permissions(e.path(), fs::perms::all);
            else fs::permissions(e.path(), kRwAll);
        }
        fs::permissions(st.root(), fs::perms::all);
        const fs::path record = st.hostPath(recordPath());
        if (c.recordNobodys) ASSERT_EQ(::chown(record.c_str(), kNobody, kNobody), 0);
        fs::permissions(record, c.record);
        fs::permissions(st.hostPath(kDataFolder), c.folder);
        const std::string original = st.read(recordPath());

        if (c.asNobody >= 0) {
            const int asNobody = openTypeAndSaveAs(kNobody);
            if (asNobody >= 0) {
                ++triedAsNobody;
                EXPECT_EQ(asNobody, c.asNobody) << "as another user";
            }
            // What the other user saved is put back for this user's try.
            fs::permissions(st.hostPath(kDataFolder), fs::perms::all);
            fs::permissions(record, kRwAll);
            ASSERT_TRUE(saveFileAtomic(recordPath(), original));
            if (c.recordNobodys) ASSERT_EQ(::chown(record.c_str(), kNobody, kNobody), 0);
            fs::permissions(record, c.record);
            fs::permissions(st.hostPath(kDataFolder), c.folder);
        }
        EXPECT_EQ(openTypeAndSave(), c.asThisUser) << "as this user" << (root ? " (root)" : "");
        fs::permissions(st.hostPath(kDataFolder), fs::perms::all);
    }
    if (root) EXPECT_GT(triedAsNobody, 0) << "root could take no other user";
}

}  // namespace
}  // namespace ltc::record
