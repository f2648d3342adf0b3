// A day file shared by the stations of a facility, and a day file or template
// far larger than its format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FixtureStation.h"
#include "MenuDayText.h"
#include "ScriptedMenuHost.h"
#include "menu/core/DayStore.h"
#include "menu/core/MenuSettings.h"
#include "menu/core/MenuState.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Fields.h"
#include "platform/core/FixedEditModel.h"

namespace ltc::menu {
namespace {

namespace fs = std::filesystem;
using test::FixtureStation;
using test::ScopedEnv;

// The day file both stations open, as a station path. Each station reaches it through its own
// root, because save() sets STATION_ROOT to that root.
const std::string kDay = "c:\\qmt\\menu\\smenu1\\M4T1.1";

// Builds a whole day in which each record reads "<mark> line <n>", padded or cut to 224
// characters, so every line differs from the others by its number and its mark.
std::string day(const std::string& mark) {
    return test::menuDayText([&](int n) { return padCut(mark + " line " + std::to_string(n), 224); });
}

std::string withLine(std::string text, int line1, const std::string& content) {
    text.replace(std::size_t(line1 - 1) * 226, 224, padCut(content, 224));
    return text;
}

// One station: the day as it loaded it and its grid.
struct Station {
    fs::path root;
    MenuState st;
    FixedEditModel grid;
    ScriptedDialogs dlg{"mealplot"};
    // The saved text, the current text and the grid all start as the loaded day, as if the station
    // had just opened it and changed nothing.
    Station(const fs::path& r, const std::string& loaded) : root(r) {
        st.DayFile = kDay;
        st.SavedText = loaded;
        st.MenuText = loaded;
        grid.setText(loaded);
    }
    // Changes one record in the grid only and marks the state dirty. SavedText and MenuText stay
    // as loaded until save().
    void edit(int line1, const std::string& content) {
        grid.setText(withLine(grid.text(), line1, content));
        st.Dirty = 1;
    }
    // STATION_ROOT is set only while the save runs, so two Station objects can save one after the
    // other, each against its own root.
    SaveStatus save() {
        ScopedEnv env("STATION_ROOT", root.string());
        return savecpl(st, dlg, grid);
    }
};

TEST(SharedDay, TwoStationsSaveTheLinesEachChanged) {
    // Two station roots whose drive c is one shared folder.
    FixtureStation share;
    // The shared day starts as day("first"), the same text that both stations load below.
    share.write(kDay, day("first"));
    const fs::path rootA = share.root() / "stationA", rootB = share.root() / "stationB";
    fs::create_directories(rootA);
    fs::create_directories(rootB);
    // Both roots link their c to the same folder, so the two stations read and write one file.
    fs::create_directory_symlink(share.root() / "c", rootA / "c");
    fs::create_directory_symlink(share.root() / "c", rootB / "c");

    Station a(rootA, day("first")), b(rootB, day("first"));
    a.edit(4, "A's breakfast");
    a.edit(6, "A's juice");
    b.edit(5, "B's starch");
    b.edit(6, "B's juice");
    b.dlg.addAnswer("Yes");
    // A saves first, while the file still matches what it loaded, so it is asked nothing.
    EXPECT_EQ(a.save(), SaveStatus::Saved);
    EXPECT_EQ(b.save(), SaveStatus::Saved);

    const std::string both = withLine(withLine(withLine(day("first"), 4, "A's breakfast"), 5, "B's starch"), 6,
                                      "B's juice");
    EXPECT_EQ(share.read(kDay), both) << "A's line 4 stays; the line both changed takes B's text once B said so";
    // B sees exactly one dialog, the conflict question naming the day file.
    EXPECT_EQ(b.dlg.texts(), std::vector<std::string>{kDay +
                                                      " was changed by another station on lines changed here too.  "
                                                      "Yes=Save File Anyway.  No=Do Not Save Now."});
    EXPECT_EQ(b.grid.text(), both) << "the grid shows the merged day";
    EXPECT_EQ(b.st.SavedText, both);
    EXPECT_EQ(b.st.Dirty, 0);
    // A saves again after one more edit: B's lines stay too.
    a.edit(7, "A's milk");
    EXPECT_EQ(a.save(), SaveStatus::Saved);
    EXPECT_EQ(share.read(kDay), withLine(both, 7, "A's milk"));
    EXPECT_TRUE(a.dlg.texts().empty());
}

// The peak resident size of this process in kB.
long peakKb() {
    // Linux only: VmHWM in /proc/self/status is the resident high-water mark of the process.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Writes a file of nothing but line feeds, megabytes times 1 MiB, after creating its parent
// folders. 200 gives a 200 MiB file.
void writeLineFeeds(const fs::path& p, std::size_t megabytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    // One 1 MiB chunk is reused for every write, so the writer itself never holds more than one
    // chunk.
    const std::string chunk(1u << 20, '\n');
    for (std::size_t i = 0; i < megabytes; ++i) out.write(chunk.data(), std::streamsize(chunk.size()));
}

TEST(MemoryBound, ADayFileAndTemplateOfLineFeedsAreReadOnlyAsFarAsTheirFormat) {
    FixtureStation fs;
    MenuState st;
    test::ScriptedMenuHost host{"mealplot", {}, &st};
    st.Setup.FacCode = "1";
    // Forty empty folder slots, except slot 6 (c:\qmt\menu) and slot 23 (c:\qmt\prog), the only
    // two this test sets.
    st.Setup.FolderTab.assign(40, "");
    st.Setup.FolderTab[6] = "c:\\qmt\\menu";
    st.Setup.FolderTab[23] = "c:\\qmt\\prog";
    // Makes the prog\setup folder exist before putset runs.
    fs.write("c:\\qmt\\prog\\setup\\.keep", "");
    st.Boxes.Form1.Text1 = "4";
    st.Boxes.Form1.Text2 = "1";
    ASSERT_TRUE(putset(st, host.dialogs()));
    // Both the day file and the template are 200 MiB of line feeds, far longer than any day.
    writeLineFeeds(fs.hostPath(kDay), 200);
    writeLineFeeds(fs.hostPath("c:\\qmt\\menu\\stemp1.1"), 200);

    // The peak so far is forgotten: only what the load takes counts.
    std::ofstream("/proc/self/clear_refs") << "5";
    // Read right after the reset, so this value counts only what is resident now.
    const long before = peakKb();
    // A value of -1 would mean the status file had no VmHWM line, and nothing could be measured.
    ASSERT_GT(before, 0);
    EXPECT_EQ(loadfil(st, host), LoadStatus::Loaded);
    // Line feeds carry no record content, so the grid loads as a day whose every record is blank.
    EXPECT_EQ(host.model.text(), test::menuDayText([](int) { return std::string(); }));
    host.model.setText(withLine(host.model.text(), 4, "edited"));
    st.Dirty = 1;
    // The save of this one edit must also stay within the bound checked below.
    EXPECT_EQ(savecpl(st, host.dlg, host.model), SaveStatus::Saved);
    const long peak = peakKb();
    // Either file is 200 MiB, twice this 100 MiB bound, so a load or save that read either file
    // whole would fail here.
    EXPECT_LT(peak, 100 * 1024) << "peak resident size " << peak << " kB (before the load " << before << " kB)";
    // The saved day is cut back to 130 records of 226 bytes, 29380 bytes in all.
    EXPECT_EQ(fs::file_size(fs.hostPath(kDay)), 130u * 226u);
    // Removes the 200 MiB template as soon as the test no longer needs it.
    fs::remove(fs.hostPath("c:\\qmt\\menu\\stemp1.1"));
}

}  // namespace
}  // namespace ltc::menu
