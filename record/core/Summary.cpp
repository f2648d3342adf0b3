#include "record/core/Summary.h"

#include <algorithm>

#include "platform/core/CodePage.h"
#include "platform/core/RecordFile.h"
#include "platform/core/ReferenceList.h"
#include "platform/core/StationPath.h"
#include "record/core/RecordLines.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::record {

namespace {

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
    auto tell = [&](const std::string& key, const std::string& text) {
        if (s.ToldOnce.insert(key).second) host.dialogs().ok(text);
    };

    // The summary as it stands, else the condensed template: at most the
    // lines a summary holds, and only in shape, since every line is written
    // by its offset. A damaged one is said and left as it is.
    std::string base;
    // An empty summary is built afresh from the template, as a missing one:
    // it holds nothing of the resident's to keep.
    const bool stands = stationFileExists(path);
    const ReferenceList summary = stands ? readReferenceList(path, kLineLength, kLineCount) : ReferenceList{};
    if (stands && summary.status != ReferenceList::Status::Empty) {
        if (!summary) {
            tell("summary not saved",
                 summary.status == ReferenceList::Status::Damaged
                     ? damagedListMessage(path, summary) + "  It was not updated."
                     : shownText(path) + " could not be saved.");
            return SummaryOutcome::NotSaved;
        }
        base = summary.bytes;
    } else {
        const ReferenceList tmpl = readReferenceList(s.CTmplPath, kLineLength, kLineCount);
        if (!tmpl) {
            const std::string& at = s.CTmplPath;
            tell("condensed template", tmpl.status == ReferenceList::Status::Damaged ? damagedListMessage(at, tmpl)
                                       : tmpl.status == ReferenceList::Status::Empty ? emptyListMessage(at)
                                                                                      : shownText(at) + " NOT FOUND");
            return SummaryOutcome::NoTemplate;
        }
        // The template is copied as it stands, then written into by records.
        base = tmpl.bytes;
    }

    // The record as this station just wrote it, else as the file holds it.
    std::optional<std::string> record;
    if (s.KnownPath == s.RecFile) record = s.KnownBytes;
    else record = loadFile(s.RecFile, std::size_t(kRecordBytes));
    if (!record) {
        tell("summary not saved", shownText(path) + " could not be saved.");
        return SummaryOutcome::NotSaved;
    }

    // The summary is made anew from the record: it replaces the file whole,
    // once no other station's save of it is under way.
    const SharedSaveOutcome out =
        saveShared(replacingSave(path, condensedSummary(*record, std::move(base))), host.dialogs());
    if (out.status == SharedSaveOutcome::Status::Failed) {
        // A summary this station may not write is never replaced.
        const Result& saved = out.failure;
        tell("summary not saved", saved.code == EACCES || saved.code == EPERM || saved.code == EROFS
                                      ? shownText(path) + " cannot be written."
                                      : failedSaveText(shownText(path) + " could not be saved.", saved));
        return SummaryOutcome::NotSaved;
    }
    // Not saved otherwise: its box has said why.
    if (!out) return SummaryOutcome::NotSaved;
    return SummaryOutcome::Saved;
}

}  // namespace ltc::record
