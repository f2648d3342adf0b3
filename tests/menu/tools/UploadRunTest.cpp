// The upload run on a small station, judged by the day files it leaves: the
// text run (next day, the waiting line and its decisions, the end of the
// file, the close), the checks of the TO days, the copy mode, and the faults
// mended here (a placement saved like any edit, the grid saved and reloaded
// around a copy, the smart file's edits kept).
#include <gtest/gtest.h>

#include <cstdint>

#include "UploadFixtures.h"
#include "platform/core/Fields.h"

namespace ltc::menu {
namespace {

using namespace test;

// The upload file as the From File box names it, in the menu data folder.
const std::string kUpload = kMenuSlot + "\\VENDOR.TXT";
// The other installation's folder, the FROM side of the copy mode.
const std::string kRevazer = "c:\\qmt\\revazer";

std::string runSmart() {
    return smartText({
        smartEntry("VENDOR", "SKIP"),
        smartEntry("DAY", "NEXT"),
        smartEntry("JUICE", "JUICE", "", "4", "9"),
        smartEntry("EGGS", "EGGS", "B", "11", "15"),
        smartEntry("CHICKEN", "ENTREE", "", "48", "50"),
    });
}

// The lines, with "VENDOR note" lines after them up to record 20, so the
// lines of `after` start at record 21.
std::vector<std::string> upTo20(std::vector<std::string> lines, const std::vector<std::string>& after = {}) {
    while (lines.size() < 20) lines.push_back("VENDOR note");
    lines.insert(lines.end(), after.begin(), after.end());
    return lines;
}

// The 25 item columns as RunRig::item reads them, for comparing.
std::string item(const std::string& text) { return padCut(text, 25); }

struct RunRig : UploadRig {
    // Writes smart file 1 and the lines as upload records, then fills the boxes: file VENDOR.TXT,
    // TO days to1 to to2 (5 to 5 unless given) and smart file 1.
    explicit RunRig(const std::vector<std::string>& lines = {}, const std::string& to1 = "5",
                    const std::string& to2 = "5") {
        fs().write(kSmart1, runSmart());
        fs().write(kUpload, uploadText(lines));
        boxes("VENDOR.TXT", to1, to2);
    }
    void run() { upload.Command1_Click(); }
    // Text8 shows the waiting line, and its padding is trimmed here.
    std::string text8() const { return trimRight(st.Boxes.Form5.Text8); }
};

TEST(UploadRun, PlacesIntoTheToDaysAndWaitsForUnknownLines) {
    RunRig r(upTo20({"VENDOR MENUS FALL", "DAY 1", "Orange Juice", "Scrambled Eggs", "Mystery Dish"},
                    {"DAY 2", "Scrambled Eggs"}),
             "5", "6");
    r.run();
    // Record 5 matches no keyword, so the run stops on it with day 5 in the grid; the VENDOR notes
    // after it have not been read yet.
    ASSERT_EQ(r.upload.phase(), TextUpload::Phase::Waiting);
    EXPECT_EQ(r.text8(), "Mystery Dish");
    EXPECT_EQ(r.st.UpRec, 5);
    EXPECT_EQ(r.st.GridDay, "5");

    r.upload.categoryClick(categoryButton("Command7"));  // "&Cer", lines 20-25
    // The button ends the wait and the run reads on. The notes are dropped, and DAY 2 at record 21
    // saves day 5 and opens day 6.
    EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));
    EXPECT_EQ(r.item(5, 11), item("Scrambled Eggs"));
    EXPECT_EQ(r.item(5, 20), item("Mystery Dish"));
    EXPECT_EQ(r.item(5, 5), item(""));
    // "DAY 1" in record 2 was dropped; "DAY 2" in record 21 moved on.
    EXPECT_EQ(r.item(6, 11), item("Scrambled Eggs"));
    EXPECT_EQ(r.st.GridDay, "6");
    EXPECT_EQ(r.fs().read(dayPath(5)).find("VENDOR"), std::string::npos);
    EXPECT_TRUE(r.host.dlg.texts().empty());
}

