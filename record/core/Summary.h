#pragma once
// The condensed summary N.N beside each resident's record: the header, diet,
// requirement, tube-feeding and likes lines of the record and the newest
// entries of the weight, lab, skin and meal blocks, for the sibling programs
// to read. It is rebuilt from the record as saved at every save.
#include <string>
#include <string_view>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// <slot 2>\data<FacCode>\<ResId>N.N<FacCode>
std::string summaryPath(const RecordState& s);

// The summary lines written from a record: summary lines 2-8, 10-21, 22-43
// and the four blocks' newest entries, over base (the summary as it stands,
// or the condensed template), exactly as writing them record by record into
// that file leaves it. Line 49 of the record goes out with its box corners
// and lines.
std::string condensedSummary(std::string_view record, std::string base);

// The block's newest line: the line before the first empty weight line, or
// the first empty line of the labs, skin and meals; with no empty line the
// block's fallback; never above the block's smallest last line.
struct SummaryBlock {
    int first, last;        // record lines searched
    int lastBias;           // 1 for weights (the line before the empty one), else 0
    int fallback, smallest; // last when no line is empty; the least last
    int count;              // lines copied
    int summaryFirst;       // summary line of the first copied
};
inline constexpr SummaryBlock kWeightsBlock{75, 126, 1, 117, 84, 10, 46};
inline constexpr SummaryBlock kLabsBlock{131, 150, 0, 148, 133, 3, 58};
inline constexpr SummaryBlock kSkinBlock{266, 330, 0, 327, 268, 3, 63};
inline constexpr SummaryBlock kMealsBlock{599, 724, 0, 718, 605, 7, 68};
int summaryBlockLast(std::string_view record, const SummaryBlock& block);

enum class SummaryOutcome { Saved, NoTemplate, NotSaved };

// Rewrites the current resident's summary from the record as saved (copied
// from the condensed template when missing) and clears Dirty, made or not:
// the record itself is saved. A missing template or a summary that cannot be
// written is said once a run.
SummaryOutcome UpdNN(RecordState& s, RecordHost& host);

}  // namespace ltc::record
