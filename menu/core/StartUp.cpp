#include "menu/core/StartUp.h"
#include "menu/core/UnfinishedSwitch.h"

#include <cmath>

#include "common/StationSetup.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuHost.h"
#include "menu/core/MenuState.h"
#include "menu/core/Navigation.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/RecordFile.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/SaveLockFile.h"

namespace ltc::menu {

int timeDigit(const DateTime& now) {
    const std::string t = timeText(now);
    if (t.size() < 7) return 0;
    const char c = t[6];
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

SignatureChoice chooseSignature(const std::string& slot23, const std::string& slot12,
                                const std::string& facCode, const DateTime& now) {
    SignatureChoice choice;
    std::string initials;
    if (fileExists(slot23 + "\\FSig.kpr")) {
        initials = "kpr";
    } else {
        auto signa = RecordFile::openRead(slot23 + "\\setup\\signa." + facCode, 50);
        if (!signa) return choice;
        const std::string rec = signa->read(1);
        // A signa file names the dietitian for one day only: another day's
        // sheets go out unsigned rather than with a stale signature.
        if (field(rec, 8, 10) != dateMmDdYyyy(now)) return choice;
        initials = cutBeforeBlank(field(rec, 1, 7), 2);
    }
    choice.SigInit = initials;
    const std::string stem =
        slot12 + "\\SIG\\" + initials + std::to_string(timeDigit(now));
    for (const char* ext : {".jpg", ".bmp"}) {
        if (fileExists(stem + ext)) {
            choice.picture = stem + ext;
            choice.SigOK = 1;
            break;
        }
    }
    return choice;
}

ScreenLayout layoutFor(int ScrMode) {
    struct Row { int windowWidth; double gridW, gridH, text5Top; int rows; };
    static constexpr Row kRows[] = {
        {10500, 79.4, 20, 24.4, 26},
        {15840, 99.5, 26, 30.4, 34},
        {15840, 127.5, 36, 40.4, 50},
    };
    const Row& r = kRows[(ScrMode == 2 || ScrMode == 3) ? ScrMode - 1 : 0];
    ScreenLayout l;
    l.windowWidth = r.windowWidth;
    l.gridWidthUnits = r.gridW;
    l.gridWidth = static_cast<int>(std::lround(r.gridW * 120));
    l.gridHeight = static_cast<int>(std::lround(r.gridH * 240));
    l.text5Top = static_cast<int>(std::lround(r.text5Top * 240));
    l.text5Width = 73 * 120;
    l.text5Height = 4 * 240;
    l.GridRows = r.rows;
    return l;
}

StartUpOutcome runStartUp(MenuState& st, MenuHost& host) {
    Dialogs& dialogs = host.dialogs();
    // A second copy must end before it opens any file, so the guard comes first.
    if (host.forwardToRunningInstance()) return StartUpOutcome::DuplicateInstance;

    host.sizeWindow(kMainWindowWidth, kMainWindowHeight);

    switch (setfac(st.Setup, SetupFlavour::Menu, kMealplotSlots)) {
    case SetupStatus::Ok:
        break;
    case SetupStatus::NotFound:
        dialogs.ok(kSetupNotFound);
        return StartUpOutcome::NoSetupFile;
    case SetupStatus::Incomplete:
        dialogs.ok(st.Setup.problem.empty() ? std::string(kSetupNotFound) : st.Setup.problem);
        return StartUpOutcome::BrokenSetup;
    }

    st.Boxes.Form1.Text22 = st.Setup.StationStr[1];
    host.setText22(st.Boxes.Form1.Text22);

    const SignatureChoice sig =
        chooseSignature(st.Setup.slot(23), st.Setup.slot(12), st.Setup.FacCode, host.now());
    st.SigOK = sig.SigOK;
    if (!sig.SigInit.empty()) st.SigInit = sig.SigInit;
    st.SigPicture = sig.picture;
    host.showSignature(sig.picture);

    st.LineLen = kMenuLineLength;

    st.Printers = host.printerNames();
    st.PrnDefault = host.defaultPrinterIndex();
    host.fillPrinterList(st.Printers);

    if (!dietFileCheck(st, dialogs)) return StartUpOutcome::NoDietFile;

    const ScreenLayout layout = layoutFor(st.Setup.ScrMode);
    st.GridRows = layout.GridRows;
    st.GridWidthUnits = layout.gridWidthUnits;
    host.layOut(layout);

    // The day files are shared without locks, but the staff must know when
    // the drive's locks reach no other station.
    warnAboutLocalLocks({st.Setup.slot(6)}, dialogs);

    if (!loadDay(st, host)) return StartUpOutcome::NoTemplate;
    // A switch cut short between its two renames is said before work begins.
    tellUnfinishedSwitches(st.DayFile, dialogs);
    // The lock files a run killed part way left in the menu folder go now,
    // where their holders are known gone: a later save waits on none.
    if (const auto host = resolveForCreate(st.DayFile))
        SaveLockFile::clearLeftoversOnce(host->parent_path().string());
    host.openPreview();
    return StartUpOutcome::Running;
}

}  // namespace ltc::menu
