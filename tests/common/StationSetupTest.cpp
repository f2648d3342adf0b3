/*
 * Tests setfac, which finds the station's setup file on fixture drives and reads it in one of two
 * flavours (Menu and Record), together with writeResidentHandover, which writes the roster record
 * and resident id back into record 1. SetupText builds the setup file's 30-column records with the
 * layout moving with its unit and slot counts, and FixtureStation maps drive paths onto host
 * folders. The tables cover the search order, the cut rules of each flavour, the station strings,
 * the screen mode and broken files, and each test reads the file afresh in a new station.
 */
#include "common/StationSetup.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FixtureStation.h"
#include "platform/core/Fields.h"

namespace ltc {
namespace {

using test::FixtureStation;
using test::ScopedEnv;

const char* const kStandard = "c:\\qmt\\setup\\F.VKT";

// A setup file as the installation writes it: records of 30 characters and CR LF.
struct SetupText {
    // The unit count and slot count; they fix where the slot records and station-string records
    // fall.
    int n1, n2;
    // Holds count + 1 blank 30-column records, so rec[r] is record r.
    std::vector<std::string> rec;  // [1..count]; [0] unused

    // The defaults give the standard layout: 3 units, 43 slots, 200 records. Record 1 takes the
    // code at column 1, the unit count at column 4, the slot count at column 6 and the resident id
    // at column 16. The name goes in record 4 and the unit numbers 11, 12 and 13 in records 5 to
    // 7. Column 9 of record 200, which every test expects to read as screen mode 2, is written
    // only when the file reaches record 200.
    explicit SetupText(int units = 3, int slots = 43, int count = 200)
        : n1(units), n2(slots), rec(static_cast<std::size_t>(count) + 1, std::string(30, ' ')) {
        put(1, 1, "4");
        put(1, 4, numberText(static_cast<long>(units)));
        put(1, 6, numberText(static_cast<long>(slots)));
        put(1, 16, "10234");
        put(4, 1, "Maple Grove Care Center");
        for (int u = 1; u <= units; ++u) put(4 + u, 1, numberText(static_cast<long>(10 + u)));
        for (int i = 1; i <= slots; ++i) put(slotRecord(i), 1, "c:\\qmt\\slot" + numberText(static_cast<long>(i)));
        if (count >= 200) put(200, 9, "2");
    }
    // Slot i follows the unit records: with 3 units, slot 1 is record 8 and slot 43 is record 50.
    int slotRecord(int i) const { return 4 + n1 + i; }
    // Thirty reserved records lie between the last slot and the strings: with 3 units and 43
    // slots, the strings are records 81 to 83. With 99 units and 63 slots, string record 3 is 199,
    // the last that fits below record 200.
    int stringRecord(int k) const { return 34 + n1 + n2 + k; }  // k = 1, 2, 3
    // A file cut short holds no such record.
    void put(int r, int col1, std::string_view text) {
        // Records below 1 are dropped as well.
        if (r < 1 || r >= static_cast<int>(rec.size())) return;
        // Overwrites exactly as many columns as the text is long, starting at col1, so a shorter
        // text leaves the columns after it unchanged.
        setField(rec[static_cast<std::size_t>(r)], col1, static_cast<int>(text.size()), text);
    }
    std::string bytes() const {
        std::string out;
        // Each record is written as its first 30 columns plus CR LF, 32 bytes each, so 200 records
        // make 6400 bytes.
        for (std::size_t r = 1; r < rec.size(); ++r) out += rec[r].substr(0, 30) + "\r\n";
        return out;
    }
};

// Tests read status and problem from the returned StationSetup rather than from setfac's return
// value.
StationSetup readAs(SetupFlavour flavour, int needed) {
    StationSetup s;
    setfac(s, flavour, needed);
    return s;
}
StationSetup readMenu() { return readAs(SetupFlavour::Menu, kMealplotSlots); }
StationSetup readRecord() { return readAs(SetupFlavour::Record, kCarebookSlots); }

// ---------------------------------------------------------------- the search

struct SearchCase {
    const char* name;
    // Drives that exist but hold nothing, so the search has to pass over them.
    std::vector<char> emptyDrives;                                // ready, holding nothing
    std::vector<std::pair<std::string, std::string>> pointers;    // path, contents
    std::vector<std::string> setupFiles;                          // station paths as stored on disk
    std::vector<std::string> emptyFolders;
    std::string path, folder;                                     // expected; empty: not found
    // carebook's search where it differs: a pointer whose folder holds no
    // f.vkt is the setup file, and slot 1 is the folder named, whole.
    const char* recordPath = nullptr;
    const char* recordFolder = nullptr;
};

// Taken together, the rows fix the search order: \qmt\setup\F.VKT on c:, then d: to z: in turn,
// then the pointer a:\find.vkt (or b:\find.vkt when a: has none), then the standard path on a: and
// b:. Names match in any case, and a folder with the setup file's name does not count. The
// pointer's folder is cut before its first blank or line end and taken from its first 40
// characters; a pointer starting with a blank names nothing.
const SearchCase kSearch[] = {
    {"standard path on c:", {}, {}, {"c:\\qmt\\setup\\F.VKT"}, {}, kStandard, "c:\\qmt\\setup"},
    {"c: before every other drive", {}, {},
     {"e:\\qmt\\setup\\F.VKT", "c:\\qmt\\setup\\F.VKT", "d:\\qmt\\setup\\F.VKT"}, {},
     kStandard, "c:\\qmt\\setup"},
    {"only on e:, after c: and d: were tried", {'d'}, {}, {"e:\\qmt\\setup\\F.VKT"}, {},
     "e:\\qmt\\setup\\F.VKT", "e:\\qmt\\setup"},
    {"drives d: to z: in order", {}, {}, {"z:\\qmt\\setup\\F.VKT", "f:\\qmt\\setup\\F.VKT"}, {},
     "f:\\qmt\\setup\\F.VKT", "f:\\qmt\\setup"},
    {"names matched without regard to case", {}, {}, {"c:\\QMT\\Setup\\f.vkt"}, {}, kStandard, "c:\\qmt\\setup"},
    {"a folder named F.VKT is no setup file", {}, {}, {"e:\\qmt\\setup\\F.VKT"}, {"c:\\qmt\\setup\\F.VKT"},
     "e:\\qmt\\setup\\F.VKT", "e:\\qmt\\setup"},
    {"every drive before the pointer", {}, {{"a:\\find.vkt", "g:\\sites\\maple"}},
     {"g:\\sites\\maple\\f.vkt", "y:\\qmt\\setup\\F.VKT"}, {}, "y:\\qmt\\setup\\F.VKT", "y:\\qmt\\setup"},
    {"pointer on a:, folder cut before its blank", {}, {{"a:\\find.vkt", "g:\\sites\\maple other text"}},
     {"g:\\sites\\maple\\f.vkt"}, {}, "g:\\sites\\maple\\f.vkt", "g:\\sites\\maple"},
    {"pointer before the standard path on a:", {}, {{"a:\\find.vkt", "g:\\sites\\maple  "}},
     {"g:\\sites\\maple\\f.vkt", "a:\\qmt\\setup\\F.VKT"}, {}, "g:\\sites\\maple\\f.vkt", "g:\\sites\\maple"},
    {"pointer written as a text line", {}, {{"a:\\find.vkt", "g:\\sites\\maple\r\n"}},
     {"g:\\sites\\maple\\F.VKT"}, {}, "g:\\sites\\maple\\f.vkt", "g:\\sites\\maple"},
    {"pointer folder typed with a closing backslash", {}, {{"a:\\find.vkt", "g:\\sites\\maple\\ "}},
     {"g:\\sites\\maple\\f.vkt"}, {}, "g:\\sites\\maple\\f.vkt", "g:\\sites\\maple",
     "g:\\sites\\maple\\f.vkt", "g:\\sites\\maple\\"},
    {"pointer naming the standard folder of a floppy", {}, {{"a:\\find.vkt", "a:\\qmt\\setup"}},
     {"a:\\qmt\\setup\\F.VKT"}, {}, "a:\\qmt\\setup\\f.vkt", "a:\\qmt\\setup"},
    {"pointer only in the first 40 characters",
     {}, {{"a:\\find.vkt", "g:\\sites\\maple\\abcdefghijklmnopqrstuvwxyz\\more"}},
     {"g:\\sites\\maple\\abcdefghijklmnopqrstuvwxy\\f.vkt", "b:\\qmt\\setup\\F.VKT"}, {},
     "g:\\sites\\maple\\abcdefghijklmnopqrstuvwxy\\f.vkt", "g:\\sites\\maple\\abcdefghijklmnopqrstuvwxy"},
    {"b: pointer when a: has none", {'a'}, {{"b:\\find.vkt", "g:\\sites\\maple"}},
     {"g:\\sites\\maple\\f.vkt"}, {}, "g:\\sites\\maple\\f.vkt", "g:\\sites\\maple"},
    {"a: pointer hides b: pointer even when its folder is empty", {},
     {{"a:\\find.vkt", "g:\\empty"}, {"b:\\find.vkt", "g:\\sites\\maple"}},
     {"g:\\sites\\maple\\f.vkt", "b:\\qmt\\setup\\F.VKT"}, {"g:\\empty"}, "b:\\qmt\\setup\\F.VKT", "b:\\qmt\\setup",
     "a:\\find.vkt", "g:\\empty"},
    {"dead pointer: a: then b: are searched", {}, {{"a:\\find.vkt", "g:\\nowhere"}},
     {"b:\\qmt\\setup\\F.VKT", "a:\\qmt\\setup\\F.VKT"}, {}, "a:\\qmt\\setup\\F.VKT", "a:\\qmt\\setup",
     "a:\\find.vkt", "g:\\nowhere"},
    {"dead pointer with only b:", {}, {{"a:\\find.vkt", "g:\\nowhere"}}, {"b:\\qmt\\setup\\F.VKT"}, {},
     "b:\\qmt\\setup\\F.VKT", "b:\\qmt\\setup", "a:\\find.vkt", "g:\\nowhere"},
    {"pointer leading with a blank names nothing", {}, {{"a:\\find.vkt", " g:\\sites\\maple"}},
     {"g:\\sites\\maple\\f.vkt"}, {}, "", "", "a:\\find.vkt",
     // a leading blank cuts nothing: the whole 40 characters
     " g:\\sites\\maple                         "},
    {"dead pointer and nothing else", {}, {{"a:\\find.vkt", "g:\\nowhere"}}, {}, {}, "", "", "a:\\find.vkt",
     "g:\\nowhere"},
    {"setup file outside the setup folder", {'d', 'e'}, {}, {"c:\\qmt\\F.VKT", "d:\\setup\\F.VKT"}, {}, "", ""},
    {"empty station", {}, {}, {}, {}, "", ""},
};

TEST(SetfacSearch, FindsTheSetupFileInSearchOrder) {
    const std::string setup = SetupText().bytes();
    for (const auto& c : kSearch) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        for (char d : c.emptyDrives) st.addDrive(d);
        for (const auto& [path, text] : c.pointers) st.write(path, text);
        for (const auto& path : c.setupFiles) st.write(path, setup);
        for (const auto& folder : c.emptyFolders) std::filesystem::create_directories(st.hostPath(folder));

        // Called without arguments, findSetupFile gives the search result both flavours share.
        EXPECT_EQ(findSetupFile(), c.path);
        for (auto flavour : {SetupFlavour::Menu, SetupFlavour::Record}) {
            SCOPED_TRACE(flavour == SetupFlavour::Menu ? "menu" : "record");
            StationSetup s;
            // The same needed slot count is given to both flavours, so only the flavour changes
            // between the two readings.
            SetupStatus status = setfac(s, flavour, kCarebookSlots);
            // A row with a recordPath is one where Record flavour differs: the pointer file itself
            // serves as the setup file, and the folder text is kept whole, with a closing
            // backslash or the whole 40 columns.
            if (flavour == SetupFlavour::Record && c.recordPath) {
                // The pointer file itself holds no setup records: found, but incomplete.
                std::string folder;
                EXPECT_EQ(findSetupFile(flavour, &folder), c.recordPath);
                EXPECT_EQ(folder, c.recordFolder);
                EXPECT_EQ(s.setupPath, c.recordPath);
                // When the pointer file served, it holds only a folder name and no setup records,
                // so setfac reports Incomplete. Otherwise slot 1 takes the folder exactly as the
                // pointer wrote it.
                if (std::string(c.recordPath) == "a:\\find.vkt") { EXPECT_EQ(status, SetupStatus::Incomplete); }
                else EXPECT_EQ(s.slot(1), c.recordFolder);
                // Skips the checks shared with Menu flavour, which do not hold for these rows.
                continue;
            }
            EXPECT_EQ(s.setupPath, c.path);
            EXPECT_EQ(s.setupFolder, c.folder);
            if (c.path.empty()) {
                EXPECT_EQ(status, SetupStatus::NotFound);
                EXPECT_EQ(s.FacName, "Cannot Find Setup File");
            } else {
                EXPECT_EQ(status, SetupStatus::Ok);
                // Slot 1 is always the folder the setup file was found in, whatever its own record
                // holds.
                EXPECT_EQ(s.slot(1), c.folder);
            }
        }
    }
}

TEST(SetfacSearch, MissingDriveCHoldsNothing) {
    FixtureStation st;
    // With drive c:'s host folder removed, c: is absent rather than empty; the search goes on to
    // e:, and once e: is gone as well nothing is found.
    std::filesystem::remove_all(st.root() / "c");
    st.write("e:\\qmt\\setup\\F.VKT", SetupText().bytes());
    EXPECT_EQ(findSetupFile(), "e:\\qmt\\setup\\F.VKT");
    std::filesystem::remove_all(st.root() / "e");
    EXPECT_EQ(readMenu().status, SetupStatus::NotFound);
}

// Reading again into the same StationSetup after the file has gone resets every field, so nothing
// from the first read is left: the screen mode goes back to 1 and RosRec to 0.
TEST(SetfacSearch, NotFoundLeavesNothingOfAnEarlierRead) {
    FixtureStation st;
    st.write(kStandard, SetupText().bytes());
    StationSetup s;
    ASSERT_EQ(setfac(s, SetupFlavour::Record, kCarebookSlots), SetupStatus::Ok);
    std::filesystem::remove(st.hostPath(kStandard));

    EXPECT_EQ(setfac(s, SetupFlavour::Record, kCarebookSlots), SetupStatus::NotFound);
    EXPECT_EQ(s.FacName, "Cannot Find Setup File");
    EXPECT_EQ(s.FacCode, "");
    EXPECT_EQ(s.ResId, "");
    EXPECT_TRUE(s.FolderTab.empty());
    EXPECT_EQ(s.slot(2), "");
    for (const auto& str : s.StationStr) EXPECT_EQ(str, "");
    EXPECT_EQ(s.ScrMode, 1);
    EXPECT_EQ(s.RosRec, 0);
    EXPECT_TRUE(s.UnitLast.empty());
}

// ------------------------------------------------------------ fields and cuts

struct CutCase {
    const char* name;
    int record, col1;
    std::string text;
    std::function<std::string(const StationSetup&)> value;
    // The value each flavour keeps. Menu flavour cuts names and slots at a double blank, reads the
    // name from columns 1 to 29, and keeps a slot's single blanks. Record flavour keeps all 30
    // columns of the name and cuts a slot at its first blank. In both, a blank in a field's first
    // column cuts nothing.
    std::string menu, carebook;  // the value each flavour keeps
};

std::string facCode(const StationSetup& s) { return s.FacCode; }
std::string facName(const StationSetup& s) { return s.FacName; }
std::string resId(const StationSetup& s) { return s.ResId; }
std::function<std::string(const StationSetup&)> slotValue(int i) {
    return [i](const StationSetup& s) { return s.slot(i); };
}
// Pads or cuts the text to the given width, giving the field's full-width form as a flavour keeps
// it.
std::string cols(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Records and columns of the standard layout (3 units, 43 slots).
const CutCase kCuts[] = {
    {"code of one character", 1, 1, "4  ", facCode, "4", "4"},
    {"code cut before a blank in column 3", 1, 1, "AB ", facCode, "AB", "AB"},
    {"code of three characters taken whole", 1, 1, "ABC", facCode, "ABC", "ABC"},
    {"code cut before a blank in column 2", 1, 1, "A B", facCode, "A", "A"},
    {"code with a leading blank stands", 1, 1, " AB", facCode, " AB", " AB"},
    {"resident id cut before its blank", 1, 16, "1234   ", resId, "1234", "1234"},
    {"resident id of seven characters", 1, 16, "1234567", resId, "1234567", "1234567"},
    {"resident id cut in column 18", 1, 16, "12 34  ", resId, "12", "12"},
    {"resident id with a leading blank stands", 1, 16, " 1234  ", resId, " 1234  ", " 1234  "},
    {"name with a double blank", 4, 1, "Maple Grove  Care Center", facName, "Maple Grove",
     cols("Maple Grove  Care Center", 30)},
    {"name with single blanks", 4, 1, "Maple Grove Care Center", facName, "Maple Grove Care Center",
     cols("Maple Grove Care Center", 30)},
    {"name filling 30 columns", 4, 1, "Maple Grove Care Center Annex2", facName, "Maple Grove Care Center Annex",
     "Maple Grove Care Center Annex2"},
    {"name with leading blanks stands", 4, 1, "  Maple Grove", facName, cols("  Maple Grove", 29),
     cols("  Maple Grove", 30)},
    {"name read from columns 1-29 only", 4, 1, "Maple Grove Care Center Anne", facName,
     "Maple Grove Care Center Anne ", "Maple Grove Care Center Anne  "},
    {"slot with a blank inside", 9, 1, "d:\\menu data\\x", slotValue(2), "d:\\menu data\\x", "d:\\menu"},
    {"slot with a double blank", 9, 1, "d:\\menu  old", slotValue(2), "d:\\menu", "d:\\menu"},
    {"slot with a leading blank", 9, 1, " d:\\menu", slotValue(2), " d:\\menu", cols(" d:\\menu", 30)},
    {"slot with a leading double blank stands", 9, 1, "  d:\\menu", slotValue(2), cols("  d:\\menu", 30),
     cols("  d:\\menu", 30)},
    {"slot of 30 columns", 9, 1, "d:\\abcdefghijklmnopqrstuvwxyz1", slotValue(2),
     "d:\\abcdefghijklmnopqrstuvwxyz1", "d:\\abcdefghijklmnopqrstuvwxyz1"},
    {"last slot from record 4+N1+N2", 50, 1, "c:\\qmt\\comments x", slotValue(43), "c:\\qmt\\comments x",
     "c:\\qmt\\comments"},
    {"slot 1 is the setup folder, whatever its record holds", 8, 1, "x:\\elsewhere", slotValue(1),
     "c:\\qmt\\setup", "c:\\qmt\\setup"},
};

TEST(SetfacFields, CutRulesOfEachFlavour) {
    for (const auto& c : kCuts) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        SetupText t;
        // Record 1 holds other fields beside this one; the others hold one field each.
        t.put(c.record, c.col1, std::string(c.record == 1 ? c.text.size() : 30, ' '));
        t.put(c.record, c.col1, c.text);
        st.write(kStandard, t.bytes());
        EXPECT_EQ(c.value(readMenu()), c.menu);
        EXPECT_EQ(c.value(readRecord()), c.carebook);
    }
}

TEST(SetfacFields, CarebookNumbersOfRecordOneAndTheUnits) {
    FixtureStation st;
    SetupText t;
    // Columns: code 1 to 3, units 4, slots 6 and 7, unit number 8, roster record 10 and 11, IBW
    // method 14.
    t.put(1, 1, "12 3 432 7 993 ");
    t.put(5, 1, "18 North Wing");
    t.put(6, 1, " 9South Wing");
    t.put(7, 1, "   Garden Court");
    st.write(kStandard, t.bytes());

    StationSetup s = readRecord();
    EXPECT_EQ(s.FacCode, "12");
    EXPECT_EQ(s.N1, 3);
    EXPECT_EQ(s.N2, 43);
    EXPECT_EQ(s.UnitNo, 2);
    EXPECT_EQ(s.RosRec, 7);
    EXPECT_EQ(s.IbwMethod, 3);  // columns 12-13 are reserved and stay unread
    // Each unit's number is read from the start of its record: "18 North Wing" gives 18, " 9South
    // Wing" gives 9, and a record starting with blanks and no digits gives 0. Index 0 is unused
    // and holds 0.
    EXPECT_EQ(s.UnitLast, (std::vector<int>{0, 18, 9, 0}));

    StationSetup m = readMenu();
    // Menu flavour leaves the Record-only numbers of record 1 at 0 but still reads the resident
    // id.
    EXPECT_EQ(m.UnitNo, 0);
    EXPECT_EQ(m.RosRec, 0);
    EXPECT_EQ(m.IbwMethod, 0);
    EXPECT_EQ(m.ResId, "10234");
}

// The variable parts move with the counts: units, slots, then 30 reserved
// records, then the station strings, all below the screen mode in record 200.
TEST(SetfacFields, LayoutFollowsTheCounts) {
    // Includes no units at all and 99 units with 63 slots, the largest counts whose string records
    // still fit below record 200.
    const std::pair<int, int> kCounts[] = {{0, 43}, {3, 43}, {12, 60}, {99, 63}};
    for (auto [n1, n2] : kCounts) {
        SCOPED_TRACE(testing::Message() << n1 << " units, " << n2 << " slots");
        FixtureStation st;
        SetupText t(n1, n2);
        if (n1 > 0) t.put(4 + n1, 1, "77 Last Unit");
        t.put(t.slotRecord(2), 1, "c:\\qmt\\resdata");
        // Station string 1 comes from columns 7 to 14 of the first string record; the six
        // characters before it are skipped.
        t.put(t.stringRecord(1), 1, "xxxxxx01-02-26");
        st.write(kStandard, t.bytes());

        StationSetup s = readRecord();
        ASSERT_EQ(s.status, SetupStatus::Ok) << s.problem;
        // Both tables keep index 0 unused, so they hold one entry more than the count.
        ASSERT_EQ(s.FolderTab.size(), static_cast<std::size_t>(n2) + 1);
        ASSERT_EQ(s.UnitLast.size(), static_cast<std::size_t>(n1) + 1);
        if (n1 > 0) {
            EXPECT_EQ(s.UnitLast.back(), 77);
        }
        EXPECT_EQ(s.slot(2), "c:\\qmt\\resdata");
        EXPECT_EQ(s.slot(n2), "c:\\qmt\\slot" + numberText(static_cast<long>(n2)));
        // A slot past the count reads as empty rather than failing.
        EXPECT_EQ(s.slot(n2 + 1), "");
        EXPECT_EQ(s.StationStr[1], "01-02-26");
        EXPECT_EQ(s.ScrMode, 2);
    }
}

// ------------------------------------------------------------ station strings

struct DateCase {
    const char* name;
    std::string cols7to14;
    std::string string1;
};

// With the clock set to 7 March 2026, "today" is written month, day and year as 03-07-26. Only
// columns 7 and 8 decide: when both hold a blank or hyphen, today replaces the whole string, and a
// single blank there still counts as an entered date.
const DateCase kWorkingDates[] = {
    {"a date entered", "12-01-26", "12-01-26"},
    {"all blank: today", "        ", "03-07-26"},
    {"blanks and hyphens only: today", "  -  -  ", "03-07-26"},
    {"blank columns 7-8 decide, whatever follows", "  -15-26", "03-07-26"},
    {"one blank in columns 7-8 is a date", " 1-05-26", " 1-05-26"},
};

TEST(SetfacStrings, WorkingDateDefaultsToToday) {
    // Sets the time the code reads as now; even at 23:59, today is still 7 March.
    ScopedEnv now("STATION_NOW", "2026-03-07T23:59:00");
    for (const auto& c : kWorkingDates) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        SetupText t;
        t.put(t.stringRecord(1), 7, c.cols7to14);
        st.write(kStandard, t.bytes());
        EXPECT_EQ(readMenu().StationStr[1], c.string1);
        EXPECT_EQ(readRecord().StationStr[1], c.string1);
    }
}

