// The sibling test program every launcher test relies on: what it logs and
// what each scenario action leaves in the station.
#include <gtest/gtest.h>

#include "FixtureStation.h"
#include "Siblings.h"
#include "platform/core/Process.h"

namespace ltc::test {
namespace {

constexpr const char* kSetup = "c:\\qmt\\setup\\F.VKT";
constexpr const char* kRecord = "c:\\qmt\\resdata\\data4\\10234.~4";

// A setup file of 43 slots: 2 resident data, 23 programs; resident 10234 on
// roster record 3.
std::string setupFile() {
    std::vector<std::string> rec(200, "");
    rec[0] = "4   143 13   2 10234";
    rec[3] = "Maple Grove Care Center";
    rec[4] = "12";
    // Every slot first gets a placeholder path in record 5 + i. The three assignments after the
    // loop then override slots 23, 2 and 1, so they must come after it.
    for (int i = 1; i <= 43; ++i) rec[std::size_t(4 + i)] = "c:\\qmt\\slot" + std::to_string(i);
    rec[4 + 23] = "c:\\qmt\\prog";
    rec[4 + 2] = "c:\\qmt\\resdata";
    rec[4 + 1] = "c:\\qmt\\setup";
    // Every record is padded to 30 columns and given a CR LF, so each takes 32 bytes; the record 1
    // check in the scenario test reads its first 32 bytes.
    return fixedLines(rec, 30);
}

struct Station {
    FixtureStation st;
    SiblingPrograms progs{st, "c:\\qmt\\prog"};
    Station() {
        st.write(kSetup, setupFile());
        // 831 record lines of 80 columns; each takes 82 bytes with its line end, which is the
        // stride recordLine uses.
        st.write(kRecord, fixedLines(std::vector<std::string>(831, "line"), 80));
        st.write("c:\\qmt\\prog\\setup\\HYDSet.4", "");
    }
    // Returns the program's exit code. A name that was never installed gives -1.
    int run(const std::string& name) { return ExecCmd("c:\\qmt\\prog\\" + name + ".exe"); }
    std::string recordLine(int n) const { return st.read(kRecord).substr(std::size_t(n - 1) * 82, 82); }
};

TEST(SiblingProgram, LogsItsNameAndTheResidentItWasHanded) {
    Station s;
    s.progs.install({"halbrit", "quorin"});
    EXPECT_EQ(s.run("halbrit"), 0);
    EXPECT_EQ(s.run("quorin"), 0);
    // Each run logs the program's name and the hand-over text built from the setup file's roster
    // record and resident id, with an empty third field.
    EXPECT_EQ(s.progs.runs(), (std::vector<SiblingRun>{{"halbrit", "3   2 10234  ", ""}, {"quorin", "3   2 10234  ", ""}}));
    EXPECT_EQ(s.run("missing"), -1);  // not installed: nothing starts, nothing logged
    EXPECT_EQ(s.progs.names().size(), 2u);
}

TEST(SiblingProgram, ScenarioActions) {
    Station s;
    s.progs.install({"fenwa", "vunt", "other"});
    // Each line is tab-separated: the program, an action and its arguments. A line starting with #
    // is ignored, and only the lines naming the program being run take effect.
    s.progs.setScenario(
        "# only fenwa's and vunt's lines run for them\n"
        "fenwa\tcopy\tc:\\qmt\\seen.txt\n"
        "fenwa\tline\t60\t11\tPRUNE JUICE\n"
        "fenwa\tflag\tgofax\n"
        "fenwa\ttouch\tc:\\QMT\\other.4\n"
        "fenwa\tcode\t23\n"
        "fenwa\tsleep\t10\n"
        "fenwa\texit\t7\n"
        "fenwa\tflag\tnever\n"
        "vunt\tsetup1\t16\t20001  \n"
        "vunt\tunflag\tgofax\n"
        "vunt\tremove\tc:\\QMT\\other.4\n"
        "other\tline\t2\t5\tX\n");
    const std::string before = s.st.read(kRecord);
    // The "exit 7" action sets the exit code and stops the run, so the "flag never" line after it
    // has no effect (checked at the end of this block).
    EXPECT_EQ(s.run("fenwa"), 7);
    EXPECT_EQ(s.st.read("c:\\qmt\\seen.txt"), before);
    EXPECT_EQ(s.recordLine(60), "line      PRUNE JUICE" + std::string(59, ' ') + "\r\n");
    EXPECT_EQ(s.st.read(kRecord).size(), before.size());
    EXPECT_TRUE(s.st.exists("c:\\qmt\\prog\\setup\\gofax.4"));
    EXPECT_TRUE(s.st.exists("c:\\qmt\\other.4"));  // the folder as spelled on disk
    // The "code" action writes its number, followed by a blank, to jjj.4 in the programs' setup
    // folder.
    EXPECT_EQ(s.st.read("c:\\qmt\\prog\\setup\\jjj.4"), "23 ");
    EXPECT_FALSE(s.st.exists("c:\\qmt\\prog\\setup\\never.4"));

    EXPECT_EQ(s.run("vunt"), 0);
    // "setup1 16" overwrites record 1 of the setup file from column 16, putting 20001 where 10234
    // stood. The rest of the 30 columns and the CR LF stay as they were.
    EXPECT_EQ(s.st.read(kSetup).substr(0, 32), "4   143 13   2 20001" + std::string(10, ' ') + "\r\n");
    EXPECT_FALSE(s.st.exists("c:\\qmt\\prog\\setup\\gofax.4"));
    EXPECT_FALSE(s.st.exists("c:\\qmt\\other.4"));
    EXPECT_EQ(s.recordLine(2).substr(0, 5), "line ");  // other's lines are not vunt's
    // Every scenario line was understood and run without error.
    EXPECT_EQ(s.progs.errors(), "");
}

}  // namespace
}  // namespace ltc::test
