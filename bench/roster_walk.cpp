// carebook's resident roster, in one run:
// 1. Ctrl+Right from position 1 of a unit of 99 positions whose only other
//    resident is at 99 (the 97 between empty or without a record file): the
//    save of the changed record with its roster record and summary, the
//    hand-over in the setup file and the load of the next record, against
//    reading the roster whole, testing the 97 record paths, writing setup
//    record 1 and reading the next record and its template.
// 2. The saves of 99 residents with roster and summary against writing the
//    same bytes with saveFileAtomic.
// The walk is judged against its reads and the plain writes of the same
// files its save writes, since the reads alone pay no save; both are given
// apart too. Both sides alternate rounds on the same station; prints the
// median round of each and the ratios.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/Roster.h"
#include "record/core/StationContext.h"
#include "record/core/Summary.h"
#include "support/InPlaceRecords.h"
#include "support/Aims.h"
#include "platform/core/share/AtomicSave.h"

namespace {

using namespace ltc;
using namespace ltc::record;
using namespace ltc::record::test;
using Clock = std::chrono::steady_clock;

constexpr int kPositions = 99;
constexpr int kRounds = 9;
const char* const kRoster = "c:\\qmt\\roster\\sfl1.4";

double ms(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string rosterLine(const std::string& id) {
    std::string text(120, ' ');
    text.replace(32, 7, padCut(id, 7));
    return text + "\r\n";
}

std::string setupFor(int rosRec, const std::string& id) {
    SetupOptions o;
    o.record1 = put(put(put(put(put("4  1 ", 6, "43"), 8, "1"), 10, std::to_string(rosRec)), 14, "2 "), 16, id);
    std::string bytes = setupFile(o);
    bytes.replace(4 * 32, 30, padCut(std::to_string(kPositions), 30));
    return bytes;
}

std::string changed(std::string text, int round) {
    text.replace(std::size_t(recordOffset(60, 11)), 8, "round " + std::to_string(round % 10) + " ");
    return text;
}

// ---- 1: the walk ----

std::string idAt(int position) { return std::to_string(20000 + position); }

void walkStation(FixtureStation& st) {
    layStation(st);
    st.write(kSetupPath, setupFor(1, idAt(1)));
    std::string roster;
    for (int p = 1; p <= kPositions; ++p) {
        // Every other position between is empty; the rest name residents who
        // have no record file here.
        const bool listed = p == 1 || p == kPositions || p % 2 == 0;
        roster += rosterLine(listed ? idAt(p) : "");
    }
    st.write(kRoster, roster);
    st.write(recordPath(idAt(1)), standardRecord());
    st.write(recordPath(idAt(kPositions)), standardRecord());
}

struct WalkTimes {
    double save = 0;    // the changed record with its roster record and summary
    double switch_ = 0; // the rest of the keystroke: roster, hand-over, setup, loads
};

// The keystroke in its two halves, timed apart: the save it starts with, then
// the switch with nothing left to save.
WalkTimes carebookWalk(RecordState& s, ScriptedRecordHost& host, int round) {
    // Back on position 1, untimed: the walk starts there each round.
    if (s.setup.RosRec != 1 && residentSwitch(s, host, -1) != SwitchOutcome::Done) std::abort();
    if (s.setup.RosRec != 1) std::abort();
    host.setEditorText(changed(host.editorText(), round));
    s.Dirty = 1;
    host.setSelStart(int(recordOffset(24, 2)));
    WalkTimes t;
    auto t0 = Clock::now();
    if (SaveRec(s, host) != SaveOutcome::Saved) std::abort();
    t.save = ms(t0);
    t0 = Clock::now();
    if (residentSwitch(s, host, +1) != SwitchOutcome::Done || s.setup.RosRec != kPositions) std::abort();
    t.switch_ = ms(t0);
    return t;
}

// What the keystroke's save writes, taken from the files after a walk.
struct SavedFiles {
    std::string record, summary, rosterRecord;
};

// The keystroke's save as plain writes: the record and its summary whole
// with saveFileAtomic, the roster record in place.
double baselineSave(const SavedFiles& f) {
    const auto t0 = Clock::now();
    if (!saveFileAtomic(recordPath(idAt(1)), f.record)) std::abort();
    auto roster = ltc::bench::InPlaceRecords::open(kRoster, kRosterRecordLength);
    if (!roster || !roster->write(1, f.rosterRecord)) std::abort();
    roster.reset();
    if (!saveFileAtomic("c:\\qmt\\resdata\\data4\\" + idAt(1) + "N.N4", f.summary)) std::abort();
    return ms(t0);
}

double baselineWalk(const RecordState& s) {
    const auto t0 = Clock::now();
    auto roster = loadFile(kRoster, SIZE_MAX);
    if (!roster) std::abort();
    int found = 0;
    for (int p = 2; p < kPositions; ++p) found += stationFileExists(residentRecordPath(s, idAt(p)));
    if (found != 0) std::abort();
    auto setup = ltc::bench::InPlaceRecords::open(kSetupPath, 32);
    if (!setup) std::abort();
    std::string r1 = setup->read(1);
    if (!setup->write(1, r1)) std::abort();
    setup.reset();
    auto next = loadFile(recordPath(idAt(kPositions)), SIZE_MAX);
    auto tmpl = loadFile(kTemplatePath, SIZE_MAX);
    if (!next || !tmpl) std::abort();
    return ms(t0);
}

// ---- 2: the saves of a unit ----

std::string idOf(int i) { return std::to_string(30000 + i); }
std::string summaryOf(const std::string& id) { return "c:\\qmt\\resdata\\data4\\" + id + "N.N4"; }

void unitStation(FixtureStation& st) {
    layStation(st);
    std::string roster;
    for (int i = 1; i <= kPositions; ++i) {
        roster += rosterLine(idOf(i));
        st.write(recordPath(idOf(i)), standardRecord());
    }
    st.write(kRoster, roster);
}

double carebookSaves(RecordState& s, ScriptedRecordHost& host, std::vector<std::string>& onDisk, int round) {
    const auto t0 = Clock::now();
    for (int i = 1; i <= kPositions; ++i) {
        s.setup.ResId = idOf(i);
        s.setup.RosRec = i;
        s.RecPath = s.RecFile = recordPath(idOf(i));
        s.KnownPath = s.RecPath;
        s.KnownBytes = onDisk[std::size_t(i)];
        host.setEditorText(changed(onDisk[std::size_t(i)], round));
        s.Dirty = 1;
        if (SaveRec(s, host) != SaveOutcome::Saved) std::abort();
        onDisk[std::size_t(i)] = s.KnownBytes;
    }
    return ms(t0);
}

double baselineSaves(const std::vector<std::string>& records, const std::vector<std::string>& summaries,
                     const std::vector<std::string>& rosterRecords) {
    const auto t0 = Clock::now();
    for (int i = 1; i <= kPositions; ++i) {
        if (!saveFileAtomic(recordPath(idOf(i)), records[std::size_t(i)])) std::abort();
        auto roster = ltc::bench::InPlaceRecords::open(kRoster, kRosterRecordLength);
        if (!roster || !roster->write(i, rosterRecords[std::size_t(i)])) std::abort();
        roster.reset();
        if (!saveFileAtomic(summaryOf(idOf(i)), summaries[std::size_t(i)])) std::abort();
    }
    return ms(t0);
}

}  // namespace

int main() {
    double walkCarebook = 0, walkBaseline = 0, walkSave = 0, walkSwitch = 0, walkPlainSave = 0;
    {
        FixtureStation st;
        walkStation(st);
        RecordState s;
        ScriptedRecordHost host;
        if (setfac(s, host) != SetfacOutcome::Ready || LoadRec(s, host) != LoadOutcome::Done) return 1;
        std::vector<double> c, b, saves, switches, plainSaves;
        carebookWalk(s, host, 0);  // warm the file cache for both
        baselineWalk(s);
        SavedFiles saved{st.read(recordPath(idAt(1))), st.read("c:\\qmt\\resdata\\data4\\" + idAt(1) + "N.N4"),
                         ""};
        if (auto roster = RecordFile::openRead(kRoster, kRosterRecordLength)) saved.rosterRecord = roster->read(1);
        for (int r = 1; r <= kRounds; ++r) {
            const WalkTimes w = carebookWalk(s, host, r);
            c.push_back(w.save + w.switch_);
            saves.push_back(w.save);
            switches.push_back(w.switch_);
            b.push_back(baselineWalk(s));
            plainSaves.push_back(baselineSave(saved));
        }
        walkCarebook = median(c);
        walkBaseline = median(b);
        walkSave = median(saves);
        walkSwitch = median(switches);
        walkPlainSave = median(plainSaves);
    }

    double savesCarebook = 0, savesBaseline = 0;
    {
        FixtureStation st;
        unitStation(st);
        RecordState s;
        ScriptedRecordHost host;
        if (setfac(s, host) != SetfacOutcome::Ready || LoadRec(s, host) != LoadOutcome::Done) return 1;
        std::vector<std::string> onDisk(kPositions + 1, standardRecord());
        std::vector<double> c, b;
        carebookSaves(s, host, onDisk, 0);
        // The same bytes carebook wrote: records, summaries, roster records.
        std::vector<std::string> summaries(kPositions + 1), rosterRecords(kPositions + 1);
        auto roster = RecordFile::openRead(kRoster, kRosterRecordLength);
        for (int i = 1; i <= kPositions; ++i) {
            summaries[std::size_t(i)] = st.read(summaryOf(idOf(i)));
            rosterRecords[std::size_t(i)] = roster->read(i);
        }
        roster.reset();
        baselineSaves(onDisk, summaries, rosterRecords);
        for (int r = 1; r <= kRounds; ++r) {
            c.push_back(carebookSaves(s, host, onDisk, r));
            b.push_back(baselineSaves(onDisk, summaries, rosterRecords));
        }
        savesCarebook = median(c);
        savesBaseline = median(b);
    }

    std::printf("roster_walk: median of %d rounds\n", kRounds);
    std::printf("  Ctrl+Right from 1 to 99 (save, roster, summary, hand-over, load): %8.3f ms\n", walkCarebook);
    std::printf("    of which the save (record, roster record, summary):            %8.3f ms\n", walkSave);
    std::printf("    and the switch itself (roster, hand-over, setup, loads):       %8.3f ms\n", walkSwitch);
    std::printf("  roster read, 97 record paths tested, setup record 1, next record: %8.3f ms\n", walkBaseline);
    std::printf("  the save's files written plainly (saveFileAtomic, roster record): %8.3f ms\n", walkPlainSave);
    std::printf("  the walk against the reads alone: %.2f; the switch against them: %.2f; the save against\n"
                "    its plain writes: %.2f (the reads pay no save, whose flushes are the most of a keystroke)\n",
                walkCarebook / walkBaseline, walkSwitch / walkBaseline, walkSave / walkPlainSave);
    std::printf("  saves of %d residents with roster and summary:                   %8.2f ms\n", kPositions,
                savesCarebook);
    std::printf("  the same bytes with saveFileAtomic (and the roster record):      %8.2f ms\n", savesBaseline);
    ltc::bench::Aims aims;
    aims.add("walk, against its reads and the save's plain writes", walkCarebook / (walkBaseline + walkPlainSave), 2);
    aims.add("saves", savesCarebook / savesBaseline, 2);
    aims.print();
    return 0;
}