TEST(UploadRun, NextDayPastTheLastToDayEndsAfterThatLine) {
    // With TO days 5 to 5, DAY 2 at record 21 moves to day 6, past the last TO day. The run ends
    // there and Scrambled Eggs is placed nowhere.
    RunRig r(upTo20({"Orange Juice"}, {"DAY 2", "Scrambled Eggs"}), "5", "5");
    r.run();
    EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(r.st.GridDay, "6");  // made from the template
    ASSERT_TRUE(r.fs().exists(dayPath(6)));
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));
    EXPECT_EQ(r.fs().read(dayPath(5)).find("Scrambled Eggs"), std::string::npos);
    EXPECT_EQ(r.fs().read(dayPath(6)).find("Scrambled Eggs"), std::string::npos);
}

TEST(UploadRun, TheWaitingLineDecided) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::function<void(RunRig&)> decide;
        TextUpload::Phase phase;
        std::string text8;  // when waiting
        std::vector<std::pair<int, std::string>> items;  // of day 5 once closed
    };
    const std::vector<Case> kCases = {
        {"skip drops it and the run goes on", {"Mystery Dish", "Orange Juice"},
         [](RunRig& r) { r.upload.Command4_Click(); }, TextUpload::Phase::Idle, "", {{4, "Orange Juice"}, {5, ""}}},
        {"back on record 1 reads record 1 again", {"Mystery Dish", "Orange Juice"},
         [](RunRig& r) { r.upload.Command42_Click(); }, TextUpload::Phase::Waiting, "Mystery Dish", {{4, ""}}},
        {"back places the line before again", {"Orange Juice", "Mystery Dish"},
         [](RunRig& r) { r.upload.Command42_Click(); }, TextUpload::Phase::Waiting, "Mystery Dish",
         {{4, "Orange Juice"}, {5, "Orange Juice"}}},
        {"put with no range fills the caret line", {"Orange Juice", "Mystery Dish", "Scrambled Eggs"},
         [](RunRig& r) { r.upload.Command3_Click(); }, TextUpload::Phase::Idle, "",
         {{4, "Orange Juice"}, {5, "Mystery Dish"}, {11, "Scrambled Eggs"}}},
        {"a full range keeps it waiting", {"Orange Juice", "Mystery Dish", "Mystery Two"},
         [](RunRig& r) {
             // The first click places Mystery Dish on 44, and Mystery Two then waits; the second
             // click finds 44 full and leaves Mystery Two waiting.
             r.upload.categoryClick(categoryButton("Command41"));  // "Gar", line 44
             r.upload.categoryClick(categoryButton("Command41"));
         },
         TextUpload::Phase::Waiting, "Mystery Two", {{4, "Orange Juice"}, {44, "Mystery Dish"}}},
        {"bytes outside 32-126 show as blanks", {"Mystery\tDish\x01", "Orange Juice"}, [](RunRig&) {},
         TextUpload::Phase::Waiting, "Mystery Dish", {}},
        {"upload now while a line waits does nothing", {"Mystery Dish", "Orange Juice"},
         [](RunRig& r) { r.upload.Command1_Click(); }, TextUpload::Phase::Waiting, "Mystery Dish", {{4, ""}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RunRig r(c.lines);
        r.run();
        // Each case starts with a line waiting: Mystery Dish itself, or the line after Orange
        // Juice.
        ASSERT_EQ(r.upload.phase(), TextUpload::Phase::Waiting);
        c.decide(r);
        EXPECT_EQ(r.upload.phase(), c.phase);
        if (c.phase == TextUpload::Phase::Waiting) {
            EXPECT_EQ(r.text8(), c.text8);
            // Close ends a run that is still waiting; the day file then holds what was placed.
            r.upload.Command2_Click();
        }
        for (const auto& [line, text] : c.items) EXPECT_EQ(r.item(5, line), item(text)) << "line " << line;
        EXPECT_TRUE(r.host.dlg.texts().empty());
    }
}

TEST(UploadRun, CloseWhileWaitingEndsTheRun) {
    RunRig r({"Orange Juice", "Mystery Dish", "Scrambled Eggs"});
    r.run();
    ASSERT_EQ(r.upload.phase(), TextUpload::Phase::Waiting);
    // Close ends the run with the window hidden, so Scrambled Eggs after the waiting line is never
    // placed.
    r.upload.Command2_Click();
    EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(r.st.UpClosed, 2);
    EXPECT_EQ(r.window.calls, std::vector<std::string>{"hide"});
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));
    EXPECT_EQ(r.item(5, 11), item(""));
}

