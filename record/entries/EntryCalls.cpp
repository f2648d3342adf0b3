#include "record/entries/EntryCalls.h"

#include "record/entries/IdealWeight.h"
#include "record/entries/Nourishment.h"
#include "record/entries/LabFlags.h"
#include "record/entries/MealRows.h"
#include "record/entries/Requirements.h"
#include "record/entries/Skin.h"
#include "record/entries/Stamps.h"
#include "record/entries/Weights.h"
#include "record/entries/TubeFeeding.h"

namespace ltc::record {

void installEntryCalls(RecordState& s) {
    EntryCalls& e = s.entry;
    // each section's procedures are set here as they come in
    e.CalcWgt = CalcWgt;
    e.CalcIBW = CalcIBW;
    e.CalcReq = CalcReq;
    e.PutSkc = PutSkc;
    e.PutSkin = PutSkin;
    e.dupsk = dupsk;
    e.VerDiet = VerDiet;
    e.VerCog = VerCog;
    e.RiskButton = RiskButton;
    e.PutNour = PutNour;
    e.Nour12H = Nour12H;
    e.Nour13H = Nour13H;
    e.CalcTF = CalcTF;
    e.putio = putio;
    e.putioInPlace = putioInPlace;
    e.FlagLabs = FlagLabs;
}

}  // namespace ltc::record
