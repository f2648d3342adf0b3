// A program named by a setting runs only from the station's drives: a host
// path, a name PATH would find, a path relative to wherever the program was
// started or one climbing out of its drive run nothing. Only the browser is
// looked up on PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FixtureStation.h"
#include "platform/core/Process.h"

using namespace ltc;
using ltc::test::FixtureStation;
using ltc::test::ScopedEnv;
namespace fs = std::filesystem;

namespace {

void script(const fs::path& file, const fs::path& ran) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\necho ran >> '" << ran.string() << "'\nexit 5\n";
    fs::permissions(file, fs::perms::owner_all);
}

// The working folder for the length of a test.
class InFolder {
public:
    explicit InFolder(const fs::path& p) : old_(fs::current_path()) { fs::current_path(p); }
    ~InFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

}  // namespace

TEST(ProgramsFromTheStation, OnlyAStationPathRuns) {
    FixtureStation st;
    const fs::path ran = st.root() / "ran.txt";
    // The same program inside the programs folder, beside the working folder
    // and in a folder on PATH, each under the name a setting would give it
    // there (a backslash is a character of a name on this machine).
    script(st.hostPath("c:\\qmt\\prog\\sipcalc"), ran);
    script(st.root() / "work" / "evil\\sipcalc.exe", ran);
    script(st.root() / "work" / "evil", ran);
    script(st.root() / "bin" / "sipcalc.exe", ran);
    script(st.root() / "bin" / "x:\\..\\y\\sipcalc.exe", ran);
    InFolder work(st.root() / "work");
    ScopedEnv path("PATH", (st.root() / "bin").string() + ":/usr/bin:/bin");
    struct Case {
        const char* name;
        std::string program;
        int rc;
    };
    const Case kCases[] = {
        {"a programs slot relative to the working folder", "./evil\\sipcalc.exe", -1},
        {"a program relative to the working folder", "./evil", -1},
        {"a host path", (st.root() / "bin" / "sipcalc.exe").string(), -1},
        {"a host program", "/usr/bin/true", -1},
        {"a name PATH would find", "sipcalc.exe", -1},
        {"a station path climbing out of its drive", "x:\\..\\y\\sipcalc.exe", -1},
        {"the program in the programs folder", "c:\\qmt\\prog\\sipcalc.exe", 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove(ran);
        EXPECT_EQ(ExecCmd(c.program), c.rc);
        EXPECT_EQ(fs::exists(ran), c.rc == 5) << "what ran";
    }
}

TEST(ProgramsFromTheStation, TheBrowserIsLookedUpOnPath) {
    FixtureStation st;
    const fs::path ran = st.root() / "ran.txt";
    script(st.root() / "bin" / "station-browser", ran);
    ScopedEnv path("PATH", (st.root() / "bin").string() + ":/usr/bin:/bin");
    ScopedEnv browser("STATION_BROWSER", "station-browser");
    EXPECT_EQ(ExecBrowser("page.htm"), 5);
    EXPECT_TRUE(fs::exists(ran));
    EXPECT_EQ(ExecCmd("station-browser", "page.htm"), -1) << "a setting's program never is";
}
