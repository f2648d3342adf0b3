/*
 * Builds the table of saves that the two-station tests run. Each row gives a shared file's path
 * and its fixed line shape (width without CR LF, and line count), and wraps one program save in a
 * lambda that takes the text the station loaded, the text it now holds and the scripted answers to
 * its boxes. savers() lists the whole-file saves, and saversAndWriters() appends writers that copy
 * a whole day or write one record line, each finding its line by comparing mine with loaded.
 * fileOf, original, withLine and lineOf build and read texts laid out as width+2 bytes per line.
 * TwoStations gives two station roots whose c folder is one shared folder.
 */
#include "SaverTable.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "ScriptedRecordHost.h"
#include "ShareClients.h"
#include "fluid/FluidState.h"
#include "fluid/Worksheet.h"
#include "menu/core/DayStore.h"
#include "menu/core/FieldGrid.h"
#include "menu/core/MenuState.h"
#include "menu/core/Respread.h"
#include "menu/tools/CopyDays.h"
#include "menu/ScriptedMenuHost.h"
#include "menu/tools/ItemListEditor.h"
#include "menu/tools/MenuIndex.h"
#include "menu/tools/SmartFile.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"
#include "platform/core/RecordLock.h"
#include "platform/core/RecordWrites.h"
#include "record/core/RecordState.h"
#include "record/core/RecordStore.h"


