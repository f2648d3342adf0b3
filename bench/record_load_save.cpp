// carebook's record load (caption and picture included), one change and the
// save (the record and its condensed summary), for the 99 residents of a
// generated unit, against reading the same files and writing the same files
// whole with saveFileAtomic; and against the record alone saved, to show
// what the summary's durable save adds. All run in the same process on the
// same station, alternating rounds; prints the median round of each, its
// loads and saves apart, and the ratio.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/RecordFile.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "support/Aims.h"
#include "platform/core/share/AtomicSave.h"

namespace {

using namespace ltc;
using namespace ltc::record;
using namespace ltc::record::test;
using Clock = std::chrono::steady_clock;

constexpr int kResidents = 99;
constexpr int kRounds = 7;

std::string idOf(int i) { return std::to_string(20000 + i); }
std::string summaryPath(const std::string& id) { return "c:\\qmt\\resdata\\data4\\" + id + "N.N4"; }
double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The window's part of the load: the picture file read whole.
class BenchHost : public ScriptedRecordHost {
public:
    bool setPicture(const std::string& path) override {
        if (path.empty()) return true;
        auto bytes = loadFile(path, SIZE_MAX);
        pictureBytes += bytes ? bytes->size() : 0;
        return bool(bytes);
    }
    std::size_t pictureBytes = 0;
};

struct Round {
    double load = 0, save = 0;  // ms
    double total() const { return load + save; }
};

Round carebookRound(RecordState& s, BenchHost& host, int round) {
    Round r;
    for (int i = 1; i <= kResidents; ++i) {
        s.setup.ResId = idOf(i);
        s.RecPath = s.RecFile = recordPath(idOf(i));
        s.LoadState = kLoadFromDisk;
        s.CurLine = 0;
        auto t0 = Clock::now();
        if (LoadRec(s, host) != LoadOutcome::Done) std::abort();
        r.load += ms(t0);
        std::string text = host.editorText();
        text.replace(std::size_t(recordOffset(60, 11)), 8, "round " + std::to_string(round % 10) + " ");
        host.setEditorText(std::move(text));
        s.Dirty = 1;
        t0 = Clock::now();
        if (SaveRec(s, host) != SaveOutcome::Saved) std::abort();
        r.save += ms(t0);
    }
    return r;
}

// The same files read, and the same files written whole with saveFileAtomic:
// the record and, unless recordOnly, its condensed summary, which carebook
// rebuilds and saves durably at every save of the record.
Round baselineRound(const std::string& tmplPath, int round, bool recordOnly) {
    Round r;
    for (int i = 1; i <= kResidents; ++i) {
        auto t0 = Clock::now();
        auto tmpl = loadFile(tmplPath, SIZE_MAX);
        auto rec = loadFile(recordPath(idOf(i)), SIZE_MAX);
        auto pic = loadFile("c:\\qmt\\respics\\" + idOf(i) + ".jpg", SIZE_MAX);
        auto summary = loadFile(summaryPath(idOf(i)), SIZE_MAX);
        if (!tmpl || !rec || !pic || !summary) std::abort();
        r.load += ms(t0);
        rec->replace(std::size_t(recordOffset(60, 11)), 8, "round " + std::to_string(round % 10) + " ");
        t0 = Clock::now();
        if (!saveFileAtomic(recordPath(idOf(i)), *rec)) std::abort();
        if (!recordOnly && !saveFileAtomic(summaryPath(idOf(i)), *summary)) std::abort();
        r.save += ms(t0);
    }
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    FixtureStation st;
    layStation(st);
    const std::string picture(24 * 1024, 'p');
    for (int i = 1; i <= kResidents; ++i) {
        st.write(recordPath(idOf(i)), standardRecord());
        st.write("c:\\qmt\\respics\\" + idOf(i) + ".jpg", picture);
    }
    RecordState s;
    BenchHost host;
    if (setfac(s, host) != SetfacOutcome::Ready) return 1;

    std::vector<Round> carebook, same, recordOnly;
    carebookRound(s, host, 0);  // warm the file cache for all, and make the summaries
    baselineRound(s.TmplPath, 0, false);
    for (int r = 1; r <= kRounds; ++r) {
        carebook.push_back(carebookRound(s, host, r));
        same.push_back(baselineRound(s.TmplPath, r, false));
        recordOnly.push_back(baselineRound(s.TmplPath, r, true));
    }
    auto med = [](const std::vector<Round>& v, double (*part)(const Round&)) {
        std::vector<double> x;
        for (const Round& r : v) x.push_back(part(r));
        return median(x);
    };
    const auto total = [](const Round& r) { return r.total(); };
    const auto load = [](const Round& r) { return r.load; };
    const auto save = [](const Round& r) { return r.save; };
    const double c = med(carebook, total), b = med(same, total), o = med(recordOnly, total);
    std::printf("record_load_save: %d residents, median of %d rounds\n", kResidents, kRounds);
    std::printf("  carebook load (caption, picture) + change + save:  %8.2f ms  (%.3f ms a resident)\n", c,
                c / kResidents);
    std::printf("    of which the load %.2f ms, the save (record, summary) %.2f ms\n", med(carebook, load),
                med(carebook, save));
    std::printf("  read the same files + saveFileAtomic of the record and summary:  %8.2f ms\n", b);
    std::printf("    the record's save beyond the plain write: its save lock file made and removed (flushed only\n"
                "    on a share client), the record read once for the look and the merge, and the file's identity\n"
                "    looked at before the rename\n");
    std::printf("    of which the reads %.2f ms, the saves %.2f ms\n", med(same, load), med(same, save));
    std::printf("  the same, the record alone saved:                  %8.2f ms  ratio %.2f: the summary's\n"
                "    durable save (its own flush and its folder's) is what the record alone does not pay\n",
                o, c / o);
    ltc::bench::Aims aims;
    aims.add("", c / b, 1.3);
    aims.print();
    return 0;
}
