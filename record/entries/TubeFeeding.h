#pragma once
// The tube-feeding calculator: the formula and flush volumes of lines 21-22,
// the parenteral dextrose, amino acids and lipids of lines 24-26, their
// energy, protein and water beside the requirements in lines 16-18, and the
// day's volumes split over the three nursing shifts on the intake line 596.
#include <string>

#include "record/core/RecordHost.h"
#include "record/core/RecordState.h"

namespace ltc::record {

// The formula list: formula n is record n + 4 of records of 180 characters.
constexpr int kFormulaRecordLength = 180;
constexpr int kFormulaHeadRecords = 4;
constexpr int kLastFormula = 1200;

// "<slot 39>\drovik".
std::string formulaFilePath(const RecordState& s);
std::string formulaFileMissingMessage(const std::string& path);
std::string formulaMissingMessage(long formula, const std::string& path);

// Enter on lines 15-26 (after CalcReq) and the "&TubeFdng" button (after the
// reload at line 21). Marks the record changed, rewrites the fields, puts the
// text back and the caret on column 10 of the line below the one CurLine
// names as rfline leaves it (0-based: CalcReq's rfline on the Enter path);
// CurLine then names the caret's new line, 1-based.
void CalcTF(RecordState& s, RecordHost& host);

}  // namespace ltc::record
