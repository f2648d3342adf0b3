#pragma once
// A switch of two days saves both as one step, renamed back to back; a
// station stopped between the two renames leaves one day switched and the
// other's new menu in a file of its own. The next start and the next switch
// find such a pair and say so, with the copy that holds the missing menu.
#include <string>

#include "platform/core/Dialogs.h"

namespace ltc::menu {

// "<path> was being switched with another day when the switch was stopped
// part way: it still holds its menu from before, and the menu the switch was
// to put there is kept in <kept>."
std::string unfinishedSwitchText(const std::string& dayPath, const std::string& keptPath);

// Looks in the folder of dayFile for switches cut short and says each once
// (the day's new menu moves to its kept copy as it is told).
void tellUnfinishedSwitches(const std::string& dayFile, Dialogs& dialogs);

}  // namespace ltc::menu
