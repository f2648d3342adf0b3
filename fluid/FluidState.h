#pragma once
// The program-wide values of sipcalc: the station, the printer choice, the
// resident taken from the record and the worksheet being edited.
#include <string>

#include "common/StationSetup.h"

namespace ltc::fluid {

struct FluidState {
    StationSetup setup;  // FacCode, FacName, ResId, FolderTab, ScrMode

    int LineLen = 82;    // worksheet line with its CR LF

    // Printer choice.
    std::string PrnName;  // device name of the chosen printer
    int DefPrn = 0;       // index of the start-up default in the printer list
    int CurPrn = -1;      // index of the current printer, -1 for none
    std::string HydSetRead;  // HYDSet's record as last read or stored here

    // The resident, from the record file.
    std::string ResFile;
    std::string ResRoom;
    std::string ResName;
    std::string DietText;
    std::string FluidAmt;  // "1500", "800 " or empty
    std::string FluidAmtUnread;  // with no FluidAmt: the order whose amount could not be read ("1 500 cc")
    int FluidAmtLine = 0;        // the record line (50-70) FluidAmt was taken from; 0: the diet order or none
    std::string FluidAmtNote;    // that line's 80 characters

    // The worksheet.
    std::string HydFile;
    std::string HydTmpl;
    std::string HydMask;  // template line 70: a blank column is a field column from line 5 on
    std::string HydText;  // the editor's text, kept in step with every typed character
    std::string HydSaved;  // the worksheet as loaded or last saved: what another station's save is told from

    // The sign's amounts, read back from the saved worksheet.
    std::string SignAmt;  // line 37 columns 33-36 as saved
    std::string DietTot, NursTot, BrkAmt, LchAmt, SupAmt, DayAmt, EveAmt, NightAmt;

    std::string Caption;
    bool allowanceNoted = false;  // the allowance's notice (a mismatch, an unread order, none) is said once a run
    bool allowanceSourceNoted = false;  // an allowance taken from lines 50-70 is said once a run
    bool emptyTemplateNoted = false;  // an empty facility template is said once a run

    const std::string& FacCode() const { return setup.FacCode; }
    const std::string& FacName() const { return setup.FacName; }
    const std::string& ResId() const { return setup.ResId; }
    int ScrMode() const { return setup.ScrMode; }
};

}  // namespace ltc::fluid