TEST(SetfacStrings, EachStringFromItsColumns) {
    FixtureStation st;
    SetupText t;
    // Record 1 of the strings: columns 1 to 6 reserved, then strings 1, 2 and 3 in eight columns
    // each. Record 2 holds strings 4 and 5 in eight columns each, then string 9 in columns 17 to
    // 19. Record 3 holds string 7 in its first 14 columns. Indices 0, 6, 8 and 10 are never
    // filled.
    t.put(t.stringRecord(1), 1, "rsrvd!11-01-2622-02-2633-03-26");
    t.put(t.stringRecord(2), 1, "44-04-2655-05-26LPNtail");
    t.put(t.stringRecord(3), 1, "string seven..tail");
    st.write(kStandard, t.bytes());
    for (const StationSetup& s : {readMenu(), readRecord()}) {
        EXPECT_EQ(s.StationStr[1], "11-01-26");
        EXPECT_EQ(s.StationStr[2], "22-02-26");
        EXPECT_EQ(s.StationStr[3], "33-03-26");
        EXPECT_EQ(s.StationStr[4], "44-04-26");
        EXPECT_EQ(s.StationStr[5], "55-05-26");
        EXPECT_EQ(s.StationStr[9], "LPN");
        EXPECT_EQ(s.StationStr[7], "string seven..");
        for (int unused : {0, 6, 8, 10}) EXPECT_EQ(s.StationStr[static_cast<std::size_t>(unused)], "");
    }
}

