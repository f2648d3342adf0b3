// The file layer tried the way a careless installer or a hostile user would:
// links inside and outside a drive, a save killed part way, values far out
// of range.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include "FixtureStation.h"
#include "platform/core/Fields.h"
#include "platform/core/Process.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordWrites.h"
#include "platform/core/StationPath.h"
#include "platform/core/share/AtomicSave.h"

using namespace ltc;
using ltc::test::FixtureStation;
namespace fs = std::filesystem;

namespace {

// Reads the host file directly, past the station path layer, so the test sees the bytes really on
// disk; a file that cannot be opened reads as empty.
std::string readHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, so a fixture can put a file anywhere under the station root,
// inside a drive or not.
void writeHost(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

// Each case goes through every way in shown here: with the link's target inside drive c all of
// them succeed, with it outside each one refuses.
TEST(Links, APathResolvesToItsRealLocationInsideItsDrive) {
    struct Case {
        const char* name;
        bool inside;  // the link's target lies inside drive c
        bool folderLink;
    };
    const Case kCases[] = {
        {"a file linked to a shared copy in the drive", true, false},
        {"a file linked outside the station root", false, false},
        {"a folder linked outside the station root", false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        const fs::path outside = st.root() / "elsewhere";
        const fs::path target = c.inside ? st.hostPath("c:\\share\\M1T1.1") : outside / "M1T1.1";
        writeHost(target, "AAAA\r\nBBBB\r\n");
        fs::create_directories(st.hostPath("c:\\menu"));
        const fs::path link = c.folderLink ? st.hostPath("c:\\menu\\smenu1") : st.hostPath("c:\\menu\\M1T1.1");
        // In the folder case the link is the folder smenu1 itself, so only a middle part of the
        // path leads out of the drive.
        if (c.folderLink) fs::create_directory_symlink(outside, link);
        else fs::create_symlink(target, link);
        const std::string path = c.folderLink ? "c:\\menu\\smenu1\\M1T1.1" : "c:\\menu\\M1T1.1";

        // Read.
        EXPECT_EQ(fileExists(path), c.inside);
        // SIZE_MAX lifts the size limit, so only where the link leads decides the result.
        EXPECT_EQ(loadFile(path, SIZE_MAX).has_value(), c.inside);
        EXPECT_EQ(RecordFile::openRead(path, 6).has_value(), c.inside);
        // Record write.
        auto rw = RecordWrites::open(path, 6);
        EXPECT_EQ(rw.has_value(), c.inside);
        if (rw) {
            rw->write(2, "XXXX\r\n");
            ScriptedDialogs dialogs;
            EXPECT_TRUE(rw->save(dialogs));
        }
        // Ends the record writer before the whole-file save, which builds its content from the
        // target's bytes after the record save plus a third line.
        rw.reset();
        // Whole-file save.
        EXPECT_EQ(static_cast<bool>(saveFileAtomic(path, readHost(target) + "CCCC\r\n")), c.inside);

        // Writes reach the link's target rather than replacing the link with a plain file.
        EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
        // Outside the drive the target keeps its first bytes: nothing wrote through the link.
        EXPECT_EQ(readHost(target), c.inside ? "AAAA\r\nXXXX\r\nCCCC\r\n" : "AAAA\r\nBBBB\r\n");
        // A save's temporary file would lie in the target's folder, so that folder must hold the
        // target alone.
        for (const auto& e : fs::directory_iterator(target.parent_path()))
            EXPECT_EQ(e.path().filename(), target.filename()) << "no temporary file left beside the target";
    }
}

// Here the drive folder s under the station root is itself the link; reads and atomic saves
// through it are expected to reach the share.
TEST(Links, ADriveFolderMayBeALinkToAShare) {
    FixtureStation st;
    const fs::path share = st.root() / "mounted-share";
    writeHost(share / "qmt" / "day", "old");
    fs::create_directory_symlink(share, st.root() / "s");
    EXPECT_EQ(loadFile("s:\\qmt\\day", SIZE_MAX), "old");
    ASSERT_TRUE(saveFileAtomic("s:\\qmt\\day", "new"));
    EXPECT_EQ(readHost(share / "qmt" / "day"), "new");
}

// Running a program may follow a link out of the drive where reading may not; the ".exe" path is
// expected to run the host file named tool and return its exit status 7.
TEST(Links, AProgramFolderMayLinkToProgramsInstalledElsewhere) {
    FixtureStation st;
    const fs::path installed = st.root() / "opt-programs";
    writeHost(installed / "tool", "#!/bin/sh\nexit 7\n");
    // Without execute permission the script could not be run.
    fs::permissions(installed / "tool", fs::perms::owner_all);
    fs::create_directory_symlink(installed, st.hostPath("c:\\prog"));
    EXPECT_EQ(ExecCmd("c:\\prog\\tool.exe"), 7);
    EXPECT_FALSE(fileExists("c:\\prog\\tool")) << "as a file to read it still lies outside the drive";
}

TEST(AtomicSave, AKilledSaveLeavesTheOldFileAndItsTemporaryIsClearedLater) {
    FixtureStation st;
    st.write("c:\\menu\\M1T1.1", "old day");
    // The save runs in a child process so it can be killed part way while the test process lives
    // on.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The save stops between writing its temporary file and the rename.
        AtomicSaveBatch batch;
        // 1 << 20 bytes gives the temporary a size nothing else in the folder has; _exit skips
        // exit handlers, so the child runs none of the test teardown.
        if (!batch.add("c:\\menu\\M1T1.1", std::string(1 << 20, 'n'))) _exit(2);
        // Waits for the signal without ever finishing the batch.
        for (;;) pause();
    }
    // Wait until the temporary file is whole, then kill the saving program.
    const fs::path folder = st.hostPath("c:\\menu");
    fs::path temp;
    // Polls at most 500 times, 10 ms apart, about five seconds, for a non-target file of exactly
    // that size.
    for (int i = 0; i < 500 && temp.empty(); ++i) {
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename() != "M1T1.1" && fs::file_size(e.path()) == (1u << 20)) temp = e.path();
        if (temp.empty()) usleep(10000);
    }
    // SIGKILL cannot be caught, so the child cleans nothing up and the temporary stays as a crash
    // would leave it.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_FALSE(temp.empty());
    // Death by the signal rather than by _exit(2) shows the add had not failed.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(st.read("c:\\menu\\M1T1.1"), "old day");

    // A fresh temporary file may belong to a save still running: it stays.
    ASSERT_TRUE(saveFileAtomic("c:\\menu\\M1T1.1", "second"));
    EXPECT_TRUE(fs::exists(temp));
    // One older than ten minutes is a killed save's: the next save removes it.
    fs::last_write_time(temp, fs::file_time_type::clock::now() - std::chrono::minutes(11));
    // Just as old, but named for another target, so the clearing must leave it.
    const fs::path otherTarget = folder / ".M2T1.1.abcdef";
    writeHost(otherTarget, "another file's");
    fs::last_write_time(otherTarget, fs::file_time_type::clock::now() - std::chrono::minutes(11));
    ASSERT_TRUE(saveFileAtomic("c:\\menu\\M1T1.1", "third"));
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_TRUE(fs::exists(otherTarget)) << "only the temporaries of the same target";
    EXPECT_EQ(st.read("c:\\menu\\M1T1.1"), "third");
}

TEST(Fields, RoundHalfEvenHoldsValuesBeyondALong) {
    struct Case { double v; long want; };
    const Case kCases[] = {
        {1e300, LONG_MAX}, {-1e300, LONG_MIN}, {9.3e18, LONG_MAX}, {-9.3e18, LONG_MIN},
        {2.5, 2}, {3.5, 4}, {-2.5, -2},
    };
    for (const auto& c : kCases) EXPECT_EQ(roundHalfEven(c.v), c.want) << c.v;
    EXPECT_EQ(roundHalfEven(std::nan("")), 0);
}

TEST(RecordShapes, CheckedAndBroughtToShape) {
    const RecordShape lines{6, 3, true};       // three lines of four characters
    const RecordShape settings{6, 3, false};  // records whose line end may be missing
    struct Case {
        const char* name;
        std::string bytes;
        bool linesInShape, settingsInShape;
        std::string shapedLines;  // empty: damaged, refused
    };
    const Case kCases[] = {
        {"CR LF", "AAAA\r\nBBBB\r\nCCCC\r\n", true, true, "AAAA\r\nBBBB\r\nCCCC\r\n"},
        {"LF only", "AAAA\nBBBB\nCCCC\n", false, false, "AAAA\r\nBBBB\r\nCCCC\r\n"},
        {"CR only", "AAAA\rBBBB\rCCCC\r", false, false, "AAAA\r\nBBBB\r\nCCCC\r\n"},
        {"no line ends, whole lines", "AAAABBBBCCCC", false, true, "AAAA\r\nBBBB\r\nCCCC\r\n"},
        {"no line ends, two whole lines", "AAAABBBB", false, true, "AAAA\r\nBBBB\r\n    \r\n"},
        {"no line ends, not whole lines", "AAAAAABBBBB", false, true, ""},
        {"no line ends, more lines than the format", "AAAABBBBCCCCDDDD", false, true, ""},
        {"no line ends, less than a line", "AA", false, true, ""},
        {"short", "AA\r\n", false, false, "AA  \r\n    \r\n    \r\n"},
        {"empty", "", false, true, "    \r\n    \r\n    \r\n"},
        {"long lines", "AAAAAAAA\r\nB\r\n", false, false, "AAAA\r\nB   \r\n    \r\n"},
    };
    // The lines shape accepts only exact CR LF records of full width; the settings shape also
    // accepts every text here with no line end at all, whole records or not.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordsInShape(c.bytes, lines), c.linesInShape);
        EXPECT_EQ(recordsInShape(c.bytes, settings), c.settingsInShape);
        // For lines, only texts without any line end whose length is not whole records of the
        // format are damaged; the empty text is not, and becomes three blank lines.
        EXPECT_EQ(shapeDamaged(c.bytes, lines), c.shapedLines.empty());
        EXPECT_FALSE(shapeDamaged(c.bytes, settings)) << "a settings file's records may lack their line ends";
        // Shaping turns LF or CR alone into CR LF, pads short lines and cuts long ones to four
        // characters, and adds blank lines up to three.
        if (!c.shapedLines.empty()) { EXPECT_EQ(shapeRecords(c.bytes, lines), c.shapedLines); }
        EXPECT_TRUE(recordsInShape(shapeRecords(c.bytes, settings), settings));
    }
    // The fill supplies missing records by position: two whole records take places 1 and 2, and
    // the third comes from the fill's third line.
    EXPECT_EQ(shapeRecords("AAAABBBB", lines, "tttt\r\nuuuu\r\nvvvv\r\n"), "AAAA\r\nBBBB\r\nvvvv\r\n")
        << "whole lines without line ends: the missing ones from the fill";
    // The width in the message is the record length 226 less the two bytes of CR LF.
    EXPECT_EQ(damagedShapeMessage("c:\\menu\\M1T1.1", RecordShape{226, 130, true}),
              "c:\\menu\\M1T1.1 is damaged: it has no line ends and is not whole lines of 224 characters.");
    EXPECT_EQ(shapeRecords("AAAA\n", lines, "tttt\r\nuuuu\r\nvvvv\r\n"), "AAAA\r\nuuuu\r\nvvvv\r\n")
        << "missing lines come from the fill";
    // The record check that readers of read-only files use.
    EXPECT_EQ(checkRecordLines("", 4, 3), 1);
    EXPECT_EQ(checkRecordLines("AAAA\r\nBBBB\r\n", 4, 3), 0) << "ends early after whole lines";
    EXPECT_EQ(checkRecordLines("AAAA\r\nBB\r\n", 4, 3), 2);
    EXPECT_EQ(checkRecordLines("AAAA\nBBBB\n", 4, 3), 1);
    EXPECT_EQ(checkRecordLines("AAAA\r\nB\rBB\r\n", 4, 3), 2) << "a CR inside a line";
    EXPECT_EQ(checkRecordLines("AAA\n\r\nBBBB\r\n", 4, 3), 1) << "an LF inside a line";
}

