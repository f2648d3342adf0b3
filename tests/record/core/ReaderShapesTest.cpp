// carebook's record and its template over every shape another tool may leave
// a file in: the record in CR LF, or with more after its 831 lines, loads as
// it stands; any other shape is told by its "is damaged" box and opens for
// reading and printing only, nothing saved over it; a template not exactly
// the form counts as missing (the house template is looked for) and nothing
// opens without one. No load reads past the format.
// (The reference lists: ReferenceListReaders; a summary, its template and a
// roster of 50 MB: BoundedFiles.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LineEnds.h"
#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;
namespace fs = std::filesystem;
using ltc::test::readerShapes;

constexpr std::uintmax_t kBigFile = std::uintmax_t(200) << 20;

long long bytesReadSoFar() {
    std::ifstream in("/proc/self/io");
    std::string key;
    long long value = 0;
    while (in >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

TEST(ReaderShapes, TheRecordLoadsInShapeOrOpensForReadingOnlyWithItsMessage) {
    const std::string record = standardRecord();
    for (const auto& shape : readerShapes()) {
        SCOPED_TRACE(shape.name);
        const bool asItStands = std::string(shape.name) == "CR LF" || shape.big;
        FixtureStation st;
        layStation(st);
        st.write(recordPath(), shape.make(record, kLineLength));
        if (shape.big) fs::resize_file(st.hostPath(recordPath()), kBigFile);
        const auto size = fs::file_size(st.hostPath(recordPath()));
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        const long long before = bytesReadSoFar();
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        EXPECT_LT(bytesReadSoFar() - before, 2 << 20) << "the load read past the record";
        if (asItStands) {
            EXPECT_TRUE(host.boxes.texts().empty());
            EXPECT_FALSE(s.ReadOnly);
            EXPECT_EQ(host.editorText(), record);
            continue;
        }
        ASSERT_EQ(host.boxes.texts().size(), 1u);
        EXPECT_NE(host.boxes.texts()[0].find(" is damaged: "), std::string::npos) << host.boxes.texts()[0];
        EXPECT_TRUE(s.ReadOnly);
        s.Dirty = 1;
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::ReadOnly);
        EXPECT_EQ(fs::file_size(st.hostPath(recordPath())), size) << "the damaged record was written";
    }
}

TEST(ReaderShapes, ATemplateNotExactlyTheFormOpensNothing) {
    const std::string form = templateText();
    for (const auto& shape : readerShapes()) {
        SCOPED_TRACE(shape.name);
        FixtureStation st;
        layStation(st);
        st.write(kTemplatePath, shape.make(form, kLineLength));
        if (shape.big) fs::resize_file(st.hostPath(kTemplatePath), kBigFile);
        RecordState s;
        ScriptedRecordHost host;
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        const long long before = bytesReadSoFar();
        const LoadOutcome loaded = LoadRec(s, host);
        EXPECT_LT(bytesReadSoFar() - before, 2 << 20) << "the load read past the template";
        if (std::string(shape.name) == "CR LF") {
            EXPECT_EQ(loaded, LoadOutcome::Done);
            EXPECT_TRUE(host.boxes.texts().empty());
        } else {
            EXPECT_EQ(loaded, LoadOutcome::End);
            // The facility's template unusable, the house template is looked for.
            EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{std::string(kFallbackTemplatePath) + " NOT FOUND"});
        }
    }
}

}  // namespace
}  // namespace ltc::record
