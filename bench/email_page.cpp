// carebook's "E&-Mail" for a resident with 830 comment records: the plain
// write of the record, the page built and written (the browser a command that is not there, so
// its start costs nothing),
// against writing the same number of bytes (record and page) with
// saveFileAtomic. Both run in the same process on the same station,
// alternating rounds; prints the median round of each and the ratio.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/RecordFile.h"
#include "record/core/EmailPage.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "platform/core/share/AtomicSave.h"

namespace {

using namespace ltc;
using namespace ltc::record;
using namespace ltc::record::test;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 15;

std::string comments() {
    std::string t;
    for (int n = 1; n <= 830; ++n)
        t += ltc::test::record(" 12-" + std::to_string(10 + n % 18) + "-26 comment " + std::to_string(n) + " intake <50% & fair", 67);
    return t;
}

double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    FixtureStation st;
    layStation(st);
    st.write("c:\\qmt\\slot43\\cmt4\\10234._4", comments());
    st.write("c:\\qmt\\email\\keep", "");
    ScopedEnv browser("STATION_BROWSER", (st.root() / "no-browser").string());
    RecordState s;
    ScriptedRecordHost host;
    if (setfac(s, host) != SetfacOutcome::Ready || LoadRec(s, host) != LoadOutcome::Done) return 1;
    if (Command40_Click(s, host) != LaunchOutcome::Done) return 1;
    const std::size_t pageBytes = st.read("c:\\qmt\\email\\C10234.htm").size();
    const std::string record = host.editorText();
    const std::string page(pageBytes, 'x');

    std::vector<double> email, plain;
    for (int r = 0; r < kRounds; ++r) {
        auto t0 = Clock::now();
        if (Command40_Click(s, host) != LaunchOutcome::Done) return 1;
        email.push_back(ms(t0));
        t0 = Clock::now();
        if (!saveFileAtomic(recordPath(), record) || !saveFileAtomic("c:\\qmt\\email\\plain.htm", page)) return 1;
        plain.push_back(ms(t0));
    }
    const double e = median(email), p = median(plain);
    std::printf("email page (830 comment records, %zu bytes): %.3f ms\n", pageBytes, e);
    std::printf("saveFileAtomic of the same bytes:            %.3f ms\n", p);
    std::printf("ratio: %.2f (aim: at most 2)\n", p > 0 ? e / p : 0.0);
    return 0;
}
