#pragma once
// The station setup file F.VKT: which facility the station serves, its
// folder slots, station strings, screen mode and the current resident.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/Result.h"
#include "platform/core/share/SharedSave.h"

namespace ltc {

// mealplot and sipcalc cut names before a double blank; carebook before a
// blank and reads a few more fields of its own.
enum class SetupFlavour { Menu, Record };

// What a program needs of the folder table: 39 mealplot, 35 sipcalc, 43 carebook.
constexpr int kMealplotSlots = 39;
constexpr int kSipcalcSlots = 35;
constexpr int kCarebookSlots = 43;

inline constexpr const char* kSetupNotFound = "Cannot Find Setup File";

enum class SetupStatus { Ok, NotFound, Incomplete };

struct StationSetup {
    std::string FacCode;
    std::string FacName;
    std::string ResId;                    // Menu flavour keeps it too (sipcalc)
    std::vector<std::string> FolderTab;   // [1..N2]; [0] unused
    std::array<std::string, 11> StationStr;  // [1..10]; 6, 8 and 10 stay empty
    int ScrMode = 1;
    int UnitNo = 0, RosRec = 0, IbwMethod = 0;  // carebook
    std::vector<int> UnitLast;             // [1..N1]; [0] unused (carebook)
    int N1 = 0, N2 = 0;
    double BkColor = 0;                    // read, never used

    std::string setupPath;    // station path of the file read, e.g. "c:\qmt\setup\F.VKT"
    std::string setupFolder;  // the folder that holds it (slot 1): "c:\qmt\setup", or the
                              // folder a pointer file names
    SetupStatus status = SetupStatus::NotFound;
    std::string problem;      // for Incomplete: the message to show

    // Folder slot i, empty when the table has no such slot.
    const std::string& slot(int i) const;
};

// Finds and reads the setup file; every value of s is set afresh. Not found:
// FacName is "Cannot Find Setup File" and nothing else is read. A broken
// installation (fewer than slotsNeeded folder slots, more units and slots than
// fit below record 200, a file shorter than 200 records, a file that cannot be
// opened) is Incomplete: problem holds the message to show and nothing past
// record 1 is read. The Menu flavour ends by reading the colour file the way
// getbk does.
SetupStatus setfac(StationSetup& s, SetupFlavour flavour, int slotsNeeded);

// The search alone: the station path of the setup file, or empty; folder gets
// the setup folder (slot 1). A pointer file whose folder holds no f.vkt is the
// setup file itself for carebook, its folder the one it names; mealplot and
// sipcalc search on past it.
std::string findSetupFile(SetupFlavour flavour = SetupFlavour::Menu, std::string* folder = nullptr);

// carebook's resident hand-over: record 1 of the setup file that was read
// (setupPath, which may be a pointer file serving as the setup file) gets the
// roster record in columns 10-11 and the resident id in columns 16-22; every
// other column is kept. No file is ever created. A roster record outside 0-99 or an id longer than 7
// characters (trailing blanks aside) writes nothing (Failed). Record 1 is
// saved as a shared save of that record alone (RecordWrites); Kept: not saved,
// a box through dialogs has said why. The caller runs setfac again afterwards.
SharedSaveOutcome writeResidentHandover(const StationSetup& s, int rosRec, const std::string& resId,
                                        Dialogs& dialogs);

}  // namespace ltc