TEST(SetfacStrings, CredentialInitialsDefaultOnlyInCarebook) {
    FixtureStation st;
    SetupText t;
    t.put(t.stringRecord(2), 17, "   ");
    st.write(kStandard, t.bytes());
    // A blank string 9 becomes "RD " in Record flavour; Menu flavour keeps the blanks.
    EXPECT_EQ(readRecord().StationStr[9], "RD ");
    EXPECT_EQ(readMenu().StationStr[9], "   ");
}

// ---------------------------------------------------------------- screen mode

TEST(SetfacScreenMode, OutsideOneToThreeIsOne) {
    // Only column 9 of record 200 counts. A digit 1 to 3 there is the mode, and anything else,
    // such as 0, 4, a letter or a blank, gives 1; in the last row column 9 holds a blank.
    const std::pair<std::string, int> kModes[] = {
        {"        1", 1}, {"        2", 2}, {"        3", 3}, {"         ", 1}, {"        0", 1},
        {"        4", 1}, {"        x", 1}, {"        -", 1}, {"       3 3", 1},  // column 9 alone counts
    };
    for (const auto& [text, mode] : kModes) {
        SCOPED_TRACE("record 200: \"" + text + "\"");
        FixtureStation st;
        SetupText t;
        // Clears the whole record first, so the default "2" in column 9 does not remain under a
        // shorter text.
        t.put(200, 1, std::string(30, ' '));
        t.put(200, 1, text);
        st.write(kStandard, t.bytes());
        EXPECT_EQ(readMenu().ScrMode, mode);
        EXPECT_EQ(readRecord().ScrMode, mode);
    }
}

