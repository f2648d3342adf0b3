// The writers that replace, copy or make whole station files (the copy
// window, a day or worksheet made from its template, a record file brought to
// shape) and those that write records of a file (the alert, the roster, the
// menu settings and altmenu, the setup record, HYDSet, the RAP settings),
// each run on station A while station B's save of the same file is under way:
// A waits for B's save, and B's line is kept or A is asked. A copy onto a day
// that had no file as it began asks before it replaces the day B made
// meanwhile.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "ShareClients.h"
#include "fluid/FluidState.h"
#include "fluid/Worksheet.h"
#include "menu/MenuTestFixtures.h"
#include "menu/ScriptedMenuHost.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuState.h"
#include "menu/tools/CopyDays.h"
#include "menu/tools/UploadFixtures.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "platform/core/share/SharedSave.h"
#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "common/StationSetup.h"
#include "fluid/FluidSettings.h"
#include "menu/core/MenuSettings.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/Roster.h"
#include "record/core/StationContext.h"
#include "record/entries/Alerts.h"
#include "record/entries/RapSettings.h"

namespace ltc {
namespace {

namespace fs = std::filesystem;
using test::FixtureStation;
using test::ScopedEnv;

const std::string kMenu = "c:\\qmt\\menu";
const std::string kFolder = kMenu + "\\smenu4";
constexpr int kSharedLine = 100;  // the same text on every day: a copy leaves it as it is

std::string dayPath(int day, int set) {
    return kFolder + "\\M" + std::to_string(day) + "T" + std::to_string(set) + ".4";
}
std::string templatePath(int set) { return kMenu + "\\stemp" + std::to_string(set) + ".4"; }

// Line n of day d, set s (day 0: the template): it names its day, set and
// line in every column but line 100, which all days share.
std::string dayLine(int d, int s, int n) {
    std::string l = test::taggedDayLine(
        n == kSharedLine ? std::string("shared") : std::to_string(d) + "." + std::to_string(s) + "." + std::to_string(n));
    l[1] = 'B';
    return l + "\r\n";
}
std::string day(int d, int s) {
    std::string t;
    for (int n = 1; n <= 130; ++n) t += dayLine(d, s, n);
    return t;
}
std::string withRecord(std::string text, int n, int length, const std::string& content) {
    text.replace(std::size_t(n - 1) * std::size_t(length), std::size_t(length - 2),
                 padCut(content, std::size_t(length - 2)));
    return text;
}
const std::string kBLine = " B's line 100, saved while A's writer ran";
std::string withBLine(const std::string& text) { return withRecord(text, kSharedLine, 226, kBLine); }

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Caption : menu::CopyCaption {
    std::string current = menu::kForm3Caption;
    std::string text() override { return current; }
    void show(const std::string& c) override { current = c; }
};

// A's copy run from the copy window with its boxes, on the menu station.
std::vector<ScriptedDialogs::Shown> copyOnA(const menu::Form3Boxes& boxes, int switchMode,
                                            const std::vector<std::string>& answers = {}) {
    menu::MenuState st = menu::test::menuStationState();
    st.MenuFac = "4";
    menu::test::ScriptedMenuHost host;
    for (const auto& a : answers) host.dlg.addAnswer(a);
    Caption caption;
    st.SwitchMode = switchMode;
    (void)menu::copyRun(st, host, boxes, caption);
    return host.dlg.shown();
}

// B's save of day 1 set 1 with its line 100 changed, from the day as it was.
bool saveDayOnB(Dialogs& dialogs) {
    menu::MenuState st = menu::test::menuStationState();
    st.MenuFac = "4";
    st.DayFile = dayPath(1, 1);
    st.TmpFile = templatePath(1);
    st.SavedText = st.MenuText = day(1, 1);
    FixedEditModel grid;
    grid.setText(withBLine(day(1, 1)));
    st.Dirty = 1;
    return menu::savecpl(st, dialogs, grid) == menu::SaveStatus::Saved;
}

// Another station's file made a moment before: saved where none was.
std::function<bool(Dialogs&)> makeOnB(std::string path, std::string text) {
    return [path, text](Dialogs& dialogs) {
        SharedSave save;
        save.stationPath = path;
        save.mine = text;
        save.merge = false;
        save.loadedFromFile = false;
        save.createOnly = true;
        return bool(saveShared(save, dialogs));
    };
}

// A record file of ten lines of 80 whose lines end in LF alone, as another
// program left it, and the same in shape.
const RecordShape kRecords{82, 10, true};
const std::string kRecordsPath = "c:\\qmt\\prog\\setup\\Records.4";
std::string recordsText(const char* end) {
    std::string t;
    for (int n = 1; n <= 10; ++n) t += padCut("record " + std::to_string(n), 80) + end;
    return t;
}

// The upload's copy on A of facility 2's day 10 (day 5, set 1 of this
// station) onto day toDay of facility 4.
std::vector<ScriptedDialogs::Shown> uploadOnA(int toDay) {
    menu::test::UploadWindows w;
    w.st.MenuFac = "4";
    menu::Form5Boxes& b = w.st.Boxes.Form5;
    b.Text3 = "c:\\qmt\\revazer";
    b.Text4 = "10";
    b.Text7 = "10";
    b.Text5 = "2";
    b.Text6 = "4";
    b.Text1 = std::to_string(toDay);
    b.Text2 = std::to_string(toDay);
    w.upload.Command1_Click();
    return w.host.dlg.shown();
}

struct Writer {
    const char* name;
    std::string file;  // the file B saves while A's writer runs
    std::function<void(FixtureStation&)> setUp;
    std::function<bool(Dialogs&)> bSave;
    std::function<std::vector<ScriptedDialogs::Shown>()> aWrite;
    std::function<void(FixtureStation&)> check;
    // The questions A is asked, each by words its box holds; none where A
    // keeps B's line without asking.
    std::vector<std::string> aAsked = {};
};

// A whole-day copy onto a day that had no file as it began.
const std::string kMadeMeanwhile = " was made by another station while this copy ran.";

// ---- the writers of records: each station's records in the file afterwards ----

const std::string kRoster = "c:\\qmt\\roster\\sfl1.4";
const std::string kSettings = "c:\\qmt\\prog\\setup";

// A roster record: the id at columns 33-39, dots elsewhere.
std::string rosterRecord(const std::string& id) {
    std::string text(120, '.');
    text.replace(32, 7, padCut(id, 7));
    return text + "\r\n";
}
// Positions 1-5 of unit 1: resident 10234, the record station A has open, at 3.
std::string unitRoster() {
    std::string out;
    for (const char* id : {"10231", "10232", "10234", "10235", "10236"}) out += rosterRecord(id);
    return out;
}
std::string rosterField(const std::string& roster, int position, int col1, int width) {
    return roster.substr(std::size_t(position - 1) * 122 + std::size_t(col1 - 1), std::size_t(width));
}

// The station context of a resident's roster record, without a setup file.
record::RecordState rosterStation(const std::string& resId, int rosRec) {
    record::RecordState s;
    s.setup.FacCode = "4";
    s.setup.ResId = resId;
    s.setup.UnitNo = 1;
    s.setup.RosRec = rosRec;
    s.setup.FolderTab.assign(44, "");
    s.setup.FolderTab[2] = "c:\\qmt\\resdata";
    s.setup.FolderTab[23] = "c:\\qmt\\prog";
    s.setup.FolderTab[40] = "c:\\qmt\\roster";
    return s;
}

// One record of a file saved with its columns from col1 on set to text, as
// another program of the station would change it.
std::function<bool(Dialogs&)> recordOnB(std::string path, int length, long n, int col1, std::string text) {
    return [=](Dialogs& dialogs) {
        auto file = RecordWrites::open(path, length);
        if (!file) return false;
        std::string rec = file->read(n);
        rec.replace(std::size_t(col1 - 1), text.size(), text);
        file->write(n, rec);
        return bool(file->save(dialogs));
    };
}

std::vector<Writer> recordWriters() {
    std::vector<Writer> out;
    const std::string record = record::test::recordPath();
    const std::string bLine100 = "station B's line 100";
    // A's weight entry flags a loss while B's save of the same record is
    // under way; A then saves the record, as Esc does. The code stays in the
    // file and the roster, and B's line in the record.
    out.push_back({"the alert", record,
                   [](FixtureStation& fs) {
                       record::test::layStation(fs);
                       fs.write(kRoster, unitRoster());
                   },
                   [=](Dialogs&) {
                       record::RecordState s;
                       s.RecPath = s.RecFile = record;
                       s.KnownPath = s.RecPath;
                       s.KnownBytes = record::test::standardRecord();
                       record::test::ScriptedRecordHost host;
                       const std::string mine = record::test::withField(s.KnownBytes, 100, 11, bLine100);
                       host.model.setText(mine);
                       return record::writeRecord(s, host, mine) == record::WriteOutcome::Written;
                   },
                   [] {
                       record::RecordState s;
                       record::test::ScriptedRecordHost host;
                       EXPECT_EQ(record::setfac(s, host), record::SetfacOutcome::Ready);
                       EXPECT_EQ(record::LoadRec(s, host), record::LoadOutcome::Done);
                       s.AlertCode = "L";
                       record::AddAlert(s, host);
                       EXPECT_EQ(record::SaveRec(s, host), record::SaveOutcome::Saved);
                       return host.boxes.shown();
                   },
                   [=](FixtureStation& fs) {
                       const std::string now = fs.read(record);
                       EXPECT_EQ(record::recordField(now, 4, 65, 6), "L     ") << "the code in the record";
                       EXPECT_EQ(record::recordField(now, 100, 11, int(bLine100.size())), bLine100) << "B's line";
                       EXPECT_EQ(rosterField(fs.read(kRoster), 3, 81, 6), "L     ") << "the code in the roster";
                   }});
    // A's save of resident 10234's roster record while B saves 10235's.
    auto alertInRoster = [](const std::string& id, int position, const std::string& code) {
        record::RecordState s = rosterStation(id, position);
        record::test::ScriptedRecordHost host;
        const record::RosterWrite w = record::writeRosterRecord(
            s, host, [&](std::string& rec) { rec.replace(80, 6, padCut(code, 6)); }, record::RosterCopy::MainOnly);
        EXPECT_EQ(w, record::RosterWrite::Written);
        return host.boxes.shown();
    };
    out.push_back({"the roster record", kRoster, [](FixtureStation& fs) { fs.write(kRoster, unitRoster()); },
                   [=](Dialogs&) { return alertInRoster("10235", 4, "G").empty(); },
                   [=] { return alertInRoster("10234", 3, "L"); },
                   [](FixtureStation& fs) {
                       const std::string now = fs.read(kRoster);
                       EXPECT_EQ(rosterField(now, 3, 81, 6), "L     ") << "A's record";
                       EXPECT_EQ(rosterField(now, 4, 81, 6), "G     ") << "B's record";
                       EXPECT_EQ(now.size(), unitRoster().size());
                   }});
    // The settings of the menu windows: B stores the e-mail window's first
    // day, A the day it views; each from the settings as it read them.
    const std::string menuSet = kSettings + "\\MenuSet.4";
    auto storeBoxes = [](const std::function<void(menu::MenuState&)>& change) -> std::function<bool(Dialogs&)> {
        return [change](Dialogs& dialogs) {
            menu::MenuState st = menu::test::menuStationState();
            EXPECT_EQ(menu::getset(st, dialogs), "");
            change(st);
            return bool(menu::putset(st, dialogs));
        };
    };
    // A's writer, with the boxes it was shown.
    auto showing = [](std::function<bool(Dialogs&)> write) {
        return [write] {
            ScriptedDialogs dialogs{"station A"};
            EXPECT_TRUE(write(dialogs));
            return dialogs.shown();
        };
    };
    out.push_back({"the menu settings", menuSet,
                   [](FixtureStation& fs) {
                       fs.write(kSettings + "\\.keep", "");
                       menu::MenuState st = menu::test::menuStationState();
                       ScriptedDialogs unasked;
                       EXPECT_TRUE(menu::putset(st, unasked));
                   },
                   storeBoxes([](menu::MenuState& st) { st.Boxes.Form7.Text1 = "12"; }),
                   showing(storeBoxes([](menu::MenuState& st) { st.Boxes.Form1.Text1 = "9"; })),
                   [=](FixtureStation& fs) {
                       const std::string now = fs.read(menuSet);
                       EXPECT_EQ(now.substr(50, 3), "9  ") << "A's day";
                       EXPECT_EQ(now.substr(200, 3), "12 ") << "B's first e-mail day";
                   }});
    // altmenu: columns 1-9 are another program's; A's putset stores its
    // alternate facility in column 10.
    const std::string altmenu = kSettings + "\\altmenu.4";
    out.push_back({"the alternate menu facility", altmenu,
                   [=](FixtureStation& fs) {
                       fs.write(kSettings + "\\.keep", "");
                       fs.write(altmenu, std::string(80, ' '));
                   },
                   recordOnB(altmenu, 80, 1, 1, "B's cols "),
                   showing(storeBoxes([](menu::MenuState& st) { st.Boxes.Form1.Text7 = "3"; })),
                   [=](FixtureStation& fs) {
                       EXPECT_EQ(fs.read(altmenu), "B's cols 3" + std::string(70, ' '));
                   }});
    // The setup file: B's station setup program renames the facility
    // (record 4) while A hands its new resident over in record 1.
    const std::string setup = "c:\\qmt\\setup\\F.VKT";
    out.push_back({"the setup record", setup, [](FixtureStation& fs) { record::test::layStation(fs); },
                   recordOnB(setup, 32, 4, 1, "Maple Grove West"),
                   [] {
                       StationSetup st;
                       EXPECT_EQ(setfac(st, SetupFlavour::Record, kCarebookSlots), SetupStatus::Ok);
                       ScriptedDialogs dialogs{"carebook"};
                       EXPECT_TRUE(writeResidentHandover(st, 5, "10236", dialogs));
                       return dialogs.shown();
                   },
                   [=](FixtureStation& fs) {
                       const std::string now = fs.read(setup);
                       EXPECT_EQ(now.substr(9, 13), "5   2 10236  ") << "A's hand-over";
                       EXPECT_EQ(now.substr(3 * 32, 23), "Maple Grove West Center") << "B's facility name";
                   }});
    // HYDSet: A stores its printer in columns 1-40; B's program its own
    // columns 41-60, which the worksheet program keeps.
    const std::string hydSet = kSettings + "\\HYDSet.4";
    out.push_back({"the worksheet program's printer", hydSet,
                   [=](FixtureStation& fs) { fs.write(hydSet, padCut("Kitchen", 100)); },
                   recordOnB(hydSet, 100, 1, 41, "station B's columns"),
                   [] {
                       fluid::FluidState s;
                       s.setup.FacCode = "4";
                       s.setup.FolderTab.assign(44, "");
                       s.setup.FolderTab[23] = "c:\\qmt\\prog";
                       ScriptedDialogs dialogs{"sipcalc"};
                       EXPECT_TRUE(fluid::putset(s, "PDF", dialogs));
                       return dialogs.shown();
                   },
                   [=](FixtureStation& fs) {
                       EXPECT_EQ(fs.read(hydSet), padCut("PDF", 40) + padCut("station B's columns", 60));
                   }});
    // The RAP settings: B sets another range, A only the RAP type.
    const std::string getrap = kSettings + "\\getrap.4";
    auto rapBoxes = [](const std::function<void(record::RapBoxes&)>& change) {
        record::RecordState s = rosterStation("10234", 3);
        record::test::ScriptedRecordHost host;
        record::RapBoxes boxes;
        record::GetRap(s, boxes);
        change(boxes);
        EXPECT_TRUE(record::PutGr(s, boxes, host.dialogs()));
        return host.boxes.shown();
    };
    out.push_back({"the RAP settings", getrap, [=](FixtureStation& fs) { fs.write(getrap, padCut("0913Y", 100)); },
                   [=](Dialogs&) {
                       return rapBoxes([](record::RapBoxes& b) {
                                  b.begin = "05";
                                  b.end = "09";
                              }).empty();
                   },
                   [=] { return rapBoxes([](record::RapBoxes& b) { b.type = "2"; }); },
                   [=](FixtureStation& fs) { EXPECT_EQ(fs.read(getrap), padCut("05092", 100)); }});
    return out;
}

std::vector<Writer> writers() {
    auto menuDays = [](FixtureStation& fs) {
        for (int d : {1, 5})
            for (int s = 1; s <= 3; ++s) fs.write(dayPath(d, s), day(d, s));
        for (int s = 1; s <= 3; ++s) fs.write(templatePath(s), day(0, s));
    };
    std::vector<Writer> out;
    out.push_back({"the copy of day 5 over day 1, sets 1-3", dayPath(1, 1), menuDays, saveDayOnB,
                   [] {
                       return copyOnA({.Text1 = "5", .Text3 = "1", .Text4 = "129", .Text5 = "1", .Text11 = "1",
                                       .Text12 = "3"},
                                      0);
                   },
                   [](FixtureStation& fs) {
                       EXPECT_TRUE(fs.read(dayPath(1, 1)) == withBLine(day(5, 1))) << "set 1 copied, B's line kept";
                       EXPECT_TRUE(fs.read(dayPath(1, 2)) == day(5, 2));
                       EXPECT_TRUE(fs.read(dayPath(1, 3)) == day(5, 3));
                   }});
    out.push_back({"the copy of lines 4-44 of day 5 to day 1", dayPath(1, 1), menuDays, saveDayOnB,
                   [] {
                       return copyOnA({.Text1 = "5", .Text3 = "4", .Text4 = "44", .Text5 = "1", .Text11 = "1",
                                       .Text12 = "1"},
                                      0);
                   },
                   [](FixtureStation& fs) {
                       // Lines 4-44 are day 5's but for their own four columns.
                       std::string expected = withBLine(day(1, 1));
                       for (int n = 4; n <= 44; ++n) {
                           const std::string from = dayLine(5, 1, n), to = dayLine(1, 1, n);
                           expected.replace(std::size_t(n - 1) * 226, 226, to.substr(0, 4) + from.substr(4));
                       }
                       EXPECT_TRUE(fs.read(dayPath(1, 1)) == expected) << "lines copied, B's line kept";
                   }});
    out.push_back({"the switch of day 5 with day 1, set 1", dayPath(1, 1), menuDays, saveDayOnB,
                   [] {
                       return copyOnA({.Text1 = "5", .Text3 = "1", .Text4 = "129", .Text5 = "1", .Text11 = "1",
                                       .Text12 = "1"},
                                      1);
                   },
                   [](FixtureStation& fs) {
                       EXPECT_TRUE(fs.read(dayPath(1, 1)) == withBLine(day(5, 1))) << "day 1 switched, B's line kept";
                       EXPECT_TRUE(fs.read(dayPath(5, 1)) == day(1, 1));
                   }});
    // The upload's copy mode: day 10 of another installation's facility 2
    // onto day 1 of facility 4.
    auto uploadDays = [=](FixtureStation& fs) {
        menuDays(fs);
        fs.write("c:\\qmt\\revazer\\M10T1.2", day(5, 1));
        fs.write(kMenu + "\\smart1", menu::test::smartText({}));
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");  // the menu settings file's folder
    };
    out.push_back({"the upload's copy of another installation's day", dayPath(1, 1), uploadDays, saveDayOnB,
                   [] { return uploadOnA(1); },
                   [](FixtureStation& fs) {
                       EXPECT_TRUE(fs.read(dayPath(1, 1)) == withBLine(day(5, 1))) << "day copied, B's line kept";
                   }});
    // A day that had no file as A's copy began, made and saved by B
    // meanwhile, is B's: A asks before its copy replaces it.
    const std::string bDay7 = withBLine(day(0, 1));
    out.push_back({"the copy of day 5 onto new day 7, which B makes meanwhile; A answers No", dayPath(7, 1), menuDays,
                   makeOnB(dayPath(7, 1), bDay7),
                   [] {
                       return copyOnA({.Text1 = "5", .Text3 = "1", .Text4 = "129", .Text5 = "7", .Text11 = "1",
                                       .Text12 = "1"},
                                      0, {"No"});
                   },
                   [=](FixtureStation& fs) { EXPECT_TRUE(fs.read(dayPath(7, 1)) == bDay7) << "B's day stays whole"; },
                   {kMadeMeanwhile}});
    out.push_back({"the copy of day 5 onto new day 7, which B makes meanwhile; A answers Yes", dayPath(7, 1), menuDays,
                   makeOnB(dayPath(7, 1), bDay7),
                   [] {
                       return copyOnA({.Text1 = "5", .Text3 = "1", .Text4 = "129", .Text5 = "7", .Text11 = "1",
                                       .Text12 = "1"},
                                      0, {"Yes"});
                   },
                   [](FixtureStation& fs) { EXPECT_TRUE(fs.read(dayPath(7, 1)) == day(5, 1)) << "A's copy whole"; },
                   {kMadeMeanwhile}});
    out.push_back({"the upload's copy onto new day 7, which B makes meanwhile", dayPath(7, 1), uploadDays,
                   makeOnB(dayPath(7, 1), bDay7), [] { return uploadOnA(7); },
                   [=](FixtureStation& fs) { EXPECT_TRUE(fs.read(dayPath(7, 1)) == bDay7) << "B's day stays whole"; },
                   {kMadeMeanwhile}});
    // Two copy windows onto the same new days 32-35, sets 1-3: B's copy of
    // day 5 lands first, and A, copying day 1, asks before it replaces any.
    out.push_back({"two copies onto the same new days 32-35", dayPath(32, 1), menuDays,
                   [](Dialogs&) {
                       menu::MenuState st = menu::test::menuStationState();
                       st.MenuFac = "4";
                       menu::test::ScriptedMenuHost host;
                       Caption caption;
                       const menu::CopyRunOutcome run = menu::copyRun(
                           st, host,
                           {.Text1 = "5", .Text3 = "1", .Text4 = "129", .Text5 = "32", .Text6 = "35", .Text11 = "1",
                            .Text12 = "3"},
                           caption);
                       return run.ending == menu::CopyRunOutcome::Ending::Finished && run.filesWritten == 12 &&
                              host.dlg.shown().empty();
                   },
                   [] {
                       return copyOnA({.Text1 = "1", .Text3 = "1", .Text4 = "129", .Text5 = "32", .Text6 = "35",
                                       .Text11 = "1", .Text12 = "3"},
                                      0, {"No"});
                   },
                   [](FixtureStation& fs) {
                       for (int d = 32; d <= 35; ++d)
                           for (int s = 1; s <= 3; ++s)
                               EXPECT_TRUE(fs.read(dayPath(d, s)) == day(5, s)) << "B's day " << d << " set " << s;
                   },
                   {kMadeMeanwhile}});
    out.push_back({"a day made from its template", dayPath(7, 1),
                   [](FixtureStation& fs) {
                       fs.write(templatePath(1), day(0, 1));
                       fs.write(kFolder + "\\.keep", "");
                   },
                   makeOnB(dayPath(7, 1), withBLine(day(0, 1))),
                   [] {
                       ScriptedDialogs dialogs{"mealplot", {}};
                       const SharedSaveOutcome made = menu::mkday(dayPath(7, 1), templatePath(1), dialogs);
                       EXPECT_EQ(made.status, SharedSaveOutcome::Status::Exists);
                       return dialogs.shown();
                   },
                   [](FixtureStation& fs) {
                       EXPECT_TRUE(fs.read(dayPath(7, 1)) == withBLine(day(0, 1))) << "B's day stays";
                   }});
    const std::string worksheet = "c:\\qmt\\fluid\\mis4\\10234F.4";
    const std::string hydTemplate = "c:\\qmt\\fluidtpl\\hyd.4";
    auto hydLines = [](const std::string& tag) {
        std::string t;
        for (int n = 1; n <= 77; ++n) t += padCut(tag + " line " + std::to_string(n), 80) + "\r\n";
        return t;
    };
    out.push_back({"a worksheet made from its template", worksheet,
                   [=](FixtureStation& fs) {
                       fs.write(hydTemplate, hydLines("template"));
                       fs.write("c:\\qmt\\fluid\\mis4\\.keep", "");
                   },
                   makeOnB(worksheet, hydLines("station B's worksheet")),
                   [=] {
                       fluid::FluidState s;
                       s.HydTmpl = hydTemplate;
                       s.HydFile = worksheet;
                       ScriptedDialogs dialogs{"sipcalc", {}};
                       const SharedSaveOutcome made = fluid::makeHYD(s, dialogs);
                       EXPECT_EQ(made.status, SharedSaveOutcome::Status::Exists);
                       return dialogs.shown();
                   },
                   [=](FixtureStation& fs) {
                       EXPECT_TRUE(fs.read(worksheet) == hydLines("station B's worksheet")) << "B's worksheet stays";
                   }});
    out.push_back({"a record file brought to shape before a record write", kRecordsPath,
                   [](FixtureStation& fs) { fs.write(kRecordsPath, recordsText("\n")); },
                   [](Dialogs& dialogs) {
                       SharedSave save;
                       save.stationPath = kRecordsPath;
                       save.mine = withRecord(recordsText("\r\n"), 7, 82, "station B's record 7");
                       save.merge = false;
                       return bool(saveShared(save, dialogs));
                   },
                   [] {
                       ScriptedDialogs dialogs{"mealplot", {}};
                       auto file = RecordWrites::open(kRecordsPath, kRecords);
                       EXPECT_TRUE(file);
                       if (file) {
                           file->write(3, padCut("station A's record 3", 80) + "\r\n");
                           EXPECT_TRUE(file->save(dialogs));
                       }
                       return dialogs.shown();
                   },
                   [](FixtureStation& fs) {
                       const std::string expected = withRecord(
                           withRecord(recordsText("\r\n"), 7, 82, "station B's record 7"), 3, 82, "station A's record 3");
                       EXPECT_TRUE(fs.read(kRecordsPath) == expected) << "both records there";
                   }});
    for (Writer& w : recordWriters()) out.push_back(std::move(w));
    return out;
}

// Two station roots whose drive c is the fixture's one folder.
struct TwoStations {
    FixtureStation share;
    fs::path a, b;
    TwoStations() {
        a = share.root() / "stationA";
        b = share.root() / "stationB";
        for (const auto& r : {a, b}) {
            fs::create_directories(r);
            fs::create_directory_symlink(share.root() / "c", r / "c");
        }
    }
};

// B's save, in a process of its own, stops a second and a half in its
// rename of the file, holding its save lock file; A's writer begins once B
// is in that rename.
class WritersTwoStations : public ::testing::TestWithParam<int> {};

TEST_P(WritersTwoStations, AWriterWaitsForASaveUnderWayAndKeepsItsLine) {
    const std::vector<Writer> all = writers();
    {
        const Writer& w = all[std::size_t(GetParam())];
        SCOPED_TRACE(w.name);
        TwoStations two;
        w.setUp(two.share);
        const fs::path targetName = two.share.hostPath(w.file).filename();
        int inRename[2], report[2];
        ASSERT_EQ(::pipe(inRename), 0);
        ASSERT_EQ(::pipe(report), 0);
        const pid_t pb = ::fork();
        ASSERT_GE(pb, 0);
        if (pb == 0) {
            ::setenv("STATION_ROOT", two.b.c_str(), 1);
            double renamed = 0;
            test::ScopedRename slow([&](const char* from, const char* to) {
                if (fs::path(to).filename() != targetName) return ::rename(from, to);
                (void)!::write(inRename[1], "r", 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                const int r = ::rename(from, to);
                renamed = monotonicSeconds();
                return r;
            });
            ScriptedDialogs dialogs{"station B", {}};
            const bool saved = w.bSave(dialogs);
            const double result[2] = {saved ? 1.0 : 0.0, renamed};
            (void)!::write(report[1], result, sizeof result);
            _exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(inRename[0], &c, 1), 1) << "B's save reached its rename";
        const double aBegan = monotonicSeconds();
        std::vector<ScriptedDialogs::Shown> aBoxes;
        {
            ScopedEnv env("STATION_ROOT", two.a.string());
            aBoxes = w.aWrite();
        }
        const double aEnded = monotonicSeconds();
        double result[2] = {};
        ASSERT_EQ(::read(report[0], result, sizeof result), ssize_t(sizeof result));
        ::waitpid(pb, nullptr, 0);
        for (int fd : {inRename[0], inRename[1], report[0], report[1]}) ::close(fd);
        EXPECT_EQ(result[0], 1.0) << "B's save went through";
        EXPECT_LT(aBegan, result[1]) << "A's writer began while B's save was under way";
        EXPECT_GT(aEnded, result[1]) << "A's writer waited for B's save";
        std::vector<std::string> asked;
        for (const auto& box : aBoxes) {
            std::string said = box.text;
            for (const auto& words : w.aAsked)
                if (box.text.find(words) != std::string::npos) said = words;
            asked.push_back(said);
        }
        EXPECT_EQ(asked, w.aAsked) << "A's questions";
        w.check(two.share);
    }
}

// Settings read by A, then stored by B, then stored by A with its own
// change: what A left as it read it is B's, and stays; A's change is A's.
TEST(SettingsTwoStations, AStoreKeepsWhatAnotherStationStoredWhereThisOneChangedNothing) {
    struct Case {
        const char* name;
        std::function<void(FixtureStation&)> setUp;
        // A's read; B's whole store; A's store of its own change.
        std::function<std::function<void()>()> aReads;
        std::function<void()> bStores;
        std::function<void(FixtureStation&)> check;
    };
    const std::string menuSet = kSettings + "\\MenuSet.4";
    const std::string hydSet = kSettings + "\\HYDSet.4";
    const std::string getrap = kSettings + "\\getrap.4";
    auto menuStore = [](const std::function<void(menu::MenuState&)>& change) {
        menu::MenuState st = menu::test::menuStationState();
        ScriptedDialogs dialogs;
        EXPECT_EQ(menu::getset(st, dialogs), "");
        change(st);
        EXPECT_TRUE(menu::putset(st, dialogs));
    };
    auto fluidStation = [] {
        fluid::FluidState s;
        s.setup.FacCode = "4";
        s.setup.FolderTab.assign(44, "");
        s.setup.FolderTab[23] = "c:\\qmt\\prog";
        return s;
    };
    const Case kCases[] = {
        {"the menu settings: B's first e-mail day",
         [&](FixtureStation& fs) {
             fs.write(kSettings + "\\.keep", "");
             menuStore([](menu::MenuState&) {});
         },
         [&] {
             auto st = std::make_shared<menu::MenuState>(menu::test::menuStationState());
             ScriptedDialogs dialogs;
             EXPECT_EQ(menu::getset(*st, dialogs), "");
             return std::function<void()>([st] {
                 ScriptedDialogs later;
                 st->Boxes.Form1.Text1 = "9";
                 EXPECT_TRUE(menu::putset(*st, later));
             });
         },
         [&] { menuStore([](menu::MenuState& st) { st.Boxes.Form7.Text1 = "12"; }); },
         [&](FixtureStation& fs) {
             const std::string now = fs.read(menuSet);
             EXPECT_EQ(now.substr(50, 3), "9  ") << "A's day";
             EXPECT_EQ(now.substr(200, 3), "12 ") << "B's first e-mail day";
         }},
        {"the worksheet program's printer: A leaves its own as it was",
         [&](FixtureStation& fs) { fs.write(hydSet, padCut("PDF", 100)); },
         [&] {
             auto s = std::make_shared<fluid::FluidState>(fluidStation());
             const std::string shown = fluid::getset(*s, {"PDF", "Kitchen"});
             return std::function<void()>([s, shown] {
                 ScriptedDialogs later;
                 EXPECT_TRUE(fluid::putset(*s, shown, later));
             });
         },
         [&] {
             fluid::FluidState s = fluidStation();
             ScriptedDialogs dialogs;
             EXPECT_TRUE(fluid::putset(s, "Kitchen", dialogs));
         },
         [&](FixtureStation& fs) { EXPECT_EQ(fs.read(hydSet), padCut("Kitchen", 100)) << "B's printer"; }},
        {"the RAP settings: A the type, B the range",
         [&](FixtureStation& fs) { fs.write(getrap, padCut("0913Y", 100)); },
         [&] {
             auto boxes = std::make_shared<record::RapBoxes>();
             record::GetRap(rosterStation("10234", 3), *boxes);
             return std::function<void()>([boxes] {
                 ScriptedDialogs later;
                 boxes->type = "2";
                 EXPECT_TRUE(record::PutGr(rosterStation("10234", 3), *boxes, later));
             });
         },
         [&] {
             const record::RecordState s = rosterStation("10234", 3);
             record::RapBoxes b;
             record::GetRap(s, b);
             b.begin = "05";
             b.end = "09";
             ScriptedDialogs dialogs;
             EXPECT_TRUE(record::PutGr(s, b, dialogs));
         },
         [&](FixtureStation& fs) { EXPECT_EQ(fs.read(getrap), padCut("05092", 100)); }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation fs;
        c.setUp(fs);
        const auto aStores = c.aReads();
        c.bStores();
        aStores();
        c.check(fs);
    }
}

std::string writerName(const ::testing::TestParamInfo<int>& info) {
    std::string out = writers()[std::size_t(info.param)].name;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(Writers, WritersTwoStations, ::testing::Range(0, int(writers().size())), writerName);

}  // namespace
}  // namespace ltc