namespace ltc::saving {

namespace {
// Runs the grid save shared by the three tool-window rows. The grid starts out holding mine, and
// saveGridText gets mine as the working text and loaded as the saved text. The grid's text after
// the save is what the station shows, and the tests look there for the other station's lines.
SaveResult gridSave(const std::string& path, int lines, int lineLength, const std::string& loaded,
                    const std::string& mine, const Answers& answers) {
    FixedEditModel grid;
    grid.setText(mine);
    std::string working = mine, saved = loaded;
    ScriptedDialogs dialogs{"mealplot", answers};
    const bool ok = menu::saveGridText(path, grid, working, saved, dialogs, lines, lineLength);
    return {ok, grid.text(), dialogs.shown()};
}

// Stands in for the copy window's caption passed to copyRun. It starts as menu::kForm3Caption and
// keeps the last text shown, so text() reads back whatever the run put up.
struct Caption : menu::CopyCaption {
    std::string current = menu::kForm3Caption;
    std::string text() override { return current; }
    void show(const std::string& c) override { current = c; }
};

// The first line (1-based) of mine that is not loaded's, in lines of length.
int firstChangedLine(const std::string& loaded, const std::string& mine, std::size_t length) {
    int n = 1;
    while (std::size_t(n) * length < mine.size() &&
           mine.compare(std::size_t(n - 1) * length, length, loaded, std::size_t(n - 1) * length, length) == 0)
        ++n;
    return n;
}

}  // namespace

// Each line is lineOf(n), padded or cut to s.width and ended by CR LF, so line n starts at byte
// (n-1)*(width+2). withLine and lineOf rely on this offset.
std::string fileOf(const Saver& s, const std::function<std::string(int)>& lineOf) {
    std::string out;
    for (int n = 1; n <= s.lines; ++n) out += padCut(lineOf(n), std::size_t(s.width)) + "\r\n";
    return out;
}
std::string original(const Saver& s) {
    // Every line reads "line <n>", so the tests can check that untouched lines, such as 1, 2 and
    // the last, survive a save.
    return fileOf(s, [](int n) { return "line " + std::to_string(n); });
}
std::string withLine(const Saver& s, std::string text, int line1, const std::string& content) {
    text.replace(std::size_t(line1 - 1) * std::size_t(s.width + 2), std::size_t(s.width),
                 padCut(content, std::size_t(s.width)));
    return text;
}
std::string lineOf(const Saver& s, const std::string& text, int line1) {
    // Returns line line1 without its CR LF, using the same width+2 stride as withLine.
    return text.substr(std::size_t(line1 - 1) * std::size_t(s.width + 2), std::size_t(s.width));
}

std::vector<Saver> savers() {
    std::vector<Saver> out;
    out.push_back({"the menu day", "c:\\qmt\\menu\\smenu4\\M1T1.4", 224, 130,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       // For the menu day, MenuState gets loaded as both SavedText and MenuText
                       // with Dirty set, while mine goes only into the grid. The row counts as
                       // saved only on SaveStatus::Saved, and shown is the grid's text afterwards.
                       menu::MenuState st;
                       st.DayFile = "c:\\qmt\\menu\\smenu4\\M1T1.4";
                       st.SavedText = st.MenuText = loaded;
                       FixedEditModel grid;
                       grid.setText(mine);
                       st.Dirty = 1;
                       ScriptedDialogs dialogs{"mealplot", answers};
                       const bool ok = menu::savecpl(st, dialogs, grid) == menu::SaveStatus::Saved;
                       return SaveResult{ok, grid.text(), dialogs.shown()};
                   }});
    out.push_back({"the special message", "c:\\qmt\\menu\\smenu4\\MSG1.4", 130, 10,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       // For the special message, mine's records become Text5 through
                       // specialMessageText, and MsgEnd is the record length times the record
                       // count. shown turns Text5 back into records, so it compares line for line
                       // with the file.
                       menu::MenuState st;
                       st.MsgPath = "c:\\qmt\\menu\\smenu4\\MSG1.4";
                       st.MsgEnd = std::uint64_t(menu::kMsgRecordLength) * menu::kMsgRecordCount;
                       st.SavedMsg = loaded;
                       st.Boxes.Form1.Text5 = menu::specialMessageText(mine);
                       FixedEditModel grid;
                       ScriptedDialogs dialogs{"mealplot", answers};
                       const bool ok = menu::savecpl(st, dialogs, grid) == menu::SaveStatus::Saved;
                       return SaveResult{ok, menu::specialMessageRecords(st.Boxes.Form1.Text5), dialogs.shown()};
                   }});
    out.push_back({"an item list", "c:\\qmt\\menu\\mlist4\\ENTREE.ML", 200, 40,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       // The item list, the menu index and the smart file all go through gridSave,
                       // each with its own tool's line-count and line-length constants.
                       return gridSave("c:\\qmt\\menu\\mlist4\\ENTREE.ML", menu::kListSearchLast, menu::kListLine,
                                       loaded, mine, answers);
                   }});
    out.push_back({"the menu index", "c:\\qmt\\menu\\MIndex.4", 80, 30,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       return gridSave("c:\\qmt\\menu\\MIndex.4", menu::kIndexLines, menu::kIndexLine, loaded, mine,
                                       answers);
                   }});
    out.push_back({"a smart file", "c:\\qmt\\menu\\Smart1.4", 46, 30,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       return gridSave("c:\\qmt\\menu\\Smart1.4", menu::kSmartTemplateLine, menu::kSmartLine, loaded,
                                       mine, answers);
                   }});
    // A day file of a re-spread or a blank-out, saved by the run.
    out.push_back({"a day of a re-spread", "c:\\qmt\\menu\\smenu4\\M2T1.4", 224, 130,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       // saves.finish() is the left operand of &&, so it runs even when add
                       // failed; the row counts as saved only if both succeed.
                       ScriptedDialogs dialogs{"mealplot", answers};
                       menu::SpreadSaves saves(dialogs);
                       const std::string path = "c:\\qmt\\menu\\smenu4\\M2T1.4";
                       const bool added = saves.add(path, loaded, mine, "");
                       const bool ok = saves.finish() && added;
                       // What the run holds: the day as saved, or its own text.
                       return SaveResult{ok, ok ? loadFile(path, 1u << 20).value_or("") : mine, dialogs.shown()};
                   }});
    out.push_back({"the worksheet", "c:\\qmt\\fluid\\mis4\\10236F.4", 80, 77,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       // For the worksheet, loaded and mine go in as HydSaved and HydText, and
                       // HydText after saveHYD is what the station shows.
                       fluid::FluidState s;
                       s.HydFile = "c:\\qmt\\fluid\\mis4\\10236F.4";
                       s.HydSaved = loaded;
                       s.HydText = mine;
                       ScriptedDialogs dialogs{"sipcalc", answers};
                       const SharedSaveOutcome out = fluid::saveHYD(s, dialogs);
                       // A write that fails is told as Esc and the prints tell it.
                       if (out.status == SharedSaveOutcome::Status::Failed)
                           dialogs.ok(fluid::cannotWriteMessage(s.HydFile, out.failure));
                       return SaveResult{bool(out), s.HydText, dialogs.shown()};
                   }});
    out.push_back({"the record without a lock", "c:\\qmt\\resdata\\data4\\10234.~4", 80, 831,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       // For the record, KnownPath is set to RecPath and KnownBytes to loaded. The
                       // answers are handed to the host's boxes in order, and only
                       // WriteOutcome::Written counts as saved.
                       record::RecordState s;
                       s.RecPath = "c:\\qmt\\resdata\\data4\\10234.~4";
                       s.KnownPath = s.RecPath;
                       s.KnownBytes = loaded;
                       record::test::ScriptedRecordHost host;
                       host.model.setText(mine);
                       for (const auto& a : answers) host.boxes.addAnswer(a);
                       const bool ok = record::writeRecord(s, host, mine) == record::WriteOutcome::Written;
                       return SaveResult{ok, host.model.text(), host.boxes.shown()};
                   }});
    return out;
}