// ------------------------------------------------------- broken installations

struct BrokenCase {
    const char* name;
    std::string path;
    int n1, n2, records;
    SetupFlavour flavour;
    int needed;
    std::string problem;  // empty: the file serves
};

// The unit and slot counts are checked before anything else is read. Too few slots for the needed
// count gives "incomplete". So do fewer than 200 records, even an empty file. String record 3
// reaching record 200 gives "damaged": 34 + 99 + 64 + 3 = 200, while 63 slots reach only 199. A
// negative unit count is damaged too.
const BrokenCase kBroken[] = {
    {"mealplot one slot short", kStandard, 3, 38, 200, SetupFlavour::Menu, kMealplotSlots,
     "c:\\qmt\\setup\\F.VKT is incomplete: it names 38 folders, 39 are needed."},
    {"mealplot with exactly its slots", kStandard, 3, 39, 200, SetupFlavour::Menu, kMealplotSlots, ""},
    {"sipcalc one slot short", kStandard, 3, 34, 200, SetupFlavour::Menu, kSipcalcSlots,
     "c:\\qmt\\setup\\F.VKT is incomplete: it names 34 folders, 35 are needed."},
    {"sipcalc serves with 35", kStandard, 3, 35, 200, SetupFlavour::Menu, kSipcalcSlots, ""},
    {"carebook one slot short", kStandard, 3, 42, 200, SetupFlavour::Record, kCarebookSlots,
     "c:\\qmt\\setup\\F.VKT is incomplete: it names 42 folders, 43 are needed."},
    {"no slots at all, on drive e:", "e:\\qmt\\setup\\F.VKT", 3, 0, 200, SetupFlavour::Record, kCarebookSlots,
     "e:\\qmt\\setup\\F.VKT is incomplete: it names 0 folders, 43 are needed."},
    {"station strings would reach record 200", kStandard, 99, 64, 200, SetupFlavour::Menu, kMealplotSlots,
     "c:\\qmt\\setup\\F.VKT is damaged: it names 99 units and 64 folders, more than fit below record 200."},
    {"station strings in record 199", kStandard, 99, 63, 200, SetupFlavour::Menu, kMealplotSlots, ""},
    {"negative unit count", kStandard, -1, 43, 200, SetupFlavour::Record, kCarebookSlots,
     "c:\\qmt\\setup\\F.VKT is damaged: it names -1 units."},
    {"file cut after record 199", kStandard, 3, 43, 199, SetupFlavour::Menu, kMealplotSlots,
     "c:\\qmt\\setup\\F.VKT is incomplete: it holds 199 records, 200 are needed."},
    {"file cut inside its folder table", kStandard, 3, 43, 20, SetupFlavour::Record, kCarebookSlots,
     "c:\\qmt\\setup\\F.VKT is incomplete: it holds 20 records, 200 are needed."},
    {"empty file", kStandard, 3, 43, 0, SetupFlavour::Menu, kMealplotSlots,
     "c:\\qmt\\setup\\F.VKT is incomplete: it holds 0 records, 200 are needed."},
};

