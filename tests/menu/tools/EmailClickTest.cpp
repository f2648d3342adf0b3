// The click of "&Create Email" and the close of Form7 on a fixture station:
// the range, the pages and their names, the browser, the stop, the mended
// faults.
#include <gtest/gtest.h>

#include "EmailPagesFixture.h"
#include "menu/core/Navigation.h"
#include "platform/core/StationPath.h"

namespace ltc::menu::test {
namespace {

// The slot the fixture writes its menu files under, and the folder under its smenu4 where the
// daily and summary analysis pages (the u and sm pages) are written.
const std::string kMenu = "c:\\qmt\\menu";
const std::string kZanthe = kMenu + "\\smenu4\\zanthe";

// Counts matches by restarting the search one character after each hit, so overlapping matches
// count too: "aa" is found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The captions of the tables of a page, in order.
std::vector<std::string> captions(const std::string& page) {
    // Takes the text from after each opening caption tag up to the next closing tag; a caption
    // with no closing tag runs to the end of the page.
    std::vector<std::string> out;
    const std::string open = "<caption align=\"left\">";
    for (auto at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
        const auto from = at + open.size();
        out.push_back(page.substr(from, page.find("</caption>", from) - from));
    }
    return out;
}

std::string host(const FixtureStation& fs, const std::string& stationPath) {
    return resolveExisting(stationPath).value_or(fs.hostPath(stationPath)).string();
}

// The same test host serves as both window arguments of EmailPages, so its captions, calls, events
// and dialogs record everything the click does.
struct EmailClick : ::testing::Test {
    FixtureStation fs;
    MenuState st = emailState();
    EmailTestHost win{st};
    EmailPages pages{st, win, win};

