#pragma once
// The program-wide values of carebook: the station context, the record and
// its template, the dirty flag and the state word through which handlers and
// procedures tell one another what the next focus or key event is to do, the
// caret snapshot and the block bounds.
#include <set>
#include <string>

#include "common/StationSetup.h"
#include "record/core/EntryCalls.h"
#include "platform/core/RecordLock.h"
#include "platform/core/share/SharedRead.h"

namespace ltc::record {

// Values of LoadState.
enum LoadStateValue : int {
    kLoadFromDisk = 333,    // reload the record at the next LoadRec
    kNothingPending = 0,
    kCaretPlaced = -3,      // the next focus or key-up event does nothing
    kPreviousResident = -1, // direction of the next resident switch
    kNextResident = 1,
    kFindBlankQuietly = -876,   // Findbl without showing the editor or taking the focus
    kReloadBlockQuietly = -1239, // ReloadBlk without placing the caret or taking the focus
    kRightButton = -101,    // print at once / delete at once
    kCompletionOnly = 112,  // completion test without its test program
    kEnterPressed = 13,
    kMouseUp = 2,
};

constexpr int kNoCaret = -999;  // NoCaret while nextres reloads

constexpr int kLineWidth = 80;
constexpr int kLineLength = 82;  // with CR LF
constexpr int kLineCount = 831;
constexpr long kRecordBytes = long(kLineCount) * kLineLength;
// A record is read no further than its 831 lines: what a file holds past them
// stays in the file, and every whole-record save keeps it there. A template
// is read one byte further, so one longer than the form is told apart.
constexpr std::size_t kRecordReadLimit = std::size_t(kRecordBytes);
constexpr std::size_t kTemplateReadLimit = std::size_t(kRecordBytes) + 1;

struct RecordState {
    // ---- station context (setfac) ----
    StationSetup setup;  // FacCode, FacName, ResId, UnitNo, RosRec, IbwMethod, UnitLast, FolderTab, StationStr, ScrMode
    int VisLines = 20;
    int LineWidth = kLineWidth;
    int LineCount = kLineCount;
    std::string RecPath;
    std::string RecFile;
    std::string TmplPath;
    std::string CTmplPath;
    int OvType = 0;

    // ---- record state ----
    std::string RecText;
    std::string TmplText;
    std::string UndoText;
    std::string WgtHeadTmpl;   // 162 characters from line 73 column 1
    std::string WgtLabelTmpl;  // 49 characters from line 75 column 32
    int Dirty = 0;
    int LoadState = 0;
    int ReloadFlag = 0;
    long NoCaret = 0;

    // ---- caption and picture ----
    std::string RoomBed;
    std::string ResName;

    // ---- caret ----
    long CurLine = 0;
    long CaretSel = 0;
    long FirstVis = 0;
    int CaretRow = 0;
    long ScrollOff = 0;
    int RowsAbove = 0;
    long CaretPos = 0;
    long CaretTo = 0;
    long CaretScan = 0;
    long DateOk = 0;
    int CurStep = 0;

    // ---- key map ----
    int HoldState = 0;  // 144 while a scratch pad runs: typing and key-up do nothing
    int SimKey = 0;     // a simulated key and its shift state
    int SimShift = 0;
    long SavLine = 0;   // caret line kept across a resident switch
    int SkcCode = 0;    // skin code handed on by Ctrl+Alt+digit
    int ScrN1 = 0;      // lines x 82 to copy down (Ctrl+F-key)
    std::string ProgName;

    // ---- the entries and calculators, as carebook installed them ----
    EntryCalls entry;

    // ---- the resident's size and requirements (GetDemo, CalcIBW, CalcReq) ----
    char SexCode = 'F';      // "F" or "M"
    int AgeYears = 65;
    float HeightIn = 65;     // inches
    float WeightLb = 0;      // current weight, pounds (CalcTF sets it too)
    int IbwLow = 0;          // ideal body weight range, pounds, 16-bit
    int IbwHigh = 0;
    float IbwMid = 100;
    float ActFactor = 1.3f;  // activity, stress and protein factors last used
    float StressFactor = 1.0f;
    float ProteinPerKg = 0.8f;

    // ---- diagnosis and medication pick lists ----
    std::string PickBlock;  // working copy of a pick list's block
    int PickSlot = 0;       // slot chosen by a slot button or F-key; 0 = the first blank one
    long SearchPos = 1;     // 1-based place in the list where the next search begins
    std::string SavCap;     // the caption kept while a pick list loads or the e-mail page is built

    // ---- block bounds ----
    long BlkStart = 0;
    long BlkEnd = 0;

    // ---- section search (Findbl): set by its caller, read by its callers ----
    long SecStart = 0;  // first entry line of the section to search
    long FoundPos = 0;  // column 2 of the free line found; left alone when none is

    // ---- alerts and the entry date check ----
    std::string AlertCode;  // the code waiting for AddAlert; "" = none
    std::string WorkStr;    // ChkDate's date text in and out (DateOk is its result)

    // ---- guarding the record between stations ----
    // Opened for reading and printing only: another station holds the record,
    // or the file is damaged. No save writes anything.
    bool ReadOnly = false;
    // What the file held when this station last loaded or wrote it, so a save
    // can tell whether someone else has changed it since.
    std::string KnownPath;
    std::string KnownBytes;
    RecordLock lock;
    // How the save's look reads the record as the share holds it (a test
    // stands in for the share's client here).
    ShareLook shareLook = shareLookOfThisMachine();

    // ---- nourishments and food categories ----
    std::string NourMode;  // the mode of the nourishment button being clicked; "" otherwise
    int CatFlag = 0;       // 1 while the food-category list is shown (or its loading was tried)

    // ---- roster, summary and resident switching ----
    // The boxes said once a run (or once per resident): a roster record of
    // another resident, a summary that cannot be made or saved.
    std::set<std::string> ToldOnce;

    // ---- outputs: the e-mail page, the hand-off and the completion test ----
    int ExitRc = 0;      // exit code of the last program the completion test ran

    const std::string& FacCode() const { return setup.FacCode; }
    const std::string& ResId() const { return setup.ResId; }
    int ScrMode() const { return setup.ScrMode; }
    const std::string& slot(int i) const { return setup.slot(i); }
};

}  // namespace ltc::record