TEST(SetfacBroken, ReportsTheFaultAndReadsNoFurther) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        // SetupText cannot lay out a negative count, so it is built with 0 units and the −1 is
        // written into column 4 of record 1 afterwards.
        SetupText t(c.n1 < 0 ? 0 : c.n1, c.n2, c.records);
        if (c.records > 0) t.put(1, 4, numberText(static_cast<long>(c.n1)));
        st.write(c.path, c.records > 0 ? t.bytes() : std::string());

        StationSetup s = readAs(c.flavour, c.needed);
        EXPECT_EQ(s.problem, c.problem);
        EXPECT_EQ(s.setupPath, c.path);
        if (c.problem.empty()) {
            EXPECT_EQ(s.status, SetupStatus::Ok);
            EXPECT_EQ(s.FacName.substr(0, 11), "Maple Grove");
        } else {
            EXPECT_EQ(s.status, SetupStatus::Incomplete);
            EXPECT_EQ(s.FacName, "");
            EXPECT_TRUE(s.FolderTab.empty());
            EXPECT_EQ(s.StationStr[1], "");
        }
    }
}

TEST(SetfacBroken, LastRecordWithoutItsLineEndServes) {
    FixtureStation st;
    std::string bytes = SetupText().bytes();
    // Removes the CR LF and the 21 columns after column 9, so record 200 ends right after its
    // screen-mode digit, and setfac still reads it.
    bytes.resize(bytes.size() - 2 - 21);  // record 200 ends after column 9
    st.write(kStandard, bytes);
    StationSetup s = readMenu();
    EXPECT_EQ(s.status, SetupStatus::Ok) << s.problem;
    EXPECT_EQ(s.ScrMode, 2);
}