TEST(UploadRun, ADamagedRecordEndsTheUpload) {
    RunRig r;
    // The second record is 81 bytes and a lone LF. uploadRecord would read on to the next slot,
    // but the run stops at the damaged record and leaves the eggs after it unread.
    r.fs().write(kUpload, record("Orange Juice", 82) + padCut("Apple Juice", 81) + "\n" +
                              record("Scrambled Eggs", 82));
    r.run();
    EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));
    EXPECT_EQ(r.item(5, 5), item(""));
    EXPECT_EQ(r.item(5, 11), item(""));
}

TEST(UploadRun, NextDayWhileALineWaits) {
    RunRig r({"Orange Juice", "Mystery Dish"}, "5", "6");
    r.run();
    // Command5 moves to the next day while the line still waits, saving day 5 on the way, and the
    // waiting line then goes to day 6.
    r.upload.Command5_Click();
    ASSERT_EQ(r.upload.phase(), TextUpload::Phase::Waiting);
    EXPECT_EQ(r.st.GridDay, "6");
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));  // saved by the day change
    r.upload.categoryClick(categoryButton("Command7"));
    EXPECT_EQ(r.item(6, 20), item("Mystery Dish"));
}

TEST(UploadRun, AnOtherShapedFileIsRewrittenFirst) {
    RunRig r;
    // This text is not in 82-byte records, so the run rewrites the file in place before reading
    // it: the quotes go and the two-character "ab" is dropped.
    r.fs().write(kUpload, "Orange Juice,Scrambled Eggs\r\n\"Chicken, Baked\"\r\nab\r\n");
    r.run();
    EXPECT_EQ(r.fs().read(kUpload),
              record("Orange Juice", 82) + record("Scrambled Eggs", 82) + record("Chicken, Baked", 82));
    r.upload.Command2_Click();  // the chicken waits: 48 lies too far from 11
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));
    EXPECT_EQ(r.item(5, 11), item("Scrambled Eggs"));
    // No temporary file of its own is left beside it, nor a fixed one elsewhere.
    EXPECT_FALSE(r.fs().exists("c:\\xxx"));
}

// A large upload file that must be rewritten: rewritten whole when its
// records fit an upload (50 MB of line feeds make none: only line ends go),
// or left as the user has it, with a message, when they do not; never cut.
TEST(UploadRun, ALargeFileIsRewrittenWholeOrLeftAsItIs) {
    // Each case is written as the upload file. A file whose rewriting would give more than 32000
    // records is left unchanged, with one message.
    constexpr std::size_t k50MB = std::size_t(50) << 20;
    std::string vendor;
    while (vendor.size() < k50MB) vendor += "Roast Beef with Gravy, Mashed Potatoes, Green Beans\n";
    std::string random(k50MB, ' ');
    // An xorshift generator with a fixed start gives the same bytes on every run.
    std::uint64_t x = 88172645463325252ull;
    for (char& c : random) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = char(x & 0xff);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool refused;
    };
    // Line feeds alone make no field and so no record. The vendor text makes three fields a line,
    // far more than 32000.
    const Case kCases[] = {
        {"50 MB of vendor text", vendor, true},
        {"50 MB of random bytes", random, true},
        {"50 MB of line feeds", std::string(k50MB, '\n'), false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        RunRig r;
        r.fs().write(kUpload, c.bytes);
        r.run();
        const std::string after = r.fs().read(kUpload);
        if (c.refused) {
            EXPECT_EQ(r.host.dlg.texts(), std::vector<std::string>{
                                              kUpload + " makes more than 32000 lines, more than an upload reads. It was not changed."});
            EXPECT_EQ(after, c.bytes);
        } else {
            EXPECT_TRUE(r.host.dlg.texts().empty());
            EXPECT_EQ(after, "") << "only line ends were removed";
        }
        EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    }
}

// The begin day must lie from 1 to 999, and the end day from the begin day to 999; an empty box
// fails like 0. Each failure shows one message and writes no day.
TEST(UploadRun, TheToDaysAreChecked) {
    struct Case { const char* to1; const char* to2; const char* message; };
    const Case kCases[] = {
        {"", "5", kBeginToDayMessage},    {"0", "5", kBeginToDayMessage}, {"1000", "1000", kBeginToDayMessage},
        {"5", "4", kEndToDayMessage},     {"5", "1000", kEndToDayMessage}, {"5", "", kEndToDayMessage},
        {"99999", "5", kBeginToDayMessage},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.to1) + "-" + c.to2);
        RunRig r({"Orange Juice"}, c.to1, c.to2);
        r.run();
        EXPECT_EQ(r.host.dlg.texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(r.fs().exists(dayPath(5)));
        EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    }
}