    void SetUp() override {
        // Writes a placeholder so the setup folder exists, and the menu template under the slot.
        fs.write("c:\\qmt\\prog\\setup\\.keep", "");
        fs.write(kMenu + "\\stemp1.4", menuTemplate());
        pages.eventInterval = {};  // events at every check point, so the tests can stop at any
    }
};

// Two days and two sets with all three pages checked; each page's begin and end in the browser log
// show it was opened only after the one before it had ended.
TEST_F(EmailClick, ThreePagesInOrderEachOpenedOnceTheLastHasEnded) {
    writeEmailFiles(fs, kMenu, 2, 2);
    BrowserStandIn browser(fs, "0.2");
    // The last three arguments are the menu, daily and summary checks.
    setForm7(st, "1", "2", "1", "2", "1", 1, 1, 1);
    pages.Command1_Click();

    // The page names carry the first day of the range, the column box and a set number, as in
    // e1T1, u1C1C2 and sm1C1C2 here.
    const std::string menuPage = kMenu + "\\smenu4\\e1T1.htm";
    const std::string dayPage = kZanthe + "\\u1C1C2.htm";
    const std::string sumPage = kZanthe + "\\sm1C1C2.htm";
    EXPECT_EQ(browser.lines(), (std::vector<std::string>{
                                   "begin " + host(fs, menuPage), "end " + host(fs, menuPage),
                                   "begin " + host(fs, dayPage), "end " + host(fs, dayPage),
                                   "begin " + host(fs, sumPage), "end " + host(fs, sumPage)}));
    EXPECT_TRUE(win.dlg.shown().empty());

    // One table per day and set, in day order and within a day in set order.
    const std::string menu = fs.read(menuPage);
    EXPECT_EQ(captions(menu), (std::vector<std::string>{
                                  "Maple Grove Menu Day 1       Set 1", "Maple Grove Menu Day 1       Set 2",
                                  "Maple Grove Menu Day 2       Set 1", "Maple Grove Menu Day 2       Set 2"}));
    // Each table holds only its own day and set.
    const auto second = menu.find("<table", menu.find("<table") + 1);
    // The first table runs up to the second table tag; all of day 1 set 1's cells must fall before
    // it and none of set 2's.
    EXPECT_EQ(count(menu.substr(0, second), "d1s1"), count(menu, "d1s1"));
    EXPECT_EQ(count(menu.substr(0, second), "d1s2"), 0u);
    // rfind at position 0 is a starts-with check: the page opens with the shared frame.
    EXPECT_EQ(menu.rfind(emailPageFrame(), 0), 0u);
    // The last 18 bytes are the two closing tags, each 7 characters followed by CR LF.
    EXPECT_EQ(menu.substr(menu.size() - 18), "</BODY>\r\n</HTML>\r\n");

    EXPECT_EQ(captions(fs.read(dayPage)),
              (std::vector<std::string>{"Maple Grove Nutritional Analysis for Menu Day 1       Set 1",
                                        "Maple Grove Nutritional Analysis for Menu Day 1       Set 2",
                                        "Maple Grove Nutritional Analysis for Menu Day 2       Set 1",
                                        "Maple Grove Nutritional Analysis for Menu Day 2       Set 2"}));
    const std::string sum = fs.read(sumPage);
    EXPECT_EQ(captions(sum), (std::vector<std::string>(2, "Maple Grove SUMMARY Nutritional Analysis Report")));
    // The summary runs set by set, so day 2 of set 1 comes before day 1 of set 2.
    EXPECT_LT(sum.find("Day2Set1"), sum.find("Day1Set2"));
    // The last page written, the summary, is what HtmlText and HtmlPath report.
    EXPECT_EQ(pages.HtmlText(), sum);
    EXPECT_EQ(pages.HtmlPath(), sumPage);

    // Captions while assembling, and the window's own caption at the end.
    EXPECT_EQ(win.captions.front(), " Assembling Email Menu Day 1  Set 1 ...............");
    EXPECT_NE(std::find(win.captions.begin(), win.captions.end(),
                        " Assembling Email Nutr. Anal. Menu Day 2..............."),
              win.captions.end());
    EXPECT_NE(std::find(win.captions.begin(), win.captions.end(),
                        " Assembling Email Nutr. Anal. Menu Set 2..............."),
              win.captions.end());
    EXPECT_EQ(win.cap, kForm7Caption);
    EXPECT_EQ(win.calls.front(), "boxes");  // stored and read back
    // The range is kept in the state as numbers from the boxes "1", "2" and set "2".
    EXPECT_EQ(st.DayFrom, 1);
    EXPECT_EQ(st.DayTo, 2);
    EXPECT_EQ(st.SetTo, 2);
}

// Which set names each page depends on which pages come before it: the daily page after a menu
// page takes the range's last set, and without one, the main window's set.
TEST_F(EmailClick, PageNamesWithAndWithoutTheMenuPage) {
    writeEmailFiles(fs, kMenu, 3, 2);
    BrowserStandIn browser(fs, "0");
    // The main window shows day 3, set 1: only its set names pages.
    st.Boxes.Form1.Text1 = "3";
    st.Boxes.Form1.Text2 = "1";
    struct Case {
        const char* name;
        int menu, daily, summary;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"after the menu page the last set of the range", 1, 1, 1,
         {kMenu + "\\smenu4\\e2T1.htm", kZanthe + "\\u2C1C2.htm", kZanthe + "\\sm2C1C2.htm"}},
        {"the daily page first: the main window's set", 0, 1, 1,
         {kZanthe + "\\u2C1C1.htm", kZanthe + "\\sm2C1C2.htm"}},
        {"the summary alone", 0, 0, 1, {kZanthe + "\\sm2C1C1.htm"}},
        {"the menu page alone", 1, 0, 0, {kMenu + "\\smenu4\\e2T1.htm"}},
        {"nothing checked", 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is removed so each case sees only the pages its own click opened.
        std::filesystem::remove(browser.log);
        setForm7(st, "2", "3", "1", "2", "1", c.menu, c.daily, c.summary);
        pages.Command1_Click();
        std::vector<std::string> want;
        for (const auto& p : c.opened) want.push_back(host(fs, p));
        EXPECT_EQ(browser.opened(), want);
    }
}

// A slot whose folder name has a blank must still reach the browser as one path, as the begin and
// end lines show.
TEST_F(EmailClick, PageThroughAFolderWithABlankStaysOneArgument) {
    const std::string slot = "c:\\menu data";
    st = emailState(slot);
    writeEmailFiles(fs, slot, 1, 1);
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "1", "1", "1", "1", 1, 1, 0);
    pages.Command1_Click();
    EXPECT_EQ(browser.lines(),
              (std::vector<std::string>{"begin " + host(fs, slot + "\\smenu4\\e1T1.htm"),
                                        "end " + host(fs, slot + "\\smenu4\\e1T1.htm"),
                                        "begin " + host(fs, slot + "\\smenu4\\zanthe\\u1C1C1.htm"),
                                        "end " + host(fs, slot + "\\smenu4\\zanthe\\u1C1C1.htm")}));
}

// The column box "12" is cut to "1": the page is named for column 1 and holds day 1 set 1's
// calories, while the file written for column 12 is not used.
TEST_F(EmailClick, ColumnBoxKeepsOneCharacter) {
    writeEmailFiles(fs, kMenu, 1, 1, 1);
    fs.write(kZanthe + "\\N1C12S1.4", dailyAnalysis(9, 9));
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "1", "1", "1", "12", 0, 1, 0);
    pages.Command1_Click();
    EXPECT_EQ(st.Boxes.Form7.Text5, "1");
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{host(fs, kZanthe + "\\u1C1C1.htm")}));
    EXPECT_NE(fs.read(kZanthe + "\\u1C1C1.htm").find("Calories d1s1"), std::string::npos);
}