std::vector<Saver> saversAndWriters() {
    // Starts from every whole-file saver and then appends the writers, so the first
    // savers().size() indexes are the same rows as savers().
    std::vector<Saver> out = savers();
    // The copy window's copy of a whole day over the day: mine stands as the
    // FROM day (a day of its own for the line it brings, so two stations
    // copy from two days) and is copied over day 1, set 1, which the copy
    // read as loaded.
    out.push_back({"the copy window's whole day", "c:\\qmt\\menu\\smenu4\\M1T1.4", 224, 130,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       const std::string from = std::to_string(500 + firstChangedLine(loaded, mine, 226));
                       // The FROM day's file is written first; if that write fails, the row
                       // reports an unsaved result with no boxes.
                       if (!saveFileAtomic("c:\\qmt\\menu\\smenu4\\M" + from + "T1.4", mine)) return SaveResult{};
                       menu::MenuState st;
                       // copyRun is given only these setup fields: 44 empty folder entries with
                       // entry 6 set to the menu folder, and MenuFac set to "4".
                       st.Setup.FolderTab.assign(44, "");
                       st.Setup.FolderTab[6] = "c:\\qmt\\menu";
                       st.MenuFac = "4";
                       menu::test::ScriptedMenuHost host("mealplot", answers);
                       Caption caption;
                       const menu::CopyRunOutcome run = menu::copyRun(
                           st, host,
                           {.Text1 = from, .Text3 = "1", .Text4 = "129", .Text5 = "1", .Text11 = "1", .Text12 = "1"},
                           caption);
                       // Counts as saved only if the run finished and wrote exactly one file.
                       // shown is day 1's file read back, not mine.
                       const bool ok = run.ending == menu::CopyRunOutcome::Ending::Finished && run.filesWritten == 1;
                       const std::string now = loadFile("c:\\qmt\\menu\\smenu4\\M1T1.4", 1u << 20).value_or("");
                       return SaveResult{ok, now, host.dlg.shown()};
                   },
                   true});
    // The record writers: each writes the one line its station changed, the
    // alert through the record's own one-line save, any other through the
    // file layer's record writes. They read the file as they begin, and a
    // line both stations changed is the last writer's, unasked.
    out.push_back({"the record's line written alone", "c:\\qmt\\resdata\\data4\\10235.~4", 80, 831,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       // 82 is an 80-character record line plus CR LF. writeRecordField gets only
                       // line n's 80 characters, without CR LF, and RecordState carries only the
                       // path: loaded serves only to find n.
                       const int n = firstChangedLine(loaded, mine, 82);
                       record::RecordState s;
                       s.RecPath = "c:\\qmt\\resdata\\data4\\10235.~4";
                       ScriptedDialogs dialogs{"carebook", answers};
                       const SharedSaveOutcome out =
                           record::writeRecordField(s, dialogs, n, 1, 80, mine.substr(std::size_t(n - 1) * 82, 80));
                       const std::string now = loadFile(s.RecPath, 1u << 20).value_or("");
                       return SaveResult{bool(out), now, dialogs.shown(), out.failure};
                   }});
    out.push_back({"a record written through the file layer", "c:\\qmt\\prog\\setup\\Records.4", 80, 30,
                   [](const std::string& loaded, const std::string& mine, const Answers& answers) {
                       const std::string path = "c:\\qmt\\prog\\setup\\Records.4";
                       // Opens the file as 82-byte records and replaces record n with mine's 82
                       // bytes for that line, CR LF included. An open that fails gives an unsaved
                       // result with no boxes.
                       const int n = firstChangedLine(loaded, mine, 82);
                       ScriptedDialogs dialogs{"mealplot", answers};
                       auto file = RecordWrites::open(path, RecordShape{82, 0, false});
                       if (!file) return SaveResult{};
                       file->write(n, mine.substr(std::size_t(n - 1) * 82, 82));
                       const SharedSaveOutcome out = file->save(dialogs);
                       const std::string now = loadFile(path, 1u << 20).value_or("");
                       return SaveResult{bool(out), now, dialogs.shown(), out.failure};
                   }});
    return out;
}

// Each station root gets a c link to the share's c folder, so a path like c:\qmt\menu\... names
// one host file from either station, and STATION_ROOT picks the station.
TwoStations::TwoStations() {
    a = share.root() / "stationA";
    b = share.root() / "stationB";
    for (const auto& r : {a, b}) {
        std::filesystem::create_directories(r);
        std::filesystem::create_directory_symlink(share.root() / "c", r / "c");
    }
}

}  // namespace ltc::saving