TEST(UploadRun, AMissingUploadFile) {
    RunRig r({"Orange Juice"});
    r.boxes("NOSUCH.TXT", "5", "5");
    r.run();
    // The message names the full path the box makes, and the run writes no day.
    EXPECT_EQ(r.host.dlg.texts(), std::vector<std::string>{"c:\\qmt\\menu\\NOSUCH.TXT Menu UpLoad File NOT FOUND. "});
    EXPECT_FALSE(r.fs().exists(dayPath(5)));
}

TEST(UploadRun, SavesTheGridFirstAndFillsTheFirstToDay) {
    RunRig r({"Orange Juice"}, "5", "5");
    r.loadDayBox(2);
    r.editGrid(30, "Edited Before");
    r.run();
    EXPECT_EQ(r.item(2, 30), item("Edited Before"));
    EXPECT_EQ(r.item(2, 4), item(""));
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));
}

TEST(UploadRun, APlacementOutsideARunIsSaved) {
    RunRig r;
    r.loadDayBox(3);
    // A category click with no run places Text8 into the grid's day, and changing the day saves it
    // like any edit.
    r.st.Boxes.Form5.Text8 = "Fried Egg";
    r.upload.categoryClick(categoryButton("Command8"));  // "&Egg", lines 11-15
    r.st.Boxes.Form1.Text1 = "4";
    dayOrSetEntered(r.st, r.host);
    EXPECT_EQ(r.st.GridDay, "4");
    EXPECT_EQ(r.item(3, 11), item("Fried Egg"));
}

TEST(UploadRun, TheSmartFilesEditsAreKept) {
    RunRig r({"Mystery Dish", "Orange Juice"});
    // LoadSm opens smart file 1 in the smart window, and the key press types Z at its first
    // character.
    ASSERT_TRUE(r.smartEditor.LoadSm());
    r.smartWindow.model.setSelStart(0);
    int a = 'Z';
    r.smartEditor.KeyPress(a);
    r.run();
    // The run's load saved the edit before it read the file again.
    EXPECT_EQ(r.fs().read(kSmart1)[0], 'Z');
    ASSERT_EQ(r.upload.phase(), TextUpload::Phase::Waiting);
    // Closing the smart file window while the line waits leaves the run its
    // keywords: the next line is still recognised.
    ASSERT_TRUE(r.smartEditor.Command1_Click());
    r.upload.Command4_Click();
    EXPECT_EQ(r.upload.phase(), TextUpload::Phase::Idle);
    EXPECT_EQ(r.item(5, 4), item("Orange Juice"));
    EXPECT_EQ(r.smart.SmartText, "");  // the run is over: the keywords go as with any close
}

// ---- copy mode ----

std::string sourceDay(const std::string& tag) {
    return menuDayText([&](int n) { return n == 10 ? std::string(18, ' ') + tag : std::string(); });
}

struct CopyRig : UploadRig {
    CopyRig() {
        fs().write(kSmart1, runSmart());  // the run loads it whatever the mode
        // FROM files of days 10-12 in some sets. M10T1.3 carries facility 3, not the FROM facility
        // 2.
        for (const char* name : {"M10T1.2", "M10T2.2", "M11T1.2", "M12T3.2", "M10T1.3"})
            fs().write(kRevazer + "\\" + name, sourceDay(name));
        // FROM days 10-12 (Text4, Text7) of facility 2 (Text5) go to facility 4 (Text6) from TO
        // day 1 (Text1). The boxes are padded with blanks as the form keeps them.
        Form5Boxes& b = st.Boxes.Form5;
        b.Text3 = padCut(kRevazer, 40);
        b.Text4 = "10 ";
        b.Text7 = "12 ";
        b.Text5 = "2 ";
        b.Text6 = "4 ";
        b.Text1 = "1  ";
        b.Text2 = "1  ";
    }
    void run() { upload.Command1_Click(); }
};

