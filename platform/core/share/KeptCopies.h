#pragma once
// The copies a save keeps of what it was to save when its rename failed and
// the file was found gone ("<name>.kept-XXXXXX" beside the file, AtomicSave.h):
// the only copy left of a dietitian's menu or a nurse's worksheet. Every
// saver's box for a failed save names it, and a program that meets such a
// file missing says so before it makes the file anew.
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/Result.h"
#include "platform/core/share/SaveLook.h"

namespace ltc {

// The words that end a failed save's reason where the save kept a copy,
// followed by the copy's station path as boxes show it.
inline constexpr std::string_view kKeptCopyWords = ", and what was to be saved is kept in ";

// The kept copy a failed save's reason names (as boxes show it); empty when
// the save left none.
std::string keptCopyNamed(const Result& failure);
// The reason in a box's words (failureReason) without the kept copy.
std::string reasonWithoutKeptCopy(const Result& failure);
// The copy kept of what a save of stationPath that was not made was to
// save: the one its failure names; else, where saving is given and the file
// is not there now, the newest copy beside it that holds saving exactly (a
// save of many files that kept one, tried the file again on its own and
// then did not save it for another reason); empty when there is none.
std::string keptCopyOf(std::string_view stationPath, const Result& failure, std::string_view saving = {});

// A saver's box for a save that failed: its own words (ending in their full
// stop) and, where the save kept a copy of what it was to save, "  What was
// to be saved is kept in <copy>."
std::string failedSaveText(std::string words, const Result& failure);
// The same for the saves of many files told in one box (each with what it
// was to save, for keptCopyOf): the first copy kept, and "(and <n> more kept
// copies beside their files)" where more were.
struct NotSaved {
    std::string stationPath;
    Result failure = Result::success();
    std::string saving;
};
std::string failedSaveText(std::string words, const std::vector<NotSaved>& notSaved);

// The kept copies beside the file at stationPath (none where its folder
// cannot be listed), newest first, as station paths: one listing of the
// folder, each name matched as the station matches names, without regard
// to case.
std::vector<std::string> keptCopiesBeside(std::string_view stationPath);

// The kept copies of the folders one run makes many files in, each folder
// listed again only when it has changed since its last listing (by its
// times as the drive gives them): a run of hundreds of days, which writes
// nothing in its folder until it saves them together, asks this in place of
// listing its folder of thousands of files for each day, and a copy another
// station's failed save keeps there meanwhile is still found.
class KeptCopiesListed {
public:
    // As keptCopiesBeside.
    std::vector<std::string> beside(std::string_view stationPath);
    // As tellKeptBesideMissing.
    void tellBesideMissing(std::string_view stationPath, std::string_view madeFrom, Dialogs& dialogs);

private:
    struct Kept {
        timespec made{};
        std::string stationPath;
    };
    struct Listing {
        std::string host;          // the folder's host path
        share::FileIdentity stamp;  // the folder as it stood before the listing
        std::multimap<std::string, Kept> kept;  // by the name the copy was kept of, in lower case
    };
    // By folder, in lower case.
    std::map<std::string, Listing> folders_;
};

// The box before a file missing beside kept copies is made anew from
// madeFrom: "<path> is not there, but what was to be saved in it is kept in
// <newest copy> (and <n> older kept copies).  It is made anew from
// <madeFrom>; the kept copy stays as it is."
std::string missingBesideKeptText(std::string_view stationPath, const std::vector<std::string>& kept,
                                  std::string_view madeFrom);
// That box, where the file at stationPath is missing beside kept copies and
// is about to be made anew from madeFrom.
void tellKeptBesideMissing(std::string_view stationPath, std::string_view madeFrom, Dialogs& dialogs);

}  // namespace ltc
