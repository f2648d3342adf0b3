/*
 * Turns day switches that stopped between their two renames into messages: one box for each day
 * file left behind, each naming the copy that holds the menu the switch was to put there, looked
 * for in the folder of the day file given.
 */
#include "menu/core/UnfinishedSwitch.h"

#include "platform/core/CodePage.h"
#include "platform/core/share/AtomicSave.h"

namespace ltc::menu {

std::string unfinishedSwitchText(const std::string& dayPath, const std::string& keptPath) {
    return shownText(dayPath) +
           " was being switched with another day when the switch was stopped part way: it still holds its menu "
           "from before, and the menu the switch was to put there is kept in " +
           shownText(keptPath) + ".";
}

void tellUnfinishedSwitches(const std::string& dayFile, Dialogs& dialogs) {
    // A day file path with no backslash has no folder to search, so nothing is told.
    const auto cut = dayFile.find_last_of('\\');
    if (cut == std::string::npos) return;
    for (const UnfinishedPair& pair : unfinishedPairs(dayFile.substr(0, cut)))
        for (const auto& left : pair.left) dialogs.ok(unfinishedSwitchText(left.stationPath, left.kept));
}

}  // namespace ltc::menu
