// Every list carebook reads record by record, tried as other tools leave it:
// line ends of LF or CR alone give what the file in CR LF gives; lines a
// character short or long, or one short line, give the file's "is damaged"
// box and nothing worked out from it, the reader going on as for a missing
// file (a roster is never written through offsets that have slipped).
#include <gtest/gtest.h>

#include <functional>

#include "EntryStation.h"
#include "EntryTestSupport.h"
#include "ScriptedPickWindow.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "record/core/EmailPage.h"
#include "record/core/Roster.h"
#include "record/core/Summary.h"
#include "record/entries/FoodCategories.h"
#include "record/entries/IdealWeight.h"
#include "record/entries/LabFlags.h"
#include "record/entries/PickList.h"
#include "record/entries/TubeFeeding.h"

namespace ltc::record {
namespace {

using namespace test;

// ---- the file as other tools leave it ----

std::vector<std::string> linesOf(const std::string& crlf) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < crlf.size();) {
        const std::size_t end = crlf.find("\r\n", at);
        out.push_back(crlf.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string out;
    for (const auto& l : lines) out += l + end;
    return out;
}

enum class Expect { Same, Refused };

struct Variant {
    const char* name;
    std::function<std::string(const std::string& crlf)> make;
    Expect expect;
};

const std::vector<Variant>& variants() {
    static const std::vector<Variant> kVariants = {
        {"LF only", [](const std::string& t) { return joined(linesOf(t), "\n"); }, Expect::Same},
        {"CR only", [](const std::string& t) { return joined(linesOf(t), "\r"); }, Expect::Same},
        {"every line a character short",
         [](const std::string& t) {
             auto l = linesOf(t);
             for (auto& line : l) line.pop_back();
             return joined(l, "\r\n");
         },
         Expect::Refused},
        {"every line a character long",
         [](const std::string& t) {
             auto l = linesOf(t);
             for (auto& line : l) line += ' ';
             return joined(l, "\r\n");
         },
         Expect::Refused},
        {"one short line",
         [](const std::string& t) {
             auto l = linesOf(t);
             l[2].erase(0, 1);
             return joined(l, "\r\n");
         },
         Expect::Refused},
    };
    return kVariants;
}

// ---- the readers ----

// One run of a reader on a fresh station: what it left (the editor's text, a
// list shown, a file written) and the boxes it showed.
struct Outcome {
    std::string result;
    std::vector<std::string> boxes;
};

struct Reader {
    const char* name;
    const char* path;     // the list
    int width;            // its characters a line
    std::string crlf;     // the list as the facility installs it
    // The station laid, the list (when given) written, the reader run.
    std::function<Outcome(const std::string* list)> run;
    // What a refused list leaves: as a missing one, or the file itself kept.
    bool refusedKeepsTheFile = false;
    // The reader changes the list by offsets: a list mended for reading is
    // refused for writing.
    bool writes = false;
};

std::string lines(int n, int width, const std::function<std::string(int)>& line) {
    std::vector<std::string> l;
    for (int i = 1; i <= n; ++i) l.push_back(line(i));
    return fixedLines(l, width);
}

RecordState stateOn(FixtureStation& st) {
    RecordState s = entryState();
    s.setup.FolderTab[6] = "c:\\qmt\\menu";
    s.setup.FolderTab[23] = "c:\\qmt\\prog";
    (void)st;
    return s;
}

Outcome boxesOf(ScriptedRecordHost& host, std::string result) { return {std::move(result), host.boxes.texts()}; }

// The station read and the record loaded, as at start-up.
void openRecord(RecordState& s, ScriptedRecordHost& host) {
    EXPECT_EQ(setfac(s, host), SetfacOutcome::Ready);
    EXPECT_EQ(LoadRec(s, host), LoadOutcome::Done);
}

// The lab ranges: five heading lines, then the four rows of limits.
Reader labRanges() {
    const std::string ranges = lines(9, 80, [](int n) {
        if (n <= 5) return "LAB RANGES heading " + std::to_string(n);
        // Result 3 (columns 22-24): low 10 for men, 12 for women, high 50.
        return put(std::string(), 22, n == 6 ? "10" : n == 8 ? "12" : "50");
    });
    return {"lab ranges", "c:\\qmt\\ref\\nlab.4", 80, ranges, [](const std::string* list) {
                FixtureStation st;
                if (list) st.write("c:\\qmt\\ref\\nlab.4", *list);
                RecordState s = stateOn(st);
                ScriptedRecordHost host;
                host.setEditorText(recordText({{2, {67, "F"}}, {131, {2, "12-01-26"}}, {131, {22, "11"}}}));
                FlagLabs(s, host);
                return boxesOf(host, host.editorText());
            },
            false, false};
}

// The formula list: four heading records, then formula 1.
Reader formulaList() {
    const std::string formulas = lines(5, 178, [](int n) {
        if (n <= 4) return "FORMULAS heading " + std::to_string(n);
        return put(put(put(put(std::string(), 1, "JEVITY 1.2"), 33, "1.2"), 38, "55.5"), 56, "810");
    });
    return {"formula list", "c:\\qmt\\ref\\drovik", 178, formulas, [](const std::string* list) {
                FixtureStation st;
                if (list) st.write("c:\\qmt\\ref\\drovik", *list);
                RecordState s = stateOn(st);
                ScriptedRecordHost host;
                host.setEditorText(recordText({{20, {5, "1"}},
                                               {21, {53, "60"}}, {21, {58, "x"}}, {21, {60, "20"}},
                                               {22, {53, "30"}}, {22, {58, "x"}}, {22, {60, "6"}},
                                               {128, {2, "150"}}}));
                s.CurLine = 20;
                CalcTF(s, host);
                return boxesOf(host, host.editorText());
            }};
}

// A text weight chart: three heading rows, then rows of sex, height and the
// three frames' ranges.
Reader textChart(int method) {
    const std::string chart = lines(8, 30, [](int n) {
        if (n <= 3) return "WEIGHT CHART heading " + std::to_string(n);
        const std::string height = std::to_string(60 + n);
        return put(put(put(put(put(put(put(put(std::string(), 1, "F"), 3, height), 7, "101"), 11, "111"), 15,
                                   "104"), 19, "118"), 23, "110"), 27, "125");
    });
    const char* path = method == 3 ? "c:\\qmt\\prog\\wchart.4" : "c:\\qmt\\prog\\wch.4";
    return {method == 3 ? "three-frame weight chart" : "medium-frame weight chart", path, 30, chart,
            [path, method](const std::string* list) {
                FixtureStation st;
                if (list) st.write(path, *list);
                RecordState s = stateOn(st);
                s.setup.IbwMethod = method;
                ScriptedRecordHost host;
                host.setEditorText(recordText({{2, {67, "F"}}, {2, {73, "65"}}, {2, {59, "80"}}, {72, {34, "M"}},
                                               {128, {2, "150"}}}));
                CalcIBW(s, host);
                return boxesOf(host, recordLine(host.editorText(), 72));
            }};
}

// The numeric weight chart: records of 50 bytes, 16-bit little-endian
// height, sex and the age bands' pairs, the frame in bytes 5-6.
Reader numericChart() {
    auto int16 = [](int v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; };
    std::string rec = int16(65) + int16(1) + "M ";
    for (int band = 0; band < 7; ++band) rec += int16(110) + int16(130);
    rec.resize(50, ' ');
    const char* path = "c:\\qmt\\prog\\wchart4";
    return {"numeric weight chart", path, 50, rec, [path](const std::string* list) {
                FixtureStation st;
                if (list) st.write(path, *list);
                RecordState s = stateOn(st);
                s.setup.IbwMethod = 1;
                ScriptedRecordHost host;
                host.setEditorText(recordText({{2, {67, "F"}}, {2, {73, "65"}}, {2, {59, "80"}}, {72, {34, "M"}},
                                               {128, {2, "150"}}}));
                CalcIBW(s, host);
                return boxesOf(host, recordLine(host.editorText(), 72));
            }};
}

Reader foodCategories() {
    const std::string cats = lines(12, 80, [](int n) { return " category " + std::to_string(n); });
    return {"food categories", "c:\\qmt\\menu\\nocats.4", 80, cats, [](const std::string* list) {
                FixtureStation st;
                if (list) st.write("c:\\qmt\\menu\\nocats.4", *list);
                RecordState s = stateOn(st);
                ScriptedRecordHost host;
                const auto shown = putcats(s, host);
                return boxesOf(host, shown ? *shown : "<nothing shown>");
            }};
}

// A pick list opened and its second entry placed in the first blank slot.
Reader pickList(const PickSettings& set, const char* path, int width, int entries) {
    const std::string list = lines(entries, width, [](int n) {
        return put(put(std::string(), 1, "CODE" + std::to_string(n)), 10, "  ENTRY " + std::to_string(n));
    });
    return {set.windowName, path, width, list, [&set, path, width](const std::string* text) {
                FixtureStation st;
                layStation(st);
                if (text) st.write(path, *text);
                RecordState s;
                ScriptedRecordHost host;
                openRecord(s, host);
                ScriptedPickWindow win;
                PickList pick(set, s, host, win);
                pick.Load();
                win.list.setSelStart((set.firstEntryLine + set.entryStep - 1) * (width + 2));
                pick.Place();
                return boxesOf(host, win.list.text() + "|" + win.block.text());
            }};
}

// The unit roster on the station of the entries: record 3 is the resident's.
std::string rosterOf(const std::string& id5 = "10105") {
    return rosterRecord("10101") + rosterRecord("10102") + rosterRecord("10234") + rosterRecord(id5);
}

Reader rosterSwitch() {
    return {"unit roster, the switch", kRosterPath, 120, rosterOf(), [](const std::string* list) {
                FixtureStation st;
                layStation(st);
                st.write(recordPath("10105"), standardRecord());
                if (list) st.write(kRosterPath, *list);
                RecordState s;
                ScriptedRecordHost host;
                openRecord(s, host);
                s.LoadState = kNextResident;
                (void)nextres(s, host);
                return boxesOf(host, s.ResId() + " " + st.read(kSetupPath).substr(0, 32));
            }};
}

Reader rosterSave() {
    return {"unit roster, the save", kRosterPath, 120, rosterOf(), [](const std::string* list) {
                FixtureStation st;
                layStation(st);
                if (list) st.write(kRosterPath, *list);
                RecordState s;
                ScriptedRecordHost host;
                openRecord(s, host);
                host.setEditorText(withField(host.editorText(), 4, 65, "L"));
                (void)UPDRos(s, host);
                return boxesOf(host, st.read(kRosterPath));
            },
            true, true};
}

Reader commentFile() {
    const char* path = "c:\\qmt\\slot43\\cmt4\\10234._4";
    const std::string comments = lines(4, 65, [](int n) { return " 12-0" + std::to_string(n) + "-26 comment " + std::to_string(n); });
    return {"comment file", path, 65, comments, [path](const std::string* list) {
                FixtureStation st;
                layStation(st);
                if (list) st.write(path, *list);
                st.write("c:\\qmt\\email\\.keep", "");
                ScopedEnv browser("STATION_BROWSER", "/bin/true");
                RecordState s;
                ScriptedRecordHost host;
                openRecord(s, host);
                (void)Command40_Click(s, host);
                return boxesOf(host, st.read(emailPagePath(s)));
            }};
}

Reader setupReader() {
    return {"station setup", kSetupPath, 30, setupFile(), [](const std::string* list) {
                FixtureStation st;
                layStation(st);
                if (list) st.write(kSetupPath, *list);
                else (void)deleteFile(kSetupPath);
                RecordState s;
                ScriptedRecordHost host;
                if (setfac(s, host) != SetfacOutcome::Ready) return boxesOf(host, "<ends>");
                std::string slots;
                for (const auto& slot : s.setup.FolderTab) slots += slot + ";";
                return boxesOf(host, s.FacCode() + " " + s.ResId() + " " + s.setup.FacName + " " + slots);
            }};
}

Reader summaryReader(bool existing) {
    const std::string summary = condensedTemplate("THE SUMMARY");
    const char* path = existing ? "c:\\qmt\\resdata\\data4\\10234N.N4" : kCondensedFallbackPath;
    return {existing ? "condensed summary" : "condensed template", path, 80, summary,
            [path, existing](const std::string* list) {
                FixtureStation st;
                layStation(st);
                if (list) st.write(path, *list);
                else (void)deleteFile(path);
                RecordState s;
                ScriptedRecordHost host;
                openRecord(s, host);
                (void)UpdNN(s, host);
                const char* summaryFile = "c:\\qmt\\resdata\\data4\\10234N.N4";
                return boxesOf(host, st.exists(summaryFile) ? st.read(summaryFile) : "<no summary>");
            },
            existing};
}

std::vector<Reader> readers() {
    return {labRanges(),
            formulaList(),
            textChart(3),
            textChart(4),
            foodCategories(),
            pickList(kIcd9Settings, "c:\\qmt\\ref\\ICD911.VKT", 42, 8),
            pickList(kMedsSettings, "c:\\qmt\\ref\\Meds", 80, 12),
            rosterSwitch(),
            rosterSave(),
            commentFile(),
            setupReader(),
            summaryReader(true),
            summaryReader(false)};
}

bool saysDamaged(const std::vector<std::string>& boxes, const Reader& r) {
    const std::string head = std::string(r.path) + " is damaged: line ";
    const std::string tail = " is not " + std::to_string(r.width) + " characters and CR LF.";
    for (const auto& b : boxes)
        if (b.rfind(head, 0) == 0 && b.find(tail) != std::string::npos) return true;
    return false;
}

TEST(ReferenceListReaders, ReadInShapeOrRefusedWithTheFilesMessage) {
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.name);
        const Outcome inShape = r.run(&r.crlf);
        EXPECT_FALSE(saysDamaged(inShape.boxes, r));
        const Outcome missing = r.run(nullptr);
        ASSERT_NE(inShape.result, missing.result) << "the list makes a difference the table can see";
        for (const Variant& v : variants()) {
            SCOPED_TRACE(v.name);
            const std::string bytes = v.make(r.crlf);
            const Outcome got = r.run(&bytes);
            Expect expect = v.expect;
            if (r.writes && expect == Expect::Same) expect = Expect::Refused;
            switch (expect) {
            case Expect::Same:
                EXPECT_EQ(got.result, inShape.result);
                EXPECT_EQ(got.boxes, inShape.boxes);
                break;
            case Expect::Refused:
                EXPECT_TRUE(saysDamaged(got.boxes, r)) << ::testing::PrintToString(got.boxes);
                EXPECT_EQ(got.result, r.refusedKeepsTheFile ? bytes : missing.result) << "nothing is worked out from it";
                break;
            }
        }
    }
}

