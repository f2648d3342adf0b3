#pragma once
// What the menu targets share: a main window that shows nothing and the
// shapes of the files the menu program writes.
#include <string>
#include <vector>

#include "FuzzStation.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::fuzz {

// A main window that shows nothing; every question is answered Yes.
struct FuzzMenuHost : menu::MenuHost {
    FixedEditModel model;
    ScriptedDialogs dlg{"Menu Planning Program", std::vector<std::string>(64, "Yes")};
    FixedEditModel& grid() override { return model; }
    Dialogs& dialogs() override { return dlg; }
};

// A menu day's set file (c/qmt/menu/smenu<fac>/M<day>T<set>.<fac>).
inline bool isDayFile(const std::string& rel) {
    const auto slash = rel.rfind('/');
    return slash != std::string::npos && rel.compare(0, 16, "c/qmt/menu/smenu") == 0 && rel.size() > slash + 1 &&
           rel[slash + 1] == 'M';
}

// The day files, the special message, MenuSet and altmenu as the menu
// program writes them; false for any other file.
inline bool menuFileShape(const std::string& rel, const std::string& bytes) {
    if (isDayFile(rel)) return linesOfShape(bytes, menu::kMenuLineLength, menu::kMenuLineCount);
    if (rel == "c/qmt/menu/spmes.4") {  // ten records; what follows them is kept as it was
        const std::size_t records = std::size_t(menu::kMsgRecordLength) * menu::kMsgRecordCount;
        return bytes.size() >= records &&
               linesOfShape(bytes.substr(0, records), menu::kMsgRecordLength, menu::kMsgRecordCount);
    }
    if (rel == "c/qmt/prog/setup/MenuSet.4")  // getset alone may have written record 2
        return bytes.size() >= 2u * menu::kMenuSetRecordLength && settingsOfShape(bytes, menu::kMenuSetRecordLength);
    if (rel == "c/qmt/prog/setup/altmenu.4")
        return bytes.size() >= std::size_t(menu::kAltMenuRecordLength) &&
               settingsOfShape(bytes, menu::kAltMenuRecordLength);
    return false;
}

}  // namespace ltc::fuzz