// ------------------------------------------------------------------ colour file

TEST(SetfacColour, MenuFlavourReadsTheColourNumber) {
    FixtureStation st;
    st.write(kStandard, SetupText().bytes());
    // The colour file sits in the setup folder under slot 23; only Menu flavour reads it, and
    // Record flavour leaves 0.
    st.write("c:\\qmt\\slot23\\setup\\BKCOLOR.4", "12632256  \r\n");
    EXPECT_EQ(readMenu().BkColor, 12632256.0);
    EXPECT_EQ(readRecord().BkColor, 0.0);
}

// -------------------------------------------------------------- the hand-over

// Record 1 with every column filled, so a column the hand-over must keep shows.
const std::string kRecordOne = "4  3 432 3 RS2 10234  reserved\r\n";

struct HandoverCase {
    const char* name;
    int rosRec;
    std::string resId;
    std::string record1;  // expected bytes
};

// The roster record goes left-aligned into columns 10 and 11 and the id into columns 16 to 22,
// each padded with blanks; trailing blanks of the id count only as padding.
const HandoverCase kHandovers[] = {
    {"one digit and a short id", 7, "1234", "4  3 432 7 RS2 1234   reserved\r\n"},
    {"two digits", 12, "10377", "4  3 432 12RS2 10377  reserved\r\n"},
    {"roster record 0", 0, "9", "4  3 432 0 RS2 9      reserved\r\n"},
    {"the widest values", 99, "1234567", "4  3 432 99RS2 1234567reserved\r\n"},
    {"trailing blanks of the id are padding", 5, "8812   ", "4  3 432 5 RS2 8812   reserved\r\n"},
};

