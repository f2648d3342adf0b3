#pragma once
// The menu day store: day files <slot 6>\smenu<fac>\M<day>T<set>.<fac> (F for
// the finger-foods version) of 130 lines of 224 characters and CR LF, the
// templates stemp<set> they are made from, the special message spmes of a
// menu facility, the diet file check and the PrNet1.net marker; and the moves
// of a day between file and grid: loadfil, savecpl, mkday and the template
// pull of "&Tmp" (PullTmp).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "menu/core/MenuState.h"
#include "menu/core/Mupd.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/Result.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::menu {

inline constexpr int kMenuLineLength = 226;   // 224 characters and CR LF
inline constexpr int kMenuLineCount = 130;
inline constexpr int kMsgRecordLength = 132;  // 130 characters and CR LF
inline constexpr int kMsgRecordCount = 10;
inline constexpr int kFirstMenuLineOffset = 679;  // line 4, column 2
inline constexpr long kDefaultScrollOfs = 2260;   // ten lines
// Day files and templates: 130 lines, each ending in CR LF.
inline constexpr RecordShape kDayFileShape{kMenuLineLength, kMenuLineCount, true};
inline constexpr RecordShape kMsgFileShape{kMsgRecordLength, kMsgRecordCount, true};

inline constexpr char kSingleRule = char(196);
inline constexpr char kDoubleRule = char(205);
inline constexpr char kSeparator = char(179);

inline constexpr const char* kLoadingCaption = "Loading ....................";
inline constexpr const char* kPullingCaption =
    " Pulling Template .............................................";
inline constexpr const char* kNotFoundSuffix = " NOT FOUND";
inline constexpr const char* kDietNotFoundSuffix = "  Diet File NOT FOUND.";
inline constexpr const char* kCouldNotSaveSuffix = " could not be saved.";
inline constexpr const char* kCannotBeWrittenSuffix = " cannot be written.";
inline constexpr const char* kCannotBeReadSuffix = " cannot be read.";
inline constexpr const char* kDiskFullSuffix = " cannot be written: the disk is full.";
// A whole-day copy onto a day that had no file as the copy began.
inline constexpr const char* kMadeMeanwhileSuffix =
    " was made by another station while this copy ran.  Yes=Copy over It (that station's day is lost).  "
    "No=Do Not Copy Now.";
inline constexpr const char* kPullAsk = "Pull Template to This Menu Day ?";
inline constexpr const char* kPullAskTitle = "Pull Template-Right Click for Quick Pull";
inline constexpr const char* kDeletePageFirst = "Delete Page First";

// ---- names ----
// M<day>T<set>.<fac> (F in place of T when ffFlag is 1) in <slot 6>\smenu<fac>.
std::string dayFilePath(const MenuState& st, std::string_view menuFac, std::string_view dayText,
                        std::string_view setText, int ffFlag);
// The four places a template of the set is sought, in order.
std::vector<std::string> templateCandidates(const MenuState& st, std::string_view menuFac,
                                            std::string_view setText);
// The first of those places that holds a file; empty when none does.
std::string findTemplate(const MenuState& st, std::string_view menuFac, std::string_view setText);
std::string specialMessagePath(const MenuState& st, std::string_view menuFac);  // <slot 6>\spmes.<fac>
std::string prNetPath(const MenuState& st);                                      // <slot 23>\PrNet1.net
// <slot 39>\Diet<FacCode>, then <slot 39>\Diet1.
std::vector<std::string> dietFilePaths(const MenuState& st);

// The diet file check of the start-up: true when one diet file exists;
// otherwise the second path followed by "  Diet File NOT FOUND." (OK) and
// false (the program ends).
bool dietFileCheck(const MenuState& st, Dialogs& dlg);

// ---- failed saves ----
// A write that failed for want of room: no space, over quota, too large.
bool diskFull(const Result& failure);
// The box of a menu file's save that was not made: "<path> cannot be
// written: the disk is full." on a full drive, else the path followed by
// words (" could not be saved."); and, where a copy of what it was to save
// is kept (keptCopyOf, with saving), "  What was to be saved is kept in
// <copy>."
std::string notSavedText(std::string_view stationPath, const Result& failure,
                         std::string_view words = kCouldNotSaveSuffix, std::string_view saving = {});

// ---- text shapes ----
// A day text brought to 130 lines of 224 characters and CR LF: lines may end
// in CR LF or LF alone; short lines are padded with blanks, long ones cut, and
// missing lines are taken from the template (blank lines when it has none).
std::string normalizeMenuText(std::string_view bytes, std::string_view templateText = {});
// A day file or template as its readers take it: no more than its 130 lines
// can hold (and a margin); nothing when missing or unreadable.
std::optional<std::string> loadDayText(std::string_view stationPath);
// A day file read by its lines for reading only (a print, a page): in shape,
// or brought to shape for this reading, or refused with its message.
RecordRead readDayRecords(std::string_view stationPath);
// The special message file read the same way: at most its 10 records.
RecordRead readMessageRecords(std::string_view stationPath);
// Line n (1-based, 226 characters) of a normalized text.
std::string menuLine(std::string_view text, int line1);
// Template line 6 with columns 6-13 blanked.
std::string fieldMaskOf(std::string_view templateText);

