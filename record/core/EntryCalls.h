#pragma once
// The section entries and calculators live in record/entries, above the
// record's core. The key map, the launcher and the completion test reach them
// through this table, which carebook fills at start (installEntryCalls in
// record/entries/EntryCalls.h). An entry left empty does nothing, so the
// core's own tests run without the entries.
namespace ltc::record {

struct RecordState;
class RecordHost;

using EntryCall = void (*)(RecordState&, RecordHost&);

struct EntryCalls {
    EntryCall PutNour = nullptr;   // bracket commands and dates, lines 50-70
    EntryCall Nour12H = nullptr;   // Alt+1
    EntryCall Nour13H = nullptr;   // Alt+3
    EntryCall CalcReq = nullptr;   // energy, protein, fluid
    EntryCall CalcTF = nullptr;    // tube feeding and parenteral nutrition
    EntryCall CalcIBW = nullptr;   // ideal body weight range
    EntryCall CalcWgt = nullptr;   // a weight line
    EntryCall putio = nullptr;     // a meal and intake row
    EntryCall putioInPlace = nullptr;  // the block's last meal row, before the block scrolls
    EntryCall FlagLabs = nullptr;  // a lab line
    EntryCall PutSkin = nullptr;   // a skin line
    EntryCall PutSkc = nullptr;    // a coded skin entry (SkcCode)
    EntryCall dupsk = nullptr;     // copies of skin lines (ScrN1)
    EntryCall VerDiet = nullptr;   // Ctrl+V
    EntryCall VerCog = nullptr;    // Ctrl+Y
    EntryCall RiskButton = nullptr;  // F6
};

inline void run(EntryCall call, RecordState& s, RecordHost& host) {
    if (call) call(s, host);
}

}  // namespace ltc::record