TEST(ResidentHandover, WritesRosterRecordAndIdIntoRecordOne) {
    for (const auto& c : kHandovers) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        std::string before = SetupText().bytes();
        before.replace(0, 32, kRecordOne);
        st.write(kStandard, before);
        StationSetup s = readRecord();
        ASSERT_EQ(s.status, SetupStatus::Ok) << s.problem;

        ScriptedDialogs dialogs;
        const SharedSaveOutcome r = writeResidentHandover(s, c.rosRec, c.resId, dialogs);
        ASSERT_TRUE(r) << r.failure.error;
        std::string after = st.read(kStandard);
        // Only record 1 changes; every byte after its first 32 is unchanged.
        EXPECT_EQ(after.substr(0, 32), c.record1);
        EXPECT_EQ(after.substr(32), before.substr(32));

        StationSetup again = readRecord();
        EXPECT_EQ(again.RosRec, c.rosRec);
        // Reading the file back gives the written values, with the id's padding trimmed.
        EXPECT_EQ(again.ResId, trimRight(c.resId));
    }
}

TEST(ResidentHandover, RefusesWhatTheColumnsCannotHold) {
    // A roster record outside 0 to 99, or an id longer than the 7 columns, is refused and the file
    // is left byte for byte as it was.
    const std::pair<int, std::string> kRefused[] = {{100, "1234"}, {-1, "1234"}, {7, "12345678"}};
    for (const auto& [rosRec, id] : kRefused) {
        SCOPED_TRACE(testing::Message() << rosRec << " " << id);
        FixtureStation st;
        st.write(kStandard, SetupText().bytes());
        StationSetup s = readRecord();
        ScriptedDialogs dialogs;
        EXPECT_EQ(writeResidentHandover(s, rosRec, id, dialogs).status, SharedSaveOutcome::Status::Failed);
        EXPECT_EQ(st.read(kStandard), SetupText().bytes());
    }
}