TEST(UploadCopy, OtherInstallationsDaysByFacility) {
    struct Case {
        const char* what;
        const char* text3;
        const char* to1;
        std::vector<std::pair<std::string, std::string>> copies;  // TO file name, FROM file name
        std::vector<std::string> absent;
    };
    // TO days follow the FROM days one for one from Text1. A set is copied only where its FROM
    // file exists. A TO day past 999 is left out rather than cut, so neither M1000T3.4 nor
    // M100T3.4 appears.
    const std::vector<Case> kCases = {
        {"FROM days 10-12 to TO days 1-3, the sets that exist", "c:\\qmt\\revazer", "1",
         {{"M1T1.4", "M10T1.2"}, {"M1T2.4", "M10T2.2"}, {"M2T1.4", "M11T1.2"}, {"M3T3.4", "M12T3.2"}},
         {"M1T3.4", "M2T2.4", "M3T1.4"}},
        {"a folder given with its backslash", "c:\\qmt\\revazer\\", "1", {{"M1T1.4", "M10T1.2"}}, {}},
        {"pairs past day 999 are left out", "c:\\qmt\\revazer", "998",
         {{"M998T1.4", "M10T1.2"}, {"M999T1.4", "M11T1.2"}}, {"M1000T3.4", "M100T3.4"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        CopyRig r;
        r.st.Boxes.Form5.Text3 = c.text3;
        r.st.Boxes.Form5.Text1 = c.to1;
        r.st.Boxes.Form5.Text2 = "999";
        r.run();
        EXPECT_TRUE(r.host.dlg.texts().empty());
        for (const auto& [to, from] : c.copies)
            EXPECT_EQ(r.fs().read(kDays + "\\" + to), r.fs().read(kRevazer + "\\" + from)) << to;
        for (const auto& name : c.absent) EXPECT_FALSE(r.fs().exists(kDays + "\\" + name)) << name;
        // The caption ends as it began, and the window is hidden once the copy is done.
        EXPECT_EQ(r.window.title, kForm5Caption);
        EXPECT_EQ(r.window.calls, std::vector<std::string>{"hide"});
    }
}

TEST(UploadCopy, TheCaptionCountsThePairs) {
    CopyRig r;
    r.run();
    ASSERT_EQ(r.window.captions.size(), 28u);  // 3 days of 9 sets, then the caption back
    EXPECT_EQ(r.window.captions[0], " UpLoading Day: 10  Set: 1 ...............");
    EXPECT_EQ(r.window.captions[26], " UpLoading Day: 12  Set: 9 ...............");
    EXPECT_EQ(r.window.captions[27], kForm5Caption);
}

TEST(UploadCopy, AnEmptyFolderBoxMeansTheProgramsFolder) {
    CopyRig r;
    r.fs().write(kProgSlot + "\\M10T1.2", sourceDay("programs"));
    // A folder box of blanks makes the programs folder the FROM folder.
    r.st.Boxes.Form5.Text3 = padCut("", 40);
    r.run();
    EXPECT_EQ(r.fs().read(dayPath(1)), sourceDay("programs"));
}

TEST(UploadCopy, TheGridIsSavedFirstAndShowsACopyOfItsDay) {
    CopyRig r;
    r.loadDayBox(1);
    r.editGrid(30, "Edited Before");
    r.run();
    // The copy replaced the grid's day; the grid shows it, so a later save
    // cannot put the old day back.
    EXPECT_EQ(r.fs().read(dayPath(1)), r.fs().read(kRevazer + "\\M10T1.2"));
    EXPECT_EQ(r.host.model.text(), r.fs().read(dayPath(1)));
    r.st.Dirty = 1;
    ASSERT_TRUE(saveDay(r.st, r.host));
    EXPECT_EQ(r.fs().read(dayPath(1)), r.fs().read(kRevazer + "\\M10T1.2"));

    // A grid on day 7, outside the TO days, keeps its edit through the run.
    CopyRig other;
    other.loadDayBox(7);
    other.editGrid(30, "Edited Before");
    other.run();
    EXPECT_EQ(other.item(7, 30), item("Edited Before"));
}

TEST(UploadCopy, ACopyThatFailsStopsTheRun) {
    CopyRig r;
    r.st.Boxes.Form5.Text6 = "7";  // no folder smenu7
    r.run();
    // The failure comes at the first pair, day 1 set 1, and the message names its TO file.
    EXPECT_EQ(r.host.dlg.texts(), std::vector<std::string>{"c:\\qmt\\menu\\smenu7\\M1T1.7 could not be copied."});
    EXPECT_TRUE(r.window.calls.empty());  // not hidden
    EXPECT_EQ(r.window.title, kForm5Caption);
}

}  // namespace
}  // namespace ltc::menu
