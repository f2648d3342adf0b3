// A condensed template, a summary or a roster grown to 50 MB of line ends:
// the save reads no more than each format holds, writes nothing larger than
// its format, and a file out of shape is said rather than rewritten.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "record/core/Summary.h"

namespace ltc::record {
namespace {

using namespace test;

constexpr std::size_t kFifty = 50u << 20;
const char* const kSummary = "c:\\qmt\\resdata\\data4\\10234N.N4";
const char* const kRosterPath = "c:\\qmt\\roster\\sfl1.4";

// Positions 1-4 of unit 1, the resident (10234) at position 3.
std::string unitRoster() {
    std::string out;
    for (const char* id : {"10101", "10102", "10234", "10105"}) out += ltc::test::record(std::string(32, '.') + id, 122);
    return out;
}

// Bytes this process has read and written so far, as the kernel counts them.
struct Io {
    long long read = 0, written = 0;
};
Io ioSoFar() {
    std::ifstream in("/proc/self/io");
    Io io;
    std::string key;
    long long value = 0;
    while (in >> key >> value) {
        if (key == "rchar:") io.read = value;
        if (key == "wchar:") io.written = value;
    }
    return io;
}

void writeHuge(FixtureStation& st, const std::string& path, const std::string& head, char lineEnd) {
    const auto host = st.hostPath(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out << head;
    const std::string block(1u << 20, lineEnd);
    for (std::size_t n = 0; n < kFifty / block.size(); ++n) out << block;
}

TEST(BoundedFiles, FiftyMegabytesOfLineEndsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        const char* path;
        std::string head;  // what stands before the line ends
        char lineEnd;
        std::vector<std::string> boxes;
        bool summaryMade;
    };
    const std::string damagedTemplate = std::string(kCondensedFallbackPath) +
                                        " is damaged: line 1 is not 80 characters and CR LF.";
    const std::string damagedSummary =
        std::string(kSummary) + " is damaged: line 1 is not 80 characters and CR LF.  It was not updated.";
    const Case kCases[] = {
        {"a condensed template of line ends", kCondensedFallbackPath, "", '\n', {damagedTemplate}, false},
        {"a condensed template, then line ends", kCondensedFallbackPath, condensedTemplate(), '\r', {}, true},
        {"a summary of line ends", kSummary, "", '\n', {damagedSummary}, false},
        {"a summary, then line ends", kSummary, condensedTemplate("THE SUMMARY"), '\n', {}, true},
        {"a roster of line ends", kRosterPath, "", '\n',
         {std::string(kRosterPath) + " is damaged: line 1 is not 120 characters and CR LF.  The roster was not updated."},
         true},
        {"a roster, then line ends", kRosterPath, unitRoster(), '\n',
         {std::string(kRosterPath) + " is damaged: line 5 is not 120 characters and CR LF.  The roster was not updated."},
         true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        layStation(st);
        st.write(kRosterPath, unitRoster());
        writeHuge(st, c.path, c.head, c.lineEnd);
        const auto hugeSize = std::filesystem::file_size(st.hostPath(c.path));
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        host.model.setText(withField(host.model.text(), 4, 65, "L"));
        s.Dirty = 1;

        const Io before = ioSoFar();
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
        const Io after = ioSoFar();
        // The record, its template and the few small files a save reads are
        // well under 2 MB; the 50 MB are never read, nor anything like them written.
        EXPECT_LT(after.read - before.read, 2 << 20);
        EXPECT_LT(after.written - before.written, 2 << 20);

        EXPECT_EQ(host.boxes.texts(), c.boxes);
        EXPECT_EQ(st.read(recordPath()), host.editorText()) << "the record itself is saved";
        if (c.summaryMade) {
            ASSERT_TRUE(st.exists(kSummary));
            EXPECT_LE(std::filesystem::file_size(st.hostPath(kSummary)), std::size_t(kRecordBytes));
        } else if (std::string(c.path) != kSummary) {
            EXPECT_FALSE(st.exists(kSummary));
        }
        // The facility's file and a damaged summary are left as they are.
        if (std::string(c.path) != kSummary || !c.summaryMade) {
            EXPECT_EQ(std::filesystem::file_size(st.hostPath(c.path)), hugeSize);
        }
    }
}

}  // namespace
}  // namespace ltc::record
