#pragma once
// What the carebook targets share: the demo station's files that open the
// resident's record, the record loaded on them as carebook loads it at
// start, the record text's shape, the rule for targets that write nothing,
// and a quick look for writes between the keys of a script.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "FuzzStation.h"
#include "tests/record/ScriptedRecordHost.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"
#include "record/entries/EntryCalls.h"

namespace ltc::fuzz {

// Resident 10234's record on the demo station, and its template.
inline const std::string kRecordFile = "c/qmt/resdata/data4/10234.~4";
inline const std::string kRecordTemplate = "c/qmt/ref/templ.4";

// The files carebook needs to set up and load the resident's record, and more.
inline std::vector<std::string> recordFiles(std::initializer_list<std::string> more = {}) {
    std::vector<std::string> files = {"c/qmt/setup/F.VKT", kRecordTemplate, kRecordFile};
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

// What is wrong with a record text's 831 lines of 80 and CR LF, or empty
// when nothing is: a line end only at the end of each line, as the loader
// asks of a record it opens for work; bytes after line 831 are the record's
// own and not looked at.
inline std::string recordShapeFault(const std::string& text) {
    if (text.size() < std::size_t(record::kRecordBytes))
        return std::to_string(text.size()) + " bytes, fewer than 831 lines";
    const std::size_t width = std::size_t(record::kLineWidth), length = std::size_t(record::kLineLength);
    for (std::size_t n = 0; n < std::size_t(record::kLineCount); ++n) {
        const char* line = text.data() + n * length;
        if (line[width] != '\r' || line[width + 1] != '\n' || std::memchr(line, '\r', width) ||
            std::memchr(line, '\n', width))
            return "line " + std::to_string(n + 1) + " is not 80 characters and CR LF";
    }
    return {};
}

// The record text must be exactly 831 lines of 82 with CR LF.
inline void checkRecordText(const std::string& text, const char* what) {
    check(linesOfShape(text, std::size_t(record::kLineLength), std::size_t(record::kLineCount)), what);
}

// For a target whose steps save nothing: every write is out of place, and
// says who made it ("an entry", "a pick list").
inline ShapeRule nothingWritten(const char* by) {
    return [by](const std::string& rel, const std::string&) {
        std::fprintf(stderr, "fuzz: %s was written by %s\n", rel.c_str(), by);
        return false;
    };
}

// A quick look whether anything in the station may have changed since the
// last look, for a target that steps through many keys: the status of every
// file it holds and of every folder up to the one beside the station (a file
// made, renamed or removed changes its folder's), so the full check of the
// station (which walks it all) runs only after a step that wrote.
class StationWatch {
public:
    StationWatch(const FuzzStation& station, const std::vector<std::string>& files) {
        std::set<fs::path> seen;
        auto add = [&](const fs::path& p) {
            if (seen.insert(p).second) paths_.push_back(p);
        };
        add(station.root().parent_path());
        for (const auto& f : files) {
            const fs::path file = station.host(f);
            add(file);
            for (fs::path dir = file.parent_path(); dir != station.root().parent_path(); dir = dir.parent_path())
                add(dir);
        }
        changed();
    }
    // True when any status differs from the last look's.
    bool changed() {
        std::vector<FileStamp> now;
        now.reserve(paths_.size());
        for (const auto& p : paths_) now.push_back(stampOf(p));
        const bool differs = now != last_;
        last_ = std::move(now);
        return differs;
    }

private:
    std::vector<fs::path> paths_;
    std::vector<FileStamp> last_;
};

// carebook's record state on a scripted window, as the program holds them.
struct RecordSession {
    record::RecordState s;
    record::test::ScriptedRecordHost host;

    // With the section entries and calculators carebook installs at start.
    void installEntries() { record::installEntryCalls(s); }
    // The station setup read, then the record loaded as at start-up.
    record::LoadOutcome open() {
        check(record::setfac(s, host) == record::SetfacOutcome::Ready, "the demo setup reads");
        return record::LoadRec(s, host);
    }
    // The same, for a station whose record must load.
    void openDemo() { check(open() == record::LoadOutcome::Done, "the demo record loads"); }
};

}  // namespace ltc::fuzz