// An empty file, as an installer or a failed copy leaves it: every reference
// list says so in its own box, once, and the reader then gives what it gives
// without the file. The resident's own files and the setup file show what
// an empty one of them does instead.
TEST(ReferenceListReaders, AnEmptyListIsSaidOnceAndReadAsAMissingOne) {
    struct Case {
        Reader reader;
        std::vector<std::string> boxes;  // for the empty file
    };
    const std::vector<Case> cases = {
        // The search goes on to the next range file, as past a missing one.
        {labRanges(), {"c:\\qmt\\ref\\nlab.4 is empty.", "c:\\qmt\\ref\\nlab.4 Lab Range File NOT FOUND."}},
        {formulaList(), {"c:\\qmt\\ref\\drovik is empty."}},
        {textChart(3), {"c:\\qmt\\prog\\wchart.4 is empty."}},
        {textChart(4), {"c:\\qmt\\prog\\wch.4 is empty."}},
        {numericChart(), {"c:\\qmt\\prog\\wchart4 is empty."}},
        {foodCategories(), {"c:\\qmt\\menu\\nocats.4 is empty."}},
        {pickList(kIcd9Settings, "c:\\qmt\\ref\\ICD911.VKT", 42, 8), {"c:\\qmt\\ref\\ICD911.VKT is empty."}},
        {pickList(kMedsSettings, "c:\\qmt\\ref\\Meds", 80, 12), {"c:\\qmt\\ref\\Meds is empty."}},
        {rosterSwitch(), {"c:\\qmt\\roster\\sfl1.4 is empty."}},
        {rosterSave(), {"c:\\qmt\\roster\\sfl1.4 is empty."}},
        {summaryReader(false), {"c:\\qmt\\ref\\ctempl.1 is empty."}},
        // No comments, as without the file; a summary is built afresh from
        // the template, as when there is none.
        {commentFile(), {}},
        {summaryReader(true), {}},
        {setupReader(), {"c:\\qmt\\setup\\F.VKT is incomplete: it holds 0 records, 200 are needed."}},
    };
    for (const Case& c : cases) {
        const Reader& r = c.reader;
        SCOPED_TRACE(r.name);
        const Outcome inShape = r.run(&r.crlf);
        const Outcome missing = r.run(nullptr);
        ASSERT_NE(inShape.result, missing.result) << "the list makes a difference the table can see";
        for (const std::string& bytes : {std::string(), std::string("\x1a")}) {
            SCOPED_TRACE(bytes.empty() ? "no byte" : "a DOS end mark");
            const Outcome got = r.run(&bytes);
            EXPECT_EQ(got.boxes, c.boxes);
            // The roster is the admission program's: an empty one is left as it is.
            EXPECT_EQ(got.result, r.writes ? bytes : missing.result);
        }
    }
}

}  // namespace
}  // namespace ltc::record