// Check3 on the main window turns on finger foods (FFFlag 1), yet the menu page is built from the
// regular day file M1T1.4 and not from M1F1.4.
TEST_F(EmailClick, FingerFoodsModeStillMailsTheRegularMenu) {
    writeEmailFiles(fs, kMenu, 1, 1);
    fs.write(kMenu + "\\smenu4\\M1F1.4", menuDay(77, 77));
    st.Boxes.Form1.Check3 = 1;
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "1", "1", "1", "1", 1, 0, 0);
    pages.Command1_Click();
    ASSERT_EQ(st.FFFlag, 1);
    const std::string menu = fs.read(kMenu + "\\smenu4\\e1T1.htm");
    EXPECT_NE(menu.find("d1s1"), std::string::npos);
    EXPECT_EQ(menu.find("d77s77"), std::string::npos);
}

TEST_F(EmailClick, MissingFiles) {
    // Day 2 set 1 has no day file and no daily analysis; set 2 no summary.
    writeEmailFiles(fs, kMenu, 3, 1);
    fs.write(kZanthe + "\\.keep", "");
    std::filesystem::remove(fs.hostPath(kMenu + "\\smenu4\\M2T1.4"));
    std::filesystem::remove(fs.hostPath(kZanthe + "\\N2C1S1.4"));
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "3", "1", "2", "1", 1, 1, 1);
    pages.Command1_Click();

    // Day 2's missing day file leaves just the tables of days 1 and 3, with no message.
    EXPECT_EQ(captions(fs.read(kMenu + "\\smenu4\\e1T1.htm")),
              (std::vector<std::string>{"Maple Grove Menu Day 1       Set 1", "Maple Grove Menu Day 3       Set 1"}));
    EXPECT_EQ(captions(fs.read(kZanthe + "\\u1C1C2.htm")).size(), 2u);
    // Only the missing summary file is reported; the missing day file and daily analysis are
    // passed over without a message.
    EXPECT_EQ(win.dlg.texts(), (std::vector<std::string>{
                                   kZanthe + "\\SC1S2.4" + " Nut Summary File NOT FOUND.\r\n"
                                             "You Must Run The Nutr. Analysis for Each Day First."}));
    EXPECT_EQ(captions(fs.read(kZanthe + "\\sm1C1C2.htm")).size(), 1u);
    // All three pages are still opened despite the gaps.
    EXPECT_EQ(browser.opened().size(), 3u);
}

// With no data at all, each page is just the frame and its end, all three are opened, and only the
// missing summary raises a box.
TEST_F(EmailClick, NoFileAtAllStillGivesAFramedPage) {
    fs.write(kZanthe + "\\.keep", "");
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "5", "1", "1", "1", 1, 1, 1);
    pages.Command1_Click();
    std::string empty = emailPageFrame();
    appendPageEnd(empty);
    EXPECT_EQ(fs.read(kMenu + "\\smenu4\\e1T1.htm"), empty);
    EXPECT_EQ(fs.read(kZanthe + "\\u1C1C1.htm"), empty);
    EXPECT_EQ(fs.read(kZanthe + "\\sm1C1C1.htm"), empty);
    EXPECT_EQ(browser.opened().size(), 3u);
    EXPECT_EQ(win.dlg.shown().size(), 1u);  // the summary file of set 1
}

// Each page that cannot be written gets its own message, and the click goes on to the next; only
// the menu page reaches the browser.
TEST_F(EmailClick, PageThatCannotBeWrittenIsReportedAndTheNextGoesOn) {
    // No zanthe folder: the analysis pages cannot be written.
    fs.write(kMenu + "\\smenu4\\M1T1.4", menuDay(1, 1));
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "1", "1", "1", "1", 1, 1, 1);
    pages.Command1_Click();
    EXPECT_EQ(win.dlg.texts(),
              (std::vector<std::string>{kZanthe + "\\u1C1C1.htm could not be written.",
                                        kZanthe + "\\SC1S1.4 Nut Summary File NOT FOUND.\r\n"
                                                  "You Must Run The Nutr. Analysis for Each Day First.",
                                        kZanthe + "\\sm1C1C1.htm could not be written."}));
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{host(fs, kMenu + "\\smenu4\\e1T1.htm")}));
    EXPECT_EQ(win.cap, kForm7Caption);
}

