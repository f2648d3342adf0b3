/*
 * Tests the station clock, the running of programs and the scripted dialogs. STATION_NOW fixes the
 * time that the date and time texts are built from. ExecCmd is run on small shell scripts written
 * under the fixture station: exit codes, start failures, one argument kept whole, and variables
 * given to the child alone. ScriptedDialogs hands out its answers in order, falls back to defaults
 * once they run out, writes a tab-separated log, and reports any answer that does not fit its box.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "FixtureStation.h"
#include "platform/core/Clock.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"

using namespace ltc;
using ltc::test::FixtureStation;
using ltc::test::ScopedEnv;
namespace fs = std::filesystem;

// The hour is in 12-hour form with no leading zero: 18:05 gives 6:05:09 PM, 00:30 gives 12:30:00
// AM and noon gives PM. Both a T and a space are taken between date and time. A date alone is read
// as midnight, and 2028-02-29 as a leap day.
TEST(Clock, StationNowAndFormats) {
    struct Case { const char* now; const char* yy; const char* yyyy; const char* time; };
    const Case cases[] = {
        {"2026-12-15T18:05:09", "12-15-26", "12-15-2026", "6:05:09 PM"},
        {"2027-01-02T00:30:00", "01-02-27", "01-02-2027", "12:30:00 AM"},
        {"2027-07-04T12:00:01", "07-04-27", "07-04-2027", "12:00:01 PM"},
        {"2027-07-04 09:59:59", "07-04-27", "07-04-2027", "9:59:59 AM"},
        {"2028-02-29", "02-29-28", "02-29-2028", "12:00:00 AM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        ScopedEnv env("STATION_NOW", c.now);
        EXPECT_EQ(todayMmDdYy(), c.yy);
        EXPECT_EQ(todayMmDdYyyy(), c.yyyy);
        EXPECT_EQ(nowTimeText(), c.time);
    }
}

namespace {

// owner_all makes the script executable. The noexec file in the next test is written without it,
// so it cannot start.
void writeScript(FixtureStation& st, const char* stationPath, const std::string& body) {
    st.write(stationPath, "#!/bin/sh\n" + body + "\n");
    fs::permissions(st.hostPath(stationPath), fs::perms::owner_all);
}

}  // namespace

// Every start failure gives -1, never an exit code. "three.exe" in another letter case still finds
// "three". A path through ".." fails even though it leads to the same script.
TEST(ExecCmd, ExitCodesAndStartFailures) {
    FixtureStation st;
    writeScript(st, "c:\\prog\\three", "exit 3");
    st.write("c:\\prog\\noexec", "#!/bin/sh\nexit 0\n");
    struct Case { const char* program; int want; };
    const Case cases[] = {
        {"c:\\prog\\three", 3},
        {"c:\\PROG\\three.exe", 3},   // "<name>.exe" finds "<name>"
        {"c:\\prog\\missing.exe", -1},
        {"c:\\prog\\noexec", -1},     // not executable: cannot start
        {"e:\\prog\\three", -1},      // drive not ready
        {"c:\\prog\\..\\prog\\three", -1},
        {"ltc-no-such-command-anywhere", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(ExecCmd(c.program), c.want);
    }
}

// The script writes $# and $1. An argument holding spaces arrives as one: $# is 1 and $1 is the
// whole path. The > rewrites the file, so the second run, with no argument, shows 0.
TEST(ExecCmd, OneArgumentArrivesWhole) {
    FixtureStation st;
    fs::path out = st.root() / "args.txt";
    writeScript(st, "c:\\prog\\args.exe", "printf '%s\\n' \"$#\" \"$1\" > '" + out.string() + "'");
    const std::string arg = "c:\\qmt\\email pages\\menu 12.htm";
    EXPECT_EQ(ExecCmd("c:\\prog\\args.exe", arg), 0);
    std::ifstream in(out);
    std::string n, got;
    std::getline(in, n);
    std::getline(in, got);
    EXPECT_EQ(n, "1");
    EXPECT_EQ(got, arg);
    EXPECT_EQ(ExecCmd("c:\\prog\\args.exe"), 0);
    std::ifstream again(out);
    std::getline(again, n);
    EXPECT_EQ(n, "0");
}

// The variables given for a child reach that child alone: this program's
// own environment stays as it was, one of the same name gives way, and the
// rest of ours reaches the child unchanged.
TEST(ExecCmd, VariablesForTheChildAlone) {
    FixtureStation st;
    const fs::path out = st.root() / "env.txt";
    writeScript(st, "c:\\prog\\env.exe",
                "printf '%s|%s|%s\\n' \"${STATION_RESIDENT-unset}\" \"${LTC_KEPT-unset}\" \"${LTC_OTHER-unset}\" > '" +
                    out.string() + "'");
    // Each reading deletes the file, so a case whose child never ran leaves no file behind.
    const auto childSaw = [&] {
        std::ifstream in(out);
        std::string line;
        std::getline(in, line);
        fs::remove(out);
        return line;
    };
    ScopedEnv kept("LTC_KEPT", "ours");
    ScopedEnv resident("STATION_RESIDENT", "10105");
    struct Case {
        const char* name;
        ChildEnvironment extra;
        int rc;
        const char* saw;  // nullptr: the child never ran
    };
    // ${X-unset} tells unset from empty: an empty value prints nothing between the bars. A name
    // with '=', an empty name and a value with a NUL are refused, and the child never runs.
    const Case kCases[] = {
        {"nothing extra: the child has ours", {}, 0, "10105|ours|unset"},
        {"ours of the same name gives way", {{"STATION_RESIDENT", "10234"}}, 0, "10234|ours|unset"},
        {"two at once", {{"STATION_RESIDENT", "10234"}, {"LTC_OTHER", "x y"}}, 0, "10234|ours|x y"},
        {"an empty value is a value", {{"LTC_OTHER", ""}}, 0, "10105|ours|"},
        {"a name holding '='", {{"A=B", "1"}}, -1, nullptr},
        {"an empty name", {{"", "1"}}, -1, nullptr},
        {"a value holding a NUL byte", {{"LTC_OTHER", std::string("a\0b", 3)}}, -1, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExecCmd("c:\\prog\\env.exe", std::nullopt, c.extra), c.rc);
        if (c.saw) EXPECT_EQ(childSaw(), c.saw);
        else EXPECT_FALSE(fs::exists(out));
        // This runs after every case: the program's own STATION_RESIDENT is still 10105 and
        // LTC_OTHER was never set in it.
        EXPECT_STREQ(std::getenv("STATION_RESIDENT"), "10105") << "this program's own stays as it was";
        EXPECT_EQ(std::getenv("LTC_OTHER"), nullptr);
    }
}

// Unset and empty are told apart: unset gives nullopt, empty gives an empty string.
TEST(ExecCmd, TheResidentAProgramWasStartedFor) {
    const struct {
        const char* value;  // nullptr: unset
        std::optional<std::string> want;
    } kCases[] = {
        {nullptr, std::nullopt},
        {"", ""},
        {"10234", "10234"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) {
            ScopedEnv env("STATION_RESIDENT", c.value);
            EXPECT_EQ(residentStartedFor(), c.want);
        } else {
            unsetenv("STATION_RESIDENT");
            EXPECT_EQ(residentStartedFor(), c.want);
        }
    }
}

// /usr/bin/true exits with 0, so ExecBrowser returns 0. With STATION_BROWSER unset the command
// falls back to xdg-open.
TEST(ExecCmd, BrowserCommandFromEnvironment) {
    {
        ScopedEnv env("STATION_BROWSER", "/usr/bin/true");
        EXPECT_EQ(browserCommand(), "/usr/bin/true");
        EXPECT_EQ(ExecBrowser("page.htm"), 0);
    }
    unsetenv("STATION_BROWSER");
    EXPECT_EQ(browserCommand(), "xdg-open");
}

// Answers are used in call order. After the third they run out, and the defaults follow: OK, No,
// Cancel and empty text. All seven boxes are recorded in shown(), titled with the program name
// unless a title is given. Each log line holds kind, title, prompt and answer, with backslash, CR,
// LF and tab escaped; only the first four lines are checked.
TEST(Dialogs, ScriptedAnswersDefaultsAndLog) {
    FixtureStation st;
    fs::path log = st.root() / "dialogs.log";
    ScopedEnv env("STATION_DIALOG_LOG", log.string());
    ScriptedDialogs d("sipcalc", {"Yes", "typed\\name", "Cancel"});
    EXPECT_TRUE(d.yes("Save?"));
    EXPECT_EQ(d.input("Name", "Ask"), "typed\\name");
    EXPECT_EQ(d.message(BoxKind::YesNoCancel, "Again?"), Answer::Cancel);
    // Once the answers run out: OK, No, Cancel, empty text.
    EXPECT_EQ(d.message(BoxKind::OK, "line1\r\nline2\tx"), Answer::OK);
    EXPECT_EQ(d.message(BoxKind::YesNo, "q"), Answer::No);
    EXPECT_EQ(d.message(BoxKind::YesNoCancel, "q"), Answer::Cancel);
    EXPECT_EQ(d.input("p"), "");
    ASSERT_EQ(d.shown().size(), 7u);
    EXPECT_EQ(d.shown()[1].title, "Ask");
    EXPECT_EQ(d.shown()[0].title, "sipcalc");

    std::ifstream in(log, std::ios::binary);
    std::string l1, l2, l3, l4;
    std::getline(in, l1);
    std::getline(in, l2);
    std::getline(in, l3);
    std::getline(in, l4);
    EXPECT_EQ(l1, "YesNo\tsipcalc\tSave?\tYes");
    EXPECT_EQ(l2, "Input\tAsk\tName\ttyped\\\\name");
    EXPECT_EQ(l3, "YesNoCancel\tsipcalc\tAgain?\tCancel");
    EXPECT_EQ(l4, "OK\tsipcalc\tline1\\r\\nline2\\tx\tOK");
}

// A misfitting answer is reported and the box's default is used instead: Yes on OK gives OK,
// Cancel on YesNo gives No, Maybe gives Cancel. "OK" fits the fourth box and "No" the fifth. The
// failing handler is put back before the asserts so that a failed ASSERT cannot leave this one in
// place.
TEST(Dialogs, AnAnswerThatDoesNotFitItsBoxIsReported) {
    std::vector<std::string> told;
    ScriptedDialogs::setMisfitHandler([&](const std::string& what) { told.push_back(what); });
    ScriptedDialogs d("mealplot", {"Yes", "Cancel", "Maybe", "OK", "No"});
    EXPECT_EQ(d.message(BoxKind::OK, "Saved."), Answer::OK);
    EXPECT_EQ(d.message(BoxKind::YesNo, "Erase?", "Blank"), Answer::No);
    EXPECT_EQ(d.message(BoxKind::YesNoCancel, "Pull?"), Answer::Cancel);
    EXPECT_EQ(d.message(BoxKind::OK, "Done."), Answer::OK);
    EXPECT_EQ(d.message(BoxKind::YesNoCancel, "Again?"), Answer::No);
    ScriptedDialogs::setMisfitHandler([](const std::string& what) { ADD_FAILURE() << what; });
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], "the scripted answer \"Yes\" does not fit the OK box \"mealplot\": Saved.");
    EXPECT_EQ(told[1], "the scripted answer \"Cancel\" does not fit the YesNo box \"Blank\": Erase?");
    EXPECT_EQ(told[2], "the scripted answer \"Maybe\" does not fit the YesNoCancel box \"mealplot\": Pull?");
}

// CRLF and LF both end an answer, so the file gives three answers.
TEST(Dialogs, AnswersFile) {
    FixtureStation st;
    fs::path f = st.root() / "answers";
    std::ofstream(f, std::ios::binary) << "OK\r\nYes\nsome text\n";
    auto a = ScriptedDialogs::answersFromFile(f.string());
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], "OK");
    EXPECT_EQ(a[2], "some text");
}
