#include "record/entries/EntryCalls.h"

#include "record/entries/IdealWeight.h"
#include "record/entries/LabFlags.h"
#include "record/entries/MealRows.h"
#include "record/entries/Requirements.h"
#include "record/entries/Weights.h"
#include "record/entries/TubeFeeding.h"

namespace ltc::record {

void installEntryCalls(RecordState& s) {
    EntryCalls& e = s.entry;
    // each section's procedures are set here as they come in
    e.CalcWgt = CalcWgt;
    e.CalcIBW = CalcIBW;
    e.CalcReq = CalcReq;
    e.CalcTF = CalcTF;
    e.putio = putio;
    e.putioInPlace = putioInPlace;
    e.FlagLabs = FlagLabs;
}

}  // namespace ltc::record