// With the browser variable pointing at no program, the failure is reported once for the whole
// click, and the pages are still written.
TEST_F(EmailClick, BrowserThatCannotStartIsReportedOnce) {
    writeEmailFiles(fs, kMenu, 1, 1);
    ScopedEnv browser("STATION_BROWSER", (fs.root() / "no-such-browser").string());
    setForm7(st, "1", "1", "1", "1", "1", 1, 1, 1);
    pages.Command1_Click();
    EXPECT_EQ(win.dlg.texts(), (std::vector<std::string>{(fs.root() / "no-such-browser").string() +
                                                          " could not be started."}));
    EXPECT_TRUE(fs.exists(kZanthe + "\\sm1C1C1.htm"));
}

TEST_F(EmailClick, StopDuringTheMenuPageEndsTheClick) {
    writeEmailFiles(fs, kMenu, 3, 2);
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "3", "1", "2", "1", 1, 1, 1);
    // The red button pressed while the second table is assembled.
    win.onEvents = [&](int n) {
        // 16 * 26 = 416 check points make up the first table, so the 421st lies inside the second
        // table.
        if (n == 16 * 26 + 5) pages.Command2_Click();
    };
    pages.Command1_Click();
    EXPECT_FALSE(pages.running());
    EXPECT_TRUE(pages.stopRequested());
    EXPECT_EQ(win.events, 16 * 26 + 5);  // no check point after the stop
    EXPECT_FALSE(fs.exists(kMenu + "\\smenu4\\e1T1.htm"));
    EXPECT_FALSE(fs.exists(kZanthe + "\\u1C1C2.htm"));
    EXPECT_FALSE(fs.exists(kZanthe + "\\sm1C1C2.htm"));
    EXPECT_TRUE(browser.opened().empty());
    EXPECT_EQ(win.cap, kForm7Caption);
    EXPECT_TRUE(pages.HtmlText().empty());
    // The close itself: Form7 hidden, the main window back with its day loaded again.
    const auto hid = std::find(win.calls.begin(), win.calls.end(), "hide");
    ASSERT_NE(hid, win.calls.end());
    EXPECT_EQ((std::vector<std::string>(hid, hid + 3)), (std::vector<std::string>{"hide", "showMainWindow", "focusGrid"}));
    // The day loaded again is the grid's day 1.
    EXPECT_EQ(st.GridDay, "1");
}

TEST_F(EmailClick, StopDuringAnAnalysisPage) {
    writeEmailFiles(fs, kMenu, 2, 1);
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "2", "1", "1", "1", 1, 1, 1);
    // After the menu page (two tables of 416 data cells), at the first header
    // cell of the second daily table.
    win.onEvents = [&](int n) {
        // 2 * 416 = 832 check points cover the menu page's two tables; the further 18 reach into
        // the daily page.
        if (n == 2 * 416 + 17 + 1) pages.Command2_Click();
    };
    pages.Command1_Click();
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{host(fs, kMenu + "\\smenu4\\e1T1.htm")}));
    EXPECT_FALSE(fs.exists(kZanthe + "\\u1C1C1.htm"));
    EXPECT_FALSE(fs.exists(kZanthe + "\\sm1C1C1.htm"));
}

// With a one-hour interval, only each table's first check point raises events: 3 days times 2 sets
// gives 6.
TEST_F(EmailClick, EventsAtMostEveryIntervalButAtEveryTable) {
    writeEmailFiles(fs, kMenu, 3, 2);
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "3", "1", "2", "1", 1, 0, 0);
    pages.eventInterval = std::chrono::hours(1);
    pages.Command1_Click();
    EXPECT_EQ(win.events, 6);  // the first check point of each table
    // A close seen at the first table's first check point: nothing is added after it.
    win.events = 0;
    // The close comes at the very first event, before any table is written.
    win.onEvents = [&](int n) {
        if (n == 1) pages.Command2_Click();
    };
    std::filesystem::remove(browser.log);
    // The earlier run's menu page is removed so its absence shows this run wrote nothing.
    std::filesystem::remove(fs.hostPath(kMenu + "\\smenu4\\e1T1.htm"));
    pages.Command1_Click();
    EXPECT_EQ(win.events, 1);
    EXPECT_FALSE(fs.exists(kMenu + "\\smenu4\\e1T1.htm"));
    EXPECT_TRUE(browser.opened().empty());
}