TEST(ResidentHandover, WritesTheFileThePointerLedTo) {
    FixtureStation st;
    st.write("a:\\find.vkt", "g:\\sites\\maple");
    st.write("g:\\sites\\maple\\F.vkt", SetupText().bytes());
    StationSetup s = readRecord();
    ASSERT_EQ(s.status, SetupStatus::Ok);
    ScriptedDialogs dialogs;
    ASSERT_TRUE(writeResidentHandover(s, 4, "555", dialogs));
    // Columns 10 to 22 of record 1: "4" padded to two columns, the four blank columns 12 to 15 of
    // SetupText's record 1, then "555" padded to seven.
    EXPECT_EQ(st.read("g:\\sites\\maple\\F.vkt").substr(9, 13), "4     555    ");
    // The file itself, not a second one spelt the other way.
    auto entries = std::distance(std::filesystem::directory_iterator(st.hostPath("g:\\sites\\maple")),
                                 std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}

// A pointer file whose folder holds no setup file serves as the setup file:
// the hand-over goes back into it, and no one-record f.vkt is left anywhere.
TEST(ResidentHandover, WritesThePointerFileThatServedAsTheSetupFile) {
    FixtureStation st;
    // The pointer file holds a whole setup file, so the folder it names, "4" cut before the blank,
    // does not exist and the pointer file itself serves in Record flavour.
    st.addDrive('a');
    std::string before = SetupText().bytes();
    before.replace(0, 32, kRecordOne);
    st.write("a:\\find.vkt", before);
    StationSetup s = readRecord();
    ASSERT_EQ(s.status, SetupStatus::Ok) << s.problem;
    ASSERT_EQ(s.setupPath, "a:\\find.vkt");
    ScriptedDialogs dialogs;
    ASSERT_TRUE(writeResidentHandover(s, 7, "1234", dialogs));
    const std::string after = st.read("a:\\find.vkt");
    EXPECT_EQ(after.substr(0, 32), "4  3 432 7 RS2 1234   reserved\r\n");
    EXPECT_EQ(after.substr(32), before.substr(32));
    // Every file left on a: and c: is find.vkt, so the hand-over created no f.vkt anywhere.
    for (char d : {'a', 'c'})
        for (const auto& e : std::filesystem::recursive_directory_iterator(st.root() / std::string(1, d)))
            EXPECT_TRUE(e.is_directory() || e.path().filename() == "find.vkt") << e.path();
}

TEST(ResidentHandover, NothingReadNothingWritten) {
    FixtureStation st;
    StationSetup s = readRecord();
    ASSERT_EQ(s.status, SetupStatus::NotFound);
    ScriptedDialogs dialogs;
    // Without a setup file found, the hand-over fails and no file is created.
    EXPECT_EQ(writeResidentHandover(s, 3, "10234", dialogs).status, SharedSaveOutcome::Status::Failed);
    EXPECT_FALSE(st.exists("c:\\f.vkt"));
}

// ------------------------------------------------------------ the demo station

std::string demoSetupBytes() {
    // Read in binary mode so the CR LF of each record arrives as written.
    std::ifstream in(std::string(LTC_SOURCE_DIR) + "/demo/station/c/qmt/setup/F.VKT", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DemoStation, SetupServesAllThreePrograms) {
    ScopedEnv now("STATION_NOW", "2026-12-15T08:30:00");
    FixtureStation st;
    const std::string bytes = demoSetupBytes();
    // The demo file must be exactly 200 records of 32 bytes.
    ASSERT_EQ(bytes.size(), 200u * 32u);
    st.write(kStandard, bytes);

    // The same bytes read for all three programs, each with its own needed slot count.
    const std::pair<std::string, StationSetup> kPrograms[] = {
        {"mealplot", readAs(SetupFlavour::Menu, kMealplotSlots)},
        {"sipcalc", readAs(SetupFlavour::Menu, kSipcalcSlots)},
        {"carebook", readAs(SetupFlavour::Record, kCarebookSlots)},
    };
    for (const auto& [program, s] : kPrograms) {
        SCOPED_TRACE(program);
        ASSERT_EQ(s.status, SetupStatus::Ok) << s.problem;
        EXPECT_EQ(s.FacCode, "4");
        EXPECT_EQ(trimRight(s.FacName), "Maple Grove Care Center");
        EXPECT_EQ(s.N1, 3);
        EXPECT_EQ(s.N2, 43);
        EXPECT_EQ(s.ResId, "10234");
        EXPECT_EQ(s.StationStr[1], "12-15-26");
        EXPECT_EQ(s.ScrMode, 2);
        const std::pair<int, const char*> kSlots[] = {
            {1, "c:\\qmt\\setup"}, {2, "c:\\qmt\\resdata"}, {3, "c:\\qmt\\mds"}, {4, "c:\\qmt\\slot4"},
            {6, "c:\\qmt\\menu"}, {12, "c:\\qmt\\pics"}, {15, "c:\\qmt\\labs2"}, {23, "c:\\qmt\\prog"},
            {30, "c:\\qmt\\fluid"}, {35, "c:\\qmt\\fluidtpl"}, {37, "c:\\qmt\\email"}, {39, "c:\\qmt\\ref"},
            {40, "c:\\qmt\\roster"}, {41, "c:\\qmt\\slot41"}, {42, "c:\\qmt\\respics"}, {43, "c:\\qmt\\comments"},
        };
        for (auto [i, path] : kSlots) EXPECT_EQ(s.slot(i), path) << "slot " << i;
    }
    const StationSetup& carebook = kPrograms[2].second;
    // These values are read only by the Record flavour, which carebook uses.
    EXPECT_EQ(carebook.UnitNo, 1);
    EXPECT_EQ(carebook.RosRec, 3);
    EXPECT_EQ(carebook.IbwMethod, 2);
    EXPECT_EQ(carebook.UnitLast, (std::vector<int>{0, 12, 8, 6}));
    EXPECT_EQ(carebook.StationStr[9], "RD ");
}

}  // namespace
}  // namespace ltc
