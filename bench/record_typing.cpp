// Typing into a loaded record through the record editor's key-down,
// key-press and key-up handlers, against the window kit's own setSelText at
// the same offsets: 10,000 printable keys at scattered caret stops, once over
// the top of the record and once over its end, to show that a key costs the
// same wherever it lands.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/VbKeys.h"
#include "record/core/Caret.h"
#include "record/core/KeyMap.h"
#include "record/core/RecordLines.h"
#include "support/Aims.h"

using namespace ltc;
using namespace ltc::record;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kKeys = 10000;
constexpr int kRuns = 31;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<long> caretStops(const std::string& rec, const std::string& tmpl, int firstLine, int lastLine) {
    std::vector<long> stops;
    for (long p = recordOffset(firstLine, 1); p < recordOffset(lastLine + 1, 1); ++p)
        if (isCaretStop(rec, tmpl, p)) stops.push_back(p);
    std::mt19937 rng(4711);
    std::vector<long> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(stops[rng() % stops.size()]);
    return keys;
}

double keyMapRun(const std::vector<long>& at, const std::string& rec, const std::string& tmpl) {
    RecordState s;
    s.TmplText = tmpl;
    record::test::ScriptedRecordHost host(18);
    host.setEditorText(rec);
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < at.size(); ++i) {
        host.setSelStart(int(at[i]));
        int code = vbKeyA + int(i % 26), shift = 0, ascii = 'a' + int(i % 26);
        KeyDown(s, host, code, shift);
        KeyPress(s, host, ascii);
        KeyUp(s, host, vbKeyA + int(i % 26), 0);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double modelRun(const std::vector<long>& at, const std::string& rec) {
    FixedEditModel m;
    m.setVisibleRows(18);
    m.setText(rec);
    const auto t0 = Clock::now();
    for (std::size_t i = 0; i < at.size(); ++i) {
        m.setSelStart(int(at[i]));
        m.setSelLength(1);
        const char c = char('a' + i % 26);
        m.setSelText(std::string_view(&c, 1));
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main() {
    const std::string rec = record::test::standardRecord();
    const std::string tmpl = record::test::templateText();
    std::printf("%d printable keys at scattered caret stops of a %zu-byte record, medians of %d runs\n"
                "(the ratio: the median of each run's own)\n", kKeys, rec.size(), kRuns);
    {  // warm up caches and allocator once, untimed
        const auto at = caretStops(rec, tmpl, 2, 60);
        keyMapRun(at, rec, tmpl);
        modelRun(at, rec);
    }
    ltc::bench::Aims aims;
    std::printf("%-22s %14s %14s %8s\n", "lines", "key map ms", "setSelText ms", "ratio");
    for (auto [first, last] : {std::pair{2, 60}, std::pair{770, 830}}) {
        const auto at = caretStops(rec, tmpl, first, last);
        // Each run of the key map is paired with the setSelText run right
        // after it, and the ratio is the median of the pairs': a virtual
        // machine's processor changes speed between runs, and medians of the
        // two columns taken apart may come from different speeds.
        std::vector<double> keys, model, ratios;
        for (int r = 0; r < kRuns; ++r) {
            keys.push_back(keyMapRun(at, rec, tmpl));
            model.push_back(modelRun(at, rec));
            ratios.push_back(keys.back() / model.back());
        }
        const double k = median(keys), m = median(model), ratio = median(ratios);
        std::printf("%4d-%-17d %14.2f %14.2f %8.2f\n", first, last, k, m, ratio);
        aims.add("lines " + std::to_string(first) + "-" + std::to_string(last), ratio, 1.5);
    }
    std::printf("aim: at most 1.5 times, and the same over the top and the end of the record\n");
    aims.print();
    return 0;
}
