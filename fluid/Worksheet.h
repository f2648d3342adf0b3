#pragma once
// The resident's fluid restriction worksheet: 77 lines of 80 characters and
// CR LF, built from the facility's template and its table of standard splits.
#include <optional>
#include <string>
#include <vector>

#include "fluid/FluidState.h"
#include "platform/core/RecordFile.h"
#include "platform/core/Result.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::fluid {

class FluidHost;

constexpr int kHydLines = 77;
constexpr int kHydLineLength = 82;
constexpr std::size_t kHydBytes = kHydLines * kHydLineLength;  // 6314
constexpr int kMaskLine = 70;
inline constexpr RecordShape kWorksheetShape{kHydLineLength, kHydLines, true};

// Line n (1-based) of a text of 82-character lines, blanks past the end.
std::string hydLine(const std::string& text, int n);

// A text as exactly 77 lines of 82 characters, each ending in CR LF; a text
// whose line ends are not on its line boundaries (LF or CR alone, short or
// long lines) is cut into lines at its line ends first.
std::string normalisedWorksheet(const std::string& text);

// A worksheet or its template as its readers take it: no more than its 77
// lines can hold (and a margin); nothing when missing or unreadable.
std::optional<std::string> loadWorksheetText(const std::string& stationPath);

// The worksheet built from the template's text with the resident's fill-ins.
// splitFilled, when given, tells whether a split row filled the amounts of
// lines 46-53.
std::string buildWorksheet(const std::string& templateText, const FluidState& s, bool* splitFilled = nullptr);

// A template serves when the file exists and holds all 77 lines (the last
// line end may be missing); a shorter one counts as missing. damaged, when
// given, tells a template that has no line ends and is not whole lines (it is
// then not used); empty one that is there and holds nothing (no byte, or only
// an old copy's end mark).
bool templateUsable(const std::string& stationPath, bool* damaged = nullptr, bool* empty = nullptr);

// makeHYD: builds HydFile from HydTmpl and saves it as a shared file is,
// under its save lock file. At the load it is made only where no worksheet is
// there: one another station made a moment before is left as it is
// (Status::Exists); one missing beside a copy a failed save kept of it is
// told first ("... is not there, but what was to be saved in it is kept in
// ..."), and the copy left as it is. overWorksheet (the "&ReSet" rebuild)
// replaces the file whole. A template that cannot be read is Failed; a Kept
// outcome has had its box. A worksheet made for an allowance its template
// has no split row for is told, once as it is made.
SharedSaveOutcome makeHYD(const FluidState& s, Dialogs& dialogs, bool overWorksheet = false);

// saveHYD: the editor's text (HydText) saved to HydFile as a shared file is:
// the lines another station saved since the load stay where this station
// changed nothing, and HydText and HydSaved then hold the worksheet as
// written (the caller shows it). A Failed outcome is the caller's to tell;
// any other that is not Saved has had its box.
SharedSaveOutcome saveHYD(FluidState& s, Dialogs& dialogs);

// getHYD: the sign's amounts from the saved worksheet.
Result getHYD(FluidState& s);

// An amount as the worksheet holds it ("300 cc", " 900 cc "): what stands
// before its unit, without blanks.
std::string amountOf(const std::string& fieldText);

enum class LoadHyd { Loaded, End };

// loadHYD after the printer choice: the paths, the template, the resident,
// the worksheet (built when missing), its mask and text. Every failure is
// told in a box; End means the program must stop.
LoadHyd loadHYD(FluidState& s, FluidHost& host);

// loadHYD, then the worksheet into the editor: the caption, the editor sized
// for the screen mode, the text, the caret before the breakfast amount, the
// window shown with the editor focused. End as for loadHYD (nothing shown).
LoadHyd openHYD(FluidState& s, FluidHost& host);

// "&ReSet": asks, then rebuilds the worksheet. True when it was rebuilt (the
// caller then opens it again); false for No. A failed write is told and
// returns false with endProgram set.
bool resetHYD(FluidState& s, FluidHost& host, bool& endProgram);

// The editor's size by screen mode: characters wide, lines high and the
// window's width in twips; rows 0 for a mode that keeps the laid-out size.
struct EditorLayout {
    int cols = 82;
    int rows = 0;
    int windowWidth = 0;
};
EditorLayout editorLayout(int scrMode);

// Messages of the worksheet program.
std::string notFoundMessage(const std::string& path);     // "<path> NOT FOUND"
// "<path> cannot be written." or, when the system said why,
// "<path> cannot be written: the disk is full."; followed, where the save
// kept a copy of the worksheet, by "  What was to be saved is kept in <copy>."
std::string cannotWriteMessage(const std::string& path, const Result& failure = Result::success());
std::string cannotReadMessage(const std::string& path);   // "<path> cannot be read."
// "<path> is damaged: it has no line ends and is not whole lines of 80 characters."
std::string damagedMessage(const std::string& path);
// "The record's fluid allowance could not be read from "<order>"."
std::string unreadAllowanceMessage(const std::string& order);
// "No fluid allowance could be read from the record; its diet order reads "<diet>"."
// ("...; it holds no diet order." for a blank one).
std::string noAllowanceMessage(const std::string& dietText);
// "The fluid allowance <n> cc was taken from line <k> of the record: "<its
// text>"; the diet order reads "<diet>"." ("...; the record holds no diet
// order." for a blank one).
std::string allowanceSourceMessage(const FluidState& s);
// "<template> has no split for <n> cc: the sign's shift amounts are blank."
std::string noSplitMessage(const std::string& templatePath, const std::string& amount);
inline constexpr const char* kNoResidentMessage = "No resident is selected in the station setup.";
inline constexpr const char* kResetQuestion = " ERASE and Setup Worksheet ?";

}  // namespace ltc::fluid