namespace {

struct ReadCase {
    const char* name;
    std::string stored;
    std::optional<std::string> read;  // nothing: refused
    bool damaged;
};

}  // namespace

// Both ways into a file for record writes, the reading one and the one that
// opens the file itself, bring it to shape or refuse it alike; what comes
// back of a text of lines is its format's lines, nothing beyond.
TEST(RecordShapes, TheReadersForRecordWritesShapeOrRefuse) {
    const RecordShape lines{6, 3, true};
    const ReadCase kCases[] = {
        {"in shape", "AAAA\r\nBBBB\r\nCCCC\r\n", "AAAA\r\nBBBB\r\nCCCC\r\n", false},
        {"in shape, more after its lines", "AAAA\r\nBBBB\r\nCCCC\r\nDDDD\r\nmore", "AAAA\r\nBBBB\r\nCCCC\r\n", false},
        {"LF only", "AAAA\nBBBB\n", "AAAA\r\nBBBB\r\nffff\r\n", false},
        {"whole lines without line ends", "AAAABBBBCCCC", "AAAA\r\nBBBB\r\nCCCC\r\n", false},
        {"no line ends and not whole lines", "AAAABBBBCC", std::nullopt, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write("c:\\f\\file", c.stored);
        // Starts as the opposite of the expected value, so the check proves loadRecordText sets it
        // in every case.
        bool damaged = !c.damaged;
        std::string asStored;
        // The fill gives "ffff" lines; in the LF-only case the missing third line comes from it.
        const auto read = loadRecordText("c:\\f\\file", lines, [] { return std::string("ffff\r\nffff\r\nffff\r\n"); },
                                         &asStored, &damaged);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(damaged, c.damaged);
        // The bytes as stored come back even when the text is refused.
        EXPECT_EQ(asStored, c.stored);
        EXPECT_EQ(st.read("c:\\f\\file"), c.stored) << "reading writes nothing";

        // Opening for record writes refuses exactly the damaged case.
        auto file = RecordWrites::open("c:\\f\\file", lines);
        EXPECT_EQ(file.has_value(), !c.damaged);
        if (c.damaged) { EXPECT_EQ(st.read("c:\\f\\file"), c.stored) << "a damaged file is left as it is"; }
    }
    FixtureStation st;
    // A missing file gives no text, and the fill and out-arguments may be left off.
    EXPECT_FALSE(loadRecordText("c:\\f\\missing", lines));
}

// loadFileHead(path, 3, 20) takes at most three lines and 20 bytes, with CR LF, LF or CR alone
// each ending a line; more tells whether bytes follow the window.
TEST(FileHead, AWindowHoldsItsLinesAndItsSaveKeepsTheRest) {
    struct Case {
        const char* name;
        std::string stored;
        std::string head;
        bool more;
    };
    const Case kCases[] = {
        {"fewer lines than the window holds", "a\r\nb\r\n", "a\r\nb\r\n", false},
        {"just its lines", "a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n", false},
        {"more lines", "a\r\nb\r\nc\r\nd\r\ne", "a\r\nb\r\nc\r\n", true},
        {"LF only", "a\nb\nc\nd\n", "a\nb\nc\n", true},
        {"CR only", "a\rb\rc\rd\r", "a\rb\rc\r", true},
        {"past the limit", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaaaaaaaaaa", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        FixtureStation st;
        st.write("c:\\f\\list", c.stored);
        const auto head = loadFileHead("c:\\f\\list", 3, 20);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->bytes, c.head);
        EXPECT_EQ(head->more, c.more);
        // The window's edits are of the same length; the file keeps what
        // follows them.
        std::string edited = head->bytes;
        edited[0] = 'X';
        // The third argument is the length of the head as read; those bytes give way to the edit
        // and the rest of the file follows unchanged.
        ASSERT_TRUE(saveFileHead("c:\\f\\list", edited, head->bytes.size()));
        EXPECT_EQ(st.read("c:\\f\\list"), "X" + c.stored.substr(1));
    }
    FixtureStation st;
    st.write("c:\\f\\other", "");
    EXPECT_FALSE(loadFileHead("c:\\f\\missing", 3, 20));
    ASSERT_TRUE(saveFileHead("c:\\f\\new", "fresh", 5)) << "a file that is not there has no rest to keep";
    EXPECT_EQ(st.read("c:\\f\\new"), "fresh");
}

TEST(FileHead, AFileIsReadPieceByPiece) {
    FixtureStation st;
    std::string big;
    // 200000 bytes cycling through a to z, large enough to be expected in more than one piece.
    for (int i = 0; i < 200000; ++i) big += char('a' + i % 26);
    st.write("c:\\f\\big", big);
    std::string again;
    std::size_t largest = 0;
    ASSERT_TRUE(readFilePieces("c:\\f\\big", [&](std::string_view piece) {
        again += piece;
        largest = std::max(largest, piece.size());
        return true;
    }));
    EXPECT_EQ(again, big);
    // A largest piece smaller than the whole shows the file came in several pieces.
    EXPECT_LT(largest, big.size());
    int pieces = 0;
    // The callback returns true for the first piece and false for the second; stopping early still
    // counts as success.
    ASSERT_TRUE(readFilePieces("c:\\f\\big", [&](std::string_view) { return ++pieces < 2; }));
    EXPECT_EQ(pieces, 2) << "the reader stops the reading";
    EXPECT_FALSE(readFilePieces("c:\\f\\missing", [](std::string_view) { return true; }));
}
