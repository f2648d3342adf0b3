/*
 * Tests UpdNN, which writes a resident's condensed summary file from the record and a condensed
 * template. The main test compares its output byte for byte with a reference built the older way:
 * the template is copied when no summary exists, then chosen record lines are written into it one
 * by one through RecordFile and RecordWrites. Cases vary the dated entries, which shift where each
 * block starts copying, as well as the template used and the summary already present. Other tests
 * check the in-memory mapping of condensedSummary, that a missing template or an unwritable
 * summary is reported only once, and that SaveRec writes a summary only when the record changed.
 */
#include "record/core/Summary.h"

#include <gtest/gtest.h>
#include <tuple>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "platform/core/share/AtomicSave.h"

namespace ltc::record {
namespace {

using namespace test;

// The summary of facility 4, resident 10234, beside that resident's record in the data4 folder.
const char* const kSummary = "c:\\qmt\\resdata\\data4\\10234N.N4";
const char* const kFacilityCondensed = "c:\\qmt\\ref\\ctempl.4";

using Placements = std::multimap<int, std::pair<int, std::string>>;

// Entries dated on lines from..to, each naming its line from column 11.
void dated(Placements& p, int from, int to) {
    for (int n = from; n <= to; ++n) {
        // Each dated line gets its date at column 2 and its text at column 11.
        p.insert({n, {2, "12-01-26"}});
        p.insert({n, {11, "entry of line " + std::to_string(n)}});
    }
}

// The first record line copied into each block of the summary.
struct From {
    // The start lines used when the block's dated entries do not move it; a block copies ten,
    // three, three and seven lines from these starts.
    int weights = 75, labs = 131, skin = 266, meals = 599;
};

// The summary written the way it was always written: the template copied
// when the summary is missing, then record by record into it.
std::string writtenByRecords(FixtureStation& st, const std::string& target, const std::string& tmpl, From f) {
    // The template is copied only when the target is absent, so a summary already present keeps
    // every line not written below.
    if (!st.exists(target)) {
        EXPECT_TRUE(copyFile(tmpl, target));
    }
    auto rec = RecordFile::openRead(recordPath(), 82);
    auto sum = RecordWrites::open(target, 82);
    EXPECT_TRUE(rec && sum);
    auto copy = [&](int from, int to) { sum->write(to, rec->read(from)); };
    for (int n = 2; n <= 8; ++n) copy(n, n);
    for (int n = 15; n <= 26; ++n) copy(n, n - 5);
    for (int n = 49; n <= 70; ++n) {
        std::string line = rec->read(n);
        if (n == 49) {
            line[2] = char(218);
            line[5] = char(196);
            line[14] = char(196);
            line[17] = char(191);
        }
        sum->write(n - 27, line);
    }
    // Each block lands at fixed summary lines: weights at 46-55, labs at 58-60, skin at 63-65 and
    // meals at 68-74. For example, "weights up to 100" starts at 91 and copies 91-100 into 46-55.
    for (int j = 0; j < 10; ++j) copy(f.weights + j, 46 + j);
    for (int j = 0; j < 3; ++j) copy(f.labs + j, 58 + j);
    for (int j = 0; j < 3; ++j) copy(f.skin + j, 63 + j);
    for (int j = 0; j < 7; ++j) copy(f.meals + j, 68 + j);
    // Dialogs with nothing scripted, so the save must finish without asking anything.
    ScriptedDialogs unasked;
    EXPECT_TRUE(sum->save(unasked));
    return st.read(target);
}

struct Case {
    const char* name;
    Placements record;
    From from;
    bool facilityTemplate = false;    // ctempl.4 beside ctempl.1
    std::string summaryBefore;        // empty: no summary yet
};

std::vector<Case> cases() {
    std::vector<Case> out;
    out.push_back({"an empty record, the summary from ctempl.1", {}, {}, false, ""});
    out.push_back({"the summary from the facility's ctempl.4", {}, {}, true, ""});
    // Blocks dated over line ranges and the first line each block copies.
    const std::tuple<const char*, std::vector<std::pair<int, int>>, From> kDated[] = {
        {"weights on 75-80 only: the newest raised to 84", {{75, 80}}, {75, 131, 266, 599}},
        {"weights up to 100: the ten before the empty line", {{75, 100}}, {91, 131, 266, 599}},
        {"a full weights block: 108-117", {{75, 126}}, {108, 131, 266, 599}},
        {"labs ending at 140: 138-140", {{131, 139}}, {75, 138, 266, 599}},
        {"full labs, skin and meals: their fallbacks", {{131, 150}, {266, 330}, {599, 724}}, {75, 146, 325, 712}},
        {"skin and meals ending with their first empty line", {{266, 290}, {599, 640}}, {75, 131, 289, 635}},
    };
    for (const auto& [name, ranges, from] : kDated) {
        Placements p;
        for (const auto& [a, b] : ranges) dated(p, a, b);
        out.push_back({name, p, from, false, ""});
    }
    {
        Placements p = {{49, {1, "abcdefghijklmnopqrstuvwxyz"}}, {2, {15, "Eleanor Whitfield"}}, {20, {10, "JEVITY"}}};
        out.push_back({"line 49's box characters, header and tube feeding", p, {}, false, ""});
    }
    {
        Placements p;
        dated(p, 75, 78);
        // The same 90 old lines go to both the real summary and the pattern, so both outputs start
        // from the same file.
        std::vector<std::string> lines(90);
        for (int n = 1; n <= 90; ++n) lines[std::size_t(n - 1)] = "old summary line " + std::to_string(n);
        out.push_back({"an existing summary keeps the lines it is not given", p, {}, true, fixedLines(lines, 80)});
    }
    {
        // A 30-line summary is shorter than the 74 lines written into it, so it has to grow.
        std::vector<std::string> lines(30);
        for (int n = 1; n <= 30; ++n) lines[std::size_t(n - 1)] = "short summary line " + std::to_string(n);
        out.push_back({"a summary shorter than its lines grows by whole records", {}, {}, false, fixedLines(lines, 80)});
    }
    {
        // Its lines whole, only their ends bare line feeds; a summary whose
        // lines are not whole is said and left alone (the reference list test).
        std::string bare = fixedLines({"line one", "line two", "line three"}, 80);
        // Removes the CR of each CR LF pair; the next search starts at the same index because the
        // string shrank by one.
        for (std::size_t at = bare.find("\r\n"); at != std::string::npos; at = bare.find("\r\n", at)) bare.erase(at, 1);
        out.push_back({"a summary with bare line feeds is put in shape first", {}, {}, false, bare});
    }
    return out;
}

TEST(UpdNN, SummaryEqualsTheRecordByRecordWrites) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        layStation(st);
        st.write(recordPath(), recordText(c.record));
        if (c.facilityTemplate) st.write(kFacilityCondensed, condensedTemplate("FACILITY 4 SUMMARY"));
        const std::string pattern = "c:\\qmt\\resdata\\data4\\pattern";
        // The pattern file receives the same prior summary, so writtenByRecords starts from
        // identical content instead of the template.
        if (!c.summaryBefore.empty()) {
            st.write(kSummary, c.summaryBefore);
            st.write(pattern, c.summaryBefore);
        }
        const std::string expected =
            writtenByRecords(st, pattern, c.facilityTemplate ? kFacilityCondensed : kCondensedFallbackPath, c.from);

