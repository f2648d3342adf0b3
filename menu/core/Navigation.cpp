#include "menu/core/Navigation.h"

#include <string>

#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "platform/core/CodePage.h"
#include "platform/core/Dialogs.h"

namespace ltc::menu {

bool saveDay(MenuState& st, MenuHost& host) {
    const SaveStatus status = savecpl(st, host.dialogs(), host.grid());
    // The message box shows another station's lines kept by the save.
    host.boxesChanged();
    return status != SaveStatus::Failed;
}

void storeBoxes(MenuState& st, MenuHost& host) {
    // A save not made whose box has said why is not said again.
    if (const SharedSaveOutcome stored = putset(st, host.dialogs()); stored.status == SharedSaveOutcome::Status::Failed)
        host.dialogs().ok(notSavedText(menuSetPath(st), stored.failure, kCouldNotSaveSuffix));
}

void readBoxes(MenuState& st, MenuHost& host) {
    if (std::string problem = getset(st, host.dialogs()); !problem.empty()) host.dialogs().ok(problem);
    host.boxesChanged();
}

bool loadDay(MenuState& st, MenuHost& host) {
    const LoadStatus status = loadfil(st, host);
    host.boxesChanged();
    host.captionChanged();
    return status != LoadStatus::TemplateMissing;
}

void backToGridDay(MenuState& st, MenuHost& host) {
    Form1Boxes& b = st.Boxes.Form1;
    if (!st.GridDay.empty()) {
        b.Text1 = st.GridDay;
        b.Text2 = st.GridSet;
        b.UpDown1 = int(boxNumber(st.GridDay));
        b.UpDown2 = int(boxNumber(st.GridSet));
    }
    b.Text7 = st.GridText7;
    b.Check3 = st.GridFF;
    st.FFFlag = st.GridFF;
    host.boxesChanged();
}

void dayOrSetEntered(MenuState& st, MenuHost& host) {
    if (!saveDay(st, host)) return backToGridDay(st, host);
    storeBoxes(st, host);
    loadDay(st, host);
}

void spinnerReleased(MenuState& st, MenuHost& host, bool daySpinner, int value) {
    if (!saveDay(st, host)) return backToGridDay(st, host);
    Form1Boxes& b = st.Boxes.Form1;
    if (daySpinner) {
        b.UpDown1 = value;
        b.Text1 = std::to_string(value);
        st.Boxes.Form8.UpDown1 = value;  // the preview window's day spinner
    } else {
        b.UpDown2 = value;
        b.Text2 = std::to_string(value);
    }
    host.boxesChanged();
    storeBoxes(st, host);
    readBoxes(st, host);
    loadDay(st, host);
}

void facilityEntered(MenuState& st, MenuHost& host) {
    // An unsaved grid edit is saved before another facility's day replaces it.
    if (!saveDay(st, host)) return backToGridDay(st, host);
    storeBoxes(st, host);
    readBoxes(st, host);
    loadDay(st, host);
}

void fingerFoodsToggled(MenuState& st, MenuHost& host, int value) {
    st.Boxes.Form1.Check3 = value;
    if (!saveDay(st, host)) return backToGridDay(st, host);
    st.FFFlag = value;
    storeBoxes(st, host);
    loadDay(st, host);
}

void respreadLinesEntered(MenuState& st, MenuHost& host) {
    storeBoxes(st, host);
    readBoxes(st, host);
}

namespace {

// From the day and set the grid shows, whatever the boxes were set to
// elsewhere (the preview chooses days without reloading the grid).
GridStep stepTo(MenuState& st, MenuHost& host, const std::string& day, const std::string& set) {
    st.Boxes.Form1.Text1 = day;
    st.Boxes.Form1.Text2 = set;
    host.boxesChanged();
    storeBoxes(st, host);
    loadDay(st, host);
    return GridStep::Moved;
}

}  // namespace

GridStep gridDayStepped(MenuState& st, MenuHost& host, int step) {
    if (!saveDay(st, host)) return GridStep::NotSaved;
    const long day = boxNumber(st.GridDay) + step;
    if (day < 1 || day >= 999) return GridStep::AtBound;
    st.DayNo = int(day);
    return stepTo(st, host, std::to_string(day), st.GridSet);
}

GridStep gridSetStepped(MenuState& st, MenuHost& host, int step) {
    if (!saveDay(st, host)) return GridStep::NotSaved;
    const long set = boxNumber(st.GridSet) + step;
    if (set < 1 || set >= 10) return GridStep::AtBound;
    st.SetNo = int(set);
    return stepTo(st, host, st.GridDay, std::to_string(set));
}

bool exitPath(MenuState& st, MenuHost& host) {
    // The exit saves what changed (the grid, the message); a station that only
    // looked at a day never overwrites another station's edits of it. An
    // item list or index still open is saved first.
    if (!host.saveToolWindows()) return false;
    st.Dirty = 1;
    storeBoxes(st, host);
    if (!saveDay(st, host)) return false;
    host.quit(0);
    return true;
}

}  // namespace ltc::menu