// A close with no assembly running sets no stop, so the next click still builds all four tables (2
// days times 2 sets).
TEST_F(EmailClick, CloseWhileIdleStopsNothingLater) {
    writeEmailFiles(fs, kMenu, 2, 2);
    BrowserStandIn browser(fs, "0");
    pages.Command2_Click();
    EXPECT_FALSE(pages.stopRequested());
    // Form7 hidden, the main window back and focused, then its day loaded again.
    EXPECT_EQ(win.without({"caption", "boxes"}), (std::vector<std::string>{"hide", "showMainWindow", "focusGrid",
                                                                         "showMainWindow", "focusGrid"}));
    // The day file of day 1 set 1 is loaded again after the close.
    EXPECT_EQ(st.DayFile, kMenu + "\\smenu4\\M1T1.4");  // loaded again
    setForm7(st, "1", "2", "1", "2", "1", 1, 0, 0);
    pages.Command1_Click();
    EXPECT_EQ(captions(fs.read(kMenu + "\\smenu4\\e1T1.htm")).size(), 4u);
}

// Lines are 226 bytes with CR LF, so 226 * 5 + 18 is column 18 of the sixth line; the close must
// write this edit to the day file before reloading, or the reload would undo it.
TEST_F(EmailClick, CloseSavesTheGridBeforeItLoadsTheDayAgain) {
    writeEmailFiles(fs, kMenu, 1, 1);
    ASSERT_TRUE(loadDay(st, win));
    std::string typed = win.model.text();
    typed.replace(226 * 5 + 18, 6, "TYPED!");
    win.model.setText(typed);
    st.Dirty = 1;
    pages.Command2_Click();
    EXPECT_EQ(fs.read(kMenu + "\\smenu4\\M1T1.4"), typed);
    EXPECT_EQ(win.model.text(), typed);
    EXPECT_EQ(st.Dirty, 0);
}

// The day file points into a folder that does not exist, so the save fails; the calls are cleared
// so only the close's own calls are counted.
TEST_F(EmailClick, CloseWhoseSaveFailsKeepsTheGrid) {
    writeEmailFiles(fs, kMenu, 1, 1);
    ASSERT_TRUE(loadDay(st, win));
    const std::string typed = "unsaved text";
    win.model.setText(typed);
    st.Dirty = 1;
    st.DayFile = "c:\\no such folder\\M1T1.4";
    win.calls.clear();
    pages.Command2_Click();
    EXPECT_EQ(win.dlg.texts(), (std::vector<std::string>{st.DayFile + " could not be saved."}));
    EXPECT_EQ(win.model.text(), typed);
    // No caption call means the day was not loaded over the unsaved text.
    EXPECT_EQ(win.count("caption"), 0);  // no day loaded
}

// A click arriving at the third check point of a running assembly is ignored: the boxes are read
// once and only the first click's three pages open.
TEST_F(EmailClick, SecondClickDuringAnAssemblyDoesNothing) {
    writeEmailFiles(fs, kMenu, 1, 1);
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "1", "1", "1", "1", 1, 1, 1);
    win.onEvents = [&](int n) {
        if (n == 3) pages.Command1_Click();
    };
    pages.Command1_Click();
    EXPECT_EQ(browser.opened().size(), 3u);
    EXPECT_EQ(win.count("boxes"), 1);
}

// The assembly walks its own range without touching the main window's day, set or grid text; the
// menu page takes the main window's set 3, as in e1T3.
TEST_F(EmailClick, MainWindowsDayAndGridStayAsTheyWere) {
    writeEmailFiles(fs, kMenu, 3, 3);
    BrowserStandIn browser(fs, "0");
    st.Boxes.Form1.Text1 = "2";
    st.Boxes.Form1.Text2 = "3";
    st.MenuText = "the grid's text";
    setForm7(st, "1", "3", "1", "3", "1", 1, 1, 1);
    pages.Command1_Click();
    EXPECT_EQ(st.DayNo, 2);
    EXPECT_EQ(st.DayText, "2");
    EXPECT_EQ(st.SetNo, 3);
    EXPECT_EQ(st.SetText, "3");
    EXPECT_EQ(st.MenuText, "the grid's text");
    EXPECT_EQ(browser.opened().front(), host(fs, kMenu + "\\smenu4\\e1T3.htm"));
}

