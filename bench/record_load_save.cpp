// carebook's record load (caption and picture included), one change and the
// save, for the 99 residents of a generated unit, against reading the same
// files and writing the same bytes with saveFileAtomic. Both run in the same
// process on the same station, alternating rounds; prints the median round
// of each and the ratio.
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

namespace {

using namespace ltc;
using namespace ltc::record;
using namespace ltc::record::test;
using Clock = std::chrono::steady_clock;

constexpr int kResidents = 99;
constexpr int kRounds = 7;

std::string idOf(int i) { return std::to_string(20000 + i); }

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

double carebookRound(RecordState& s, BenchHost& host, int round) {
    const auto t0 = Clock::now();
    for (int i = 1; i <= kResidents; ++i) {
        s.setup.ResId = idOf(i);
        s.RecPath = s.RecFile = recordPath(idOf(i));
        s.LoadState = kLoadFromDisk;
        s.CurLine = 0;
        if (LoadRec(s, host) != LoadOutcome::Done) std::abort();
        std::string text = host.editorText();
        text.replace(std::size_t(recordOffset(60, 11)), 8, "round " + std::to_string(round % 10) + " ");
        host.setEditorText(std::move(text));
        s.Dirty = 1;
        if (SaveRec(s, host) != SaveOutcome::Saved) std::abort();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double baselineRound(const std::string& tmplPath, int round) {
    const auto t0 = Clock::now();
    for (int i = 1; i <= kResidents; ++i) {
        auto tmpl = loadFile(tmplPath, SIZE_MAX);
        auto rec = loadFile(recordPath(idOf(i)), SIZE_MAX);
        auto pic = loadFile("c:\\qmt\\respics\\" + idOf(i) + ".jpg", SIZE_MAX);
        if (!tmpl || !rec || !pic) std::abort();
        rec->replace(std::size_t(recordOffset(60, 11)), 8, "round " + std::to_string(round % 10) + " ");
        if (!saveFileAtomic(recordPath(idOf(i)), *rec)) std::abort();
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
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

    std::vector<double> carebook, baseline;
    carebookRound(s, host, 0);  // warm the file cache for both
    baselineRound(s.TmplPath, 0);
    for (int r = 1; r <= kRounds; ++r) {
        carebook.push_back(carebookRound(s, host, r));
        baseline.push_back(baselineRound(s.TmplPath, r));
    }
    const double c = median(carebook), b = median(baseline);
    std::printf("record_load_save: %d residents, median of %d rounds\n", kResidents, kRounds);
    std::printf("  carebook load (caption, picture) + change + save: %8.2f ms  (%.3f ms a resident)\n", c,
                c / kResidents);
    std::printf("  read the same files + saveFileAtomic:             %8.2f ms  (%.3f ms a resident)\n", b,
                b / kResidents);
    std::printf("  ratio: %.2f (aim: at most 2)\n", c / b);
    return 0;
}