// The message as the main window's box shows it: the 10 records joined, each
// 130 characters and CR LF (records past the end of the file read as blanks).
std::string specialMessageText(std::string_view fileBytes);
// The 10 records a message text is stored as: cut into lines at each line
// end (the text after the last one is the last line), each line cut or padded
// to 130 and ended by CR LF; missing lines blank, lines after the tenth dropped.
std::string specialMessageRecords(std::string_view text);

// ---- operations ----
enum class LoadStatus {
    Loaded,           // the day is in the grid
    DayFileMissing,   // no day file and none could be made, or it is damaged: the grid kept its day
    TemplateMissing,  // no template of the set (or a damaged one): at start-up the program ends
};

// Loads the day and set named by Form1.Text1 and Form1.Text2 as stored in
// MenuSet (getset runs first), for MenuFac and FFFlag, into the grid; makes a
// missing day file from its template. The new day's paths, mask, message and
// caption are taken only once the day has loaded; when it cannot load, the
// message is shown, the grid keeps its day and the boxes and MenuSet go back
// to the grid's day, set, facility and finger-foods version.
LoadStatus loadfil(MenuState& st, MenuHost& host);

// Creates dayFile from tmpFile: the template's 130 lines (in shape), saved
// as a shared file is, under its save lock file. The day is made only where
// no file is there: one another station made a moment before is left as it
// is (Status::Exists); one missing beside a copy a failed save kept of it
// is told first ("... is not there, but what was to be saved in it is kept
// in ..."), and the copy left as it is. With overDay the template's day
// replaces the file whole (the "&Tmp" button's page deleted first). A
// template that cannot be read is Failed; a Kept outcome has had its box.
SharedSaveOutcome mkday(std::string_view dayFile, std::string_view tmpFile, Dialogs& dialogs,
                        bool overDay = false);
inline SharedSaveOutcome mkday(const MenuState& st, Dialogs& dialogs, bool overDay = false) {
    return mkday(st.DayFile, st.TmpFile, dialogs, overDay);
}
// Whether a made day is on file now, made by this station or another.
inline bool dayMade(const SharedSaveOutcome& made) {
    return made || made.status == SharedSaveOutcome::Status::Exists;
}

// The save of a set file of a day as stations share it: the lines of mine
// that differ from loaded (both in the day's shape) go onto the day as the
// share holds it now, brought to the day's 130 lines the way a load brings
// it (the lines it lacks from the template at templatePath, read only for a
// day that lacks lines, once a save however often it looks). A day found cut
// short, grown or of another line length at the save is never merged: the
// day file's "is damaged" box says so.
SharedSave daySave(const std::string& stationPath, std::string loaded, std::string mine,
                   const std::string& templatePath);
// The save of a whole day copied over the set file at stationPath (of menu
// facility menuFac): a daySave against the file as it stands now; where
// there is none, one against no day, so a day another station makes
// meanwhile is asked about ("<path> was made by another station while this
// copy ran. ..."), never replaced unasked; where it cannot be read in the
// day's shape, the copy in its place whole.
SharedSave dayCopySave(const MenuState& st, const std::string& stationPath, std::string_view menuFac, int set,
                       std::string copy);
// The same with the set's template as found (findTemplate): a run of many
// days looks for it once. Where the run found no day there when it began
// (thereAtStart false), a day there now is another station's, made
// meanwhile, and asked about as such.
SharedSave dayCopySave(const std::string& stationPath, const std::string& templatePath, std::string copy,
                       bool thereAtStart = true);

enum class SaveStatus { NothingToSave, Saved, Failed };

// Saves what changed: the grid to DayFile when Dirty is 1 and its text differs
// from the file as loaded, the message to MsgPath when it differs from the
// message as loaded. Dirty is cleared only once the day file was written; a
// failed write shows "<file> could not be saved." (OK) and keeps it marked.
// The day file is shared by the stations of a facility: the lines this
// station changed (the grid against the day as loaded) are written onto the
// file as it now stands, in one save, and the grid then shows that day; a
// line both changed takes this station's text.
SaveStatus savecpl(MenuState& st, Dialogs& dlg, FixedEditModel& grid);

// Pulls the template into the day in the grid: heading and rule lines are
// replaced whole, the first 14 columns of other lines follow the template and
// the items stay. Dirty := 1.
void PullTmp(MenuState& st, MenuHost& host);

// "&Tmp" released: the right button pulls at once; any other asks first, and
// "Delete Page First" answered Yes copies the template over the day file
// (dropping the grid's unsaved changes) and loads it.
void pullTemplateButton(MenuState& st, MenuHost& host, bool rightButton);

}  // namespace ltc::menu