        RecordState s;
        ScriptedRecordHost host;
        // setfac must succeed first because UpdNN works from the paths it sets.
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        s.Dirty = 1;
        EXPECT_EQ(UpdNN(s, host), SummaryOutcome::Saved);
        EXPECT_EQ(st.read(kSummary), expected);
        EXPECT_EQ(s.Dirty, 0);
        EXPECT_TRUE(host.boxes.texts().empty());
        EXPECT_EQ(st.read(recordPath()), recordText(c.record));  // the record itself is not changed
    }
}

// The same cases said in lines: what lands where, independent of any file.
TEST(UpdNN, LinesLandWhereTheMapSays) {
    Placements p = {{49, {1, "abcdefghijklmnopqrstuvwxyz"}}};
    dated(p, 75, 80);
    dated(p, 131, 139);
    const std::string rec = recordText(p);
    const std::string tmpl = condensedTemplate();
    const std::string sum = condensedSummary(rec, tmpl);
    ASSERT_EQ(sum.size(), tmpl.size());
    EXPECT_EQ(recordLine(sum, 1), recordLine(tmpl, 1));
    // Summary lines that no block writes keep the template's text.
    for (int n : {9, 44, 45, 56, 57, 61, 62, 66, 67, 75, 80}) EXPECT_EQ(recordLine(sum, n), recordLine(tmpl, n)) << n;
    EXPECT_EQ(recordLine(sum, 2), recordLine(rec, 2));
    EXPECT_EQ(recordLine(sum, 10), recordLine(rec, 15));
    EXPECT_EQ(recordLine(sum, 21), recordLine(rec, 26));
    EXPECT_EQ(recordField(sum, 22, 1, 20), "ab\xda" "de\xc4" "ghijklmn\xc4" "pq\xbf" "st");
    EXPECT_EQ(recordLine(sum, 43), recordLine(rec, 70));
    EXPECT_EQ(recordLine(sum, 46), recordLine(rec, 75));
    EXPECT_EQ(recordLine(sum, 55), recordLine(rec, 84));
    EXPECT_EQ(recordLine(sum, 58), recordLine(rec, 138));
    EXPECT_EQ(recordLine(sum, 60), recordLine(rec, 140));
    EXPECT_EQ(recordLine(sum, 68), recordLine(rec, 599));
    EXPECT_EQ(recordLine(sum, 74), recordLine(rec, 605));
}