// Ampersands and angle brackets are escaped while the apostrophe is left as is; once an alternate
// name is set it replaces the facility name in the captions.
TEST_F(EmailClick, TitlesEscapeTheNames) {
    writeEmailFiles(fs, kMenu, 1, 1);
    BrowserStandIn browser(fs, "0");
    setForm7(st, "1", "1", "1", "1", "1", 1, 1, 1);
    st.Setup.FacName = "Oak & Pine <Home>";
    pages.Command1_Click();
    EXPECT_EQ(captions(fs.read(kMenu + "\\smenu4\\e1T1.htm")),
              (std::vector<std::string>{"Oak &amp; Pine &lt;Home&gt; Menu Day 1       Set 1"}));
    st.AltName = "<script>Ann's</script>";
    pages.Command1_Click();
    EXPECT_EQ(captions(fs.read(kMenu + "\\smenu4\\e1T1.htm")),
              (std::vector<std::string>{"&lt;script&gt;Ann's&lt;/script&gt; Menu Day 1       Set 1"}));
    EXPECT_EQ(captions(fs.read(kZanthe + "\\sm1C1C1.htm")),
              (std::vector<std::string>{"&lt;script&gt;Ann's&lt;/script&gt; SUMMARY Nutritional Analysis Report"}));
}

// getset fills Form7 from the demo station's files: days 1 to 7, padded to three characters, and
// sets 1 to 3, with only the menu page checked.
TEST_F(EmailClick, DemoStationMailsItsFirstWeek) {
    const auto demo = std::filesystem::path(LTC_SOURCE_DIR) / "demo/station/c";
    ASSERT_TRUE(std::filesystem::exists(demo / "qmt/menu/smenu4/zanthe/SC1S3.4"));
    std::filesystem::copy(demo, fs.root() / "c",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    BrowserStandIn browser(fs, "0");
    ScriptedDialogs unasked;
    getset(st, unasked);
    const Form7Boxes& b = st.Boxes.Form7;
    EXPECT_EQ((std::vector<std::string>{b.Text1, b.Text2, b.Text3, b.Text4, b.Text5}),
              (std::vector<std::string>{"1  ", "7  ", "1", "3", "1"}));
    EXPECT_EQ((std::vector<int>{b.Check1, b.Check2, b.Check3}), (std::vector<int>{1, 0, 0}));
    st.Boxes.Form7.Check2 = st.Boxes.Form7.Check3 = 1;
    pages.Command1_Click();
    EXPECT_TRUE(win.dlg.shown().empty());
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{host(fs, kMenu + "\\smenu4\\e1T1.htm"),
                                                          host(fs, kZanthe + "\\u1C1C3.htm"),
                                                          host(fs, kZanthe + "\\sm1C1C3.htm")}));
    // 7 days times 3 sets gives 21 tables on each of the menu and daily pages.
    EXPECT_EQ(captions(fs.read(kMenu + "\\smenu4\\e1T1.htm")).size(), 21u);
    const std::string daily = fs.read(kZanthe + "\\u1C1C3.htm");
    EXPECT_EQ(captions(daily).size(), 21u);
    EXPECT_EQ(count(daily, "<td bgcolor=#e0ffff>"), 21u * 17);  // one rule line a day
    const std::string sum = fs.read(kZanthe + "\\sm1C1C3.htm");
    EXPECT_EQ(captions(sum).size(), 3u);
    // One summary table per set, each with 8 rows.
    EXPECT_EQ(count(sum, "<tr>"), 3u * 8);
}

// The first ask takes the scripted answer; the second, cancelled, leaves the alternate name empty.
TEST(EmailAltName, AskedInAnInputBox) {
    MenuState st;
    ScriptedDialogs dlg("mealplot", {"Cedar Wing"});
    askAltName(st, dlg);
    EXPECT_EQ(st.AltName, "Cedar Wing");
    ASSERT_EQ(dlg.shown().size(), 1u);
    EXPECT_EQ(dlg.shown()[0].kind, BoxKind::Input);
    EXPECT_EQ(dlg.shown()[0].title, "Input Alternate Facility Name");
    EXPECT_EQ(dlg.shown()[0].text, "Alternate Facility/Menu Name");
    askAltName(st, dlg);  // cancelled
    EXPECT_EQ(st.AltName, "");
}

}  // namespace
}  // namespace ltc::menu::test
