// The mouse-up hand-off: which selections reach vorlix, widened how far, and
// the export file's bytes; vorlix started without carebook waiting for it.
#include "record/core/HandOff.h"

#include <cerrno>
#include <chrono>
#include <sys/wait.h>
#include <thread>

#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "ScriptedRecordHost.h"
#include "Siblings.h"
#include "platform/core/Process.h"
#include "platform/core/RecordFile.h"
#include "record/core/RecordLines.h"
#include "record/core/RecordStore.h"
#include "record/core/StationContext.h"

namespace ltc::record {
namespace {

using namespace test;

const std::string k255(1, char(255));
const std::string kTee(1, char(195));
const std::string kHBar(1, char(196));

// Line 500 is one field of 80 characters with no marker at all; line 100
// holds a left tee at column 40, a 255 and box characters further on.
std::string handOffRecord() {
    std::string text = recordText({{2, {15, "Eleanor Whitfield"}},
                                   {100, {12, "weight 142.5 lbs"}},
                                   {100, {40, kTee + "after the tee " + k255 + " and " + kHBar + kHBar}},
                                   {767, {2, "shift report"}},
                                   {768, {2, "PCN \"sulfa\" drugs"}}});
    text.replace(std::size_t(recordOffset(500, 1)), 80, std::string(80, 'x'));
    return text;
}

// The fixture's marks as vorlix gets them.
std::string plain(std::string t) {
    for (char& c : t) {
        const auto u = (unsigned char)c;
        if (u == 179 || u == 195) c = '|';
        else if (u == 196) c = '-';
        else if (u == 255) c = ' ';
    }
    return t;
}

class HandOff : public ::testing::Test {
protected:
    void SetUp() override {
        layStation(st);
        st.write(recordPath(), handOffRecord());
        progs.install({"vorlix"});
        progs.setScenario("vorlix\tsleep\t1500\nvorlix\ttouch\tc:\\qmt\\vorlix.done\n");
        ASSERT_EQ(setfac(s, host), SetfacOutcome::Ready);
        ASSERT_EQ(LoadRec(s, host), LoadOutcome::Done);
        ASSERT_EQ(s.ResName, "Eleanor Whitfield");
    }
    // Selects length characters from line, column and releases the mouse.
    void select(int line, int col, int length) {
        host.setSelStart(int(recordOffset(line, col)));
        host.setSelLength(length);
        RichTextBox1_MouseUp(s, host, host.model.SelText());
    }
    std::string field(int line, int col, int width) const { return recordField(handOffRecord(), line, col, width); }
    FixtureStation st;
    SiblingPrograms progs{st, "c:\\qmt\\prog"};
    RecordState s;
    ScriptedRecordHost host;
};

TEST_F(HandOff, SelectionsAndTheExportFile) {
    struct Case {
        const char* name;
        int line, col, length;
        std::string exported;  // empty: nothing handed off
    };
    progs.setScenario("");  // each vorlix ends at once
    const std::string name = "-Eleanor Whitfield\r\n";
    const Case kCases[] = {
        {"a plain click gathers at most 49", 500, 70, 0, ""},
        {"a plain click after a marker", 100, 40, 0, ""},
        {"49 after a marker stay", 100, 2, 49, ""},
        {"50 after a marker go, the bar in front", 100, 2, 50, "\"Wgts" + name + "|" + plain(field(100, 2, 50)) + "\"\r\n"},
        {"30 with 25 before them", 100, 36, 30, "\"Wgts" + name + "|" + plain(field(100, 11, 55)) + "\"\r\n"},
        {"widened by 49 at most", 500, 70, 1, "\"Bedfolio" + name + "|" + std::string(50, 'x') + "\"\r\n"},
        {"line 767", 767, 2, 60, "\"Bedfolio" + name + "|" + field(767, 2, 60) + "\"\r\n"},
        {"line 768, a double quote as it stands", 768, 2, 60, "\"Allergies" + name + "|" + field(768, 2, 60) + "\"\r\n"},
        {"across a line end", 766, 40, 60,
         "\"ShiftRep" + name + "|" + plain(field(766, 2, 79)) + "\r\n" + plain(field(767, 1, 17)) + "\"\r\n"},
        {"before position 52 nothing", 1, 2, 70, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        (void)deleteFile(kExportPath);
        const std::string before = host.editorText();
        select(c.line, c.col, c.length);
        EXPECT_EQ(st.read(kExportPath), c.exported);
        EXPECT_EQ(st.exists(kExportPath), !c.exported.empty());
        EXPECT_EQ(host.editorText(), before);
    }
    EXPECT_TRUE(host.boxes.shown().empty());
}

TEST_F(HandOff, VorlixStartsWithoutWaitingAndLeavesNoChild) {
    select(100, 2, 50);
    // vorlix is still asleep: carebook did not wait for it.
    EXPECT_FALSE(st.exists("c:\\qmt\\vorlix.done"));
    // Nothing of it stays a child of ours to be reaped.
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    for (int i = 0; i < 100 && !st.exists("c:\\qmt\\vorlix.done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(st.exists("c:\\qmt\\vorlix.done"));
    EXPECT_EQ(progs.names(), std::vector<std::string>{"vorlix"});
}

TEST_F(HandOff, AnExportThatCannotBeWrittenStartsNoVorlix) {
    std::filesystem::remove_all(st.hostPath("c:\\qmt\\vorlix"));
    std::filesystem::create_directories(st.hostPath("c:\\qmt\\vorlix"));  // a folder where the file goes
    select(100, 2, 50);
    EXPECT_EQ(host.boxes.texts(), std::vector<std::string>{"c:\\qmt\\vorlix could not be written."});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(progs.names().empty());
}

TEST_F(HandOff, AMissingVorlixIsPassedOver) {
    std::filesystem::remove(st.hostPath("c:\\qmt\\prog\\vorlix.exe"));
    select(100, 2, 50);
    EXPECT_TRUE(st.exists(kExportPath));
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_FALSE(startDetached("c:\\qmt\\prog\\vorlix.exe"));
}

}  // namespace
}  // namespace ltc::record