TEST(UpdNN, NoTemplateIsToldOnceAndTheSaveStillCounts) {
    FixtureStation st;
    layStation(st);
    // The fallback condensed template is deleted; standard station has no ctempl.4, so no
    // condensed template is left.
    ASSERT_TRUE(deleteFile(kCondensedFallbackPath));
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
    // Both saves still write the record and clear Dirty, but only the first one reports the
    // missing template.
    for (int i = 0; i < 2; ++i) {
        s.Dirty = 1;
        host.model.setText(recordText({{61, {11, "save " + std::to_string(i)}}}));
        EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
        EXPECT_EQ(s.Dirty, 0);
        EXPECT_EQ(st.read(recordPath()), host.editorText());
    }
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{"c:\\qmt\\ref\\ctempl.1 NOT FOUND"});
    EXPECT_FALSE(st.exists(kSummary));
}

TEST(UpdNN, ASummaryThatCannotBeWrittenIsToldOnce) {
    FixtureStation st;
    layStation(st);
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    // A folder where the summary should be: nothing can be saved over it.
    std::filesystem::create_directories(st.hostPath(kSummary));
    for (int i = 0; i < 2; ++i) {
        s.Dirty = 1;
        // Dirty is cleared even when the summary is not saved; the failure message is shown only
        // once over two tries.
        EXPECT_EQ(UpdNN(s, host), SummaryOutcome::NotSaved);
        EXPECT_EQ(s.Dirty, 0);
    }
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{std::string(kSummary) + " could not be saved."});
}

TEST(UpdNN, SaveRecWithoutAChangeWritesNoSummary) {
    FixtureStation st;
    layStation(st);
    RecordState s;
    ScriptedRecordHost host;
    ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
    ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
    // Right after LoadRec with Dirty still 0, SaveRec reports NotChanged and writes no summary.
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::NotChanged);
    EXPECT_FALSE(st.exists(kSummary));
    s.Dirty = 1;
    EXPECT_EQ(SaveRec(s, host), SaveOutcome::Saved);
    // After Dirty is set, the summary equals the pure condensedSummary of the standard record and
    // template.
    EXPECT_EQ(st.read(kSummary), condensedSummary(standardRecord(), condensedTemplate()));
}

}  // namespace
}  // namespace ltc::record
