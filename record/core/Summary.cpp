#include "record/core/Summary.h"

#include <algorithm>

#include "platform/core/RecordFile.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"

namespace ltc::record {

namespace {

constexpr RecordShape kSummaryShape{kLineLength, 0, false};

// No entry date in columns 2-3: the line is free.
bool emptyEntryLine(std::string_view record, int line1) { return recordField(record, line1, 2, 2) == "  "; }

void copyLine(std::string& summary, std::string_view record, int fromLine, int toLine) {
    putRecord(summary, toLine, kLineLength, recordLine(record, fromLine));
}

}  // namespace

std::string summaryPath(const RecordState& s) {
    return s.slot(2) + "\\data" + s.FacCode() + "\\" + s.ResId() + "N.N" + s.FacCode();
}

int summaryBlockLast(std::string_view record, const SummaryBlock& b) {
    int last = b.fallback;
    for (int n = b.first; n <= b.last; ++n) {
        if (emptyEntryLine(record, n)) {
            last = n - b.lastBias;
            break;
        }
    }
    return std::max(last, b.smallest);
}

std::string condensedSummary(std::string_view record, std::string summary) {
    for (int n = 2; n <= 8; ++n) copyLine(summary, record, n, n);
    for (int n = 15; n <= 26; ++n) copyLine(summary, record, n, n - 5);
    for (int n = 49; n <= 70; ++n) {
        std::string line = recordLine(record, n);
        if (n == 49) {
            // The likes box opens on the summary whatever the record holds there.
            line[2] = char(218);
            line[5] = char(196);
            line[14] = char(196);
            line[17] = char(191);
        }
        putRecord(summary, n - 27, kLineLength, line);
    }
    for (const SummaryBlock& b : {kWeightsBlock, kLabsBlock, kSkinBlock, kMealsBlock}) {
        const int last = summaryBlockLast(record, b);
        const int k = b.count - 1;
        for (int j = 0; j <= k; ++j) copyLine(summary, record, last - k + j, b.summaryFirst + j);
    }
    return summary;
}

SummaryOutcome UpdNN(RecordState& s, RecordHost& host) {
    // The record is saved: whatever becomes of its summary, nothing is left unsaved.
    s.Dirty = 0;
    const std::string path = summaryPath(s);

    std::optional<std::string> base;
    if (stationFileExists(path)) base = loadRecordText(path, kSummaryShape);
    else {
        base = loadFile(s.CTmplPath);
        if (!base) {
            if (s.ToldOnce.insert("condensed template").second) host.dialogs().ok(s.CTmplPath + " NOT FOUND");
            return SummaryOutcome::NoTemplate;
        }
        // The template is copied as it stands, then written into by records.
        if (!recordsInShape(*base, kSummaryShape)) *base = shapeRecords(*base, kSummaryShape);
    }
    if (!base) {
        if (s.ToldOnce.insert("summary not saved").second) host.dialogs().ok(path + " could not be saved.");
        return SummaryOutcome::NotSaved;
    }

    // The record as this station just wrote it, else as the file holds it.
    std::optional<std::string> record;
    if (s.KnownPath == s.RecFile) record = s.KnownBytes;
    else record = loadFile(s.RecFile);
    if (!record) {
        if (s.ToldOnce.insert("summary not saved").second) host.dialogs().ok(path + " could not be saved.");
        return SummaryOutcome::NotSaved;
    }

    if (!saveFileAtomic(path, condensedSummary(*record, std::move(*base)))) {
        if (s.ToldOnce.insert("summary not saved").second) host.dialogs().ok(path + " could not be saved.");
        return SummaryOutcome::NotSaved;
    }
    return SummaryOutcome::Saved;
}

}  // namespace ltc::record
