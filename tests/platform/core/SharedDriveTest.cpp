// The start-up's look at the file system under a station's folders: which
// mounts keep a record lock from reaching the other stations, and that each
// such drive is told of once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>

#include "FixtureStation.h"
#include "platform/core/SharedDrive.h"
#include "platform/core/share/SharedRead.h"

namespace ltc {
namespace {

namespace fs = std::filesystem;
using test::FixtureStation;

// Values the magicOf callbacks below return for a path, named for the file system each one makes
// the path seem to lie on.
constexpr unsigned long kFuse = 0x65735546, kCifs = 0xFF534D42, kExt4 = 0xEF53;

// Each mountinfo line is read field by field; a line that does not have that form is dropped, so
// four lines give three entries.
TEST(SharedDrive, MountInfoLines) {
    const std::string text =
        "22 1 0:21 / / rw,relatime - ext4 /dev/sda1 rw\n"
        "40 22 0:40 / /mnt/care\\040share rw,relatime shared:7 master:2 - cifs //srv/care rw,vers=3.1.1,nobrl\n"
        "not a mount line\n"
        "41 22 0:41 / /home/nurse/.smb rw,nosuid - fuse.smbnetfs smbnetfs rw,user_id=0\n";
    // For the cifs entry, "\040" in the mount point becomes a blank. The optional fields "shared:7
    // master:2" before the "-" are passed over. The options join the mount's own list
    // "rw,relatime" with the list after the source.
    const auto m = parseMountInfo(text);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].mountPoint, "/mnt/care share") << "the escaped blank is undone";
    EXPECT_EQ(m[1].fsType, "cifs");
    EXPECT_EQ(m[1].source, "//srv/care");
    EXPECT_EQ(m[1].options, "rw,relatime,rw,vers=3.1.1,nobrl") << "optional fields skipped, both option lists kept";
    EXPECT_EQ(m[2].fsType, "fuse.smbnetfs");
}

// The mount holding a path is the one with the longest mount point that the path equals or
// continues with a '/'. Where two entries share a point, the later one wins, as a later mount
// covers an earlier one.
TEST(SharedDrive, TheMountAPathLiesOn) {
    const auto m = parseMountInfo(
        "1 0 0:1 / / rw - ext4 /dev/sda1 rw\n"
        "2 1 0:2 / /mnt/a rw - cifs //s/a rw\n"
        "3 1 0:3 / /mnt/a/b rw - cifs //s/b rw\n"
        "4 1 0:4 / /mnt/a rw - fuse.smbnetfs smbnetfs rw\n");
    struct Case { const char* path; const char* source; };
    // "/mnt/ab" is not under "/mnt/a" because the next character is 'b', not '/', so only the root
    // mount holds it.
    const Case kCases[] = {
        {"/mnt/a", "smbnetfs"},           // the later of two mounts on one point
        {"/mnt/a/x/y", "smbnetfs"},
        {"/mnt/a/b/c", "//s/b"},          // the longest mount point that holds it
        {"/mnt/ab", "/dev/sda1"},         // a name that only begins like a mount point
        {"/var", "/dev/sda1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        const MountEntry* e = mountHolding(m, c.path);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->source, c.source);
    }
    // With no mounts at all there is nothing to hold the path, and a null pointer comes back.
    EXPECT_EQ(mountHolding({}, "/x"), nullptr);
}

TEST(SharedDrive, WhichMountsKeepLocksToThisStation) {
    struct Case { const char* name; MountEntry m; std::string path; bool local; };
    // A kernel cifs or smb3 mount keeps locks here only with the exact option nobrl, and "nobrlx"
    // does not count. SMB clients over FUSE count whether named by type or by source, and the
    // desktop's mount counts only for an smb-share path. sshfs, NFS even with nolock, and a local
    // disk do not.
    const Case kCases[] = {
        {"kernel cifs", {"/mnt/s", "cifs", "//srv/s", "rw,vers=3.1.1,cache=strict"}, "/mnt/s/qmt", false},
        {"kernel cifs with nobrl", {"/mnt/s", "cifs", "//srv/s", "rw,vers=3.1.1,nobrl"}, "/mnt/s/qmt", true},
        {"smb3 type with nobrl", {"/mnt/s", "smb3", "//srv/s", "rw,nobrl,soft"}, "/mnt/s", true},
        {"an option that only begins with nobrl", {"/mnt/s", "cifs", "//srv/s", "rw,nobrlx"}, "/mnt/s", false},
        {"smbnetfs", {"/m", "fuse.smbnetfs", "smbnetfs", "rw,user_id=0"}, "/m/srv/share", true},
        {"smbnetfs named only by its source", {"/m", "fuse", "smbnetfs", "rw"}, "/m/srv/share", true},
        {"fusesmb", {"/m", "fuse.fusesmb", "fusesmb", "rw"}, "/m/srv/share", true},
        {"the desktop's mount of an SMB share",
         {"/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse", "rw"},
         "/run/user/1000/gvfs/smb-share:server=srv,share=care/qmt", true},
        {"the desktop's mount of an SFTP folder",
         {"/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse", "rw"},
         "/run/user/1000/gvfs/sftp:host=srv/qmt", false},
        {"another FUSE file system", {"/m", "fuse.sshfs", "srv:/care", "rw"}, "/m/qmt", false},
        {"NFS", {"/m", "nfs4", "srv:/care", "rw,nolock"}, "/m/qmt", false},
        {"a local disk", {"/", "ext4", "/dev/sda1", "rw"}, "/work", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(locksStayOnThisStation(c.m, c.path), c.local);
    }
}

TEST(SharedDrive, EachDriveToldOfOnce) {
    // The station has drives c and d, with folders on c and on d. The folder on e is never made,
    // so it has no drive to report.
    FixtureStation st;
    st.addDrive('d');
    st.write("c:\\qmt\\resdata\\data4\\10234.~4", "");
    st.write("c:\\qmt\\menu\\smenu4\\M1T1.4", "");
    st.write("d:\\menu\\M1T1.4", "");
    // The mountinfo below names the canonical host paths, so the mount found for each folder is
    // the one written here.
    const std::string c = fs::canonical(st.root() / "c").string();
    const std::string d = fs::canonical(st.root() / "d").string();
    // Drive c lies on a FUSE client of the share, drive d on a kernel cifs mount.
    const std::string mountinfo = "1 0 0:1 / / rw - ext4 /dev/sda1 rw\n"
                                  "2 1 0:2 / " + c + " rw - fuse.smbnetfs smbnetfs rw\n"
                                  "3 1 0:3 / " + d + " rw - cifs //srv/d rw,vers=3.1.1\n";
    // Paths under c's folder read as FUSE, and every other path reads as cifs.
    auto magic = [&](const std::string& path) { return path.rfind(c, 0) == 0 ? kFuse : kCifs; };
    const std::vector<std::string> folders = {"c:\\qmt\\resdata\\data4", "c:\\qmt\\menu\\smenu4", "d:\\menu",
                                              "e:\\not\\there"};
    // Only c is reported: it lies on smbnetfs, while d's cifs mount has no nobrl. The two folders
    // on c still give a single 'c'.
    EXPECT_EQ(drivesWithLocalLocks(folders, mountinfo, magic), std::vector<char>{'c'});

    // The trailing newline is cut and ",nobrl" added to the last line, which is d's mount, so d
    // now keeps its locks here as well.
    const std::string nobrl = mountinfo.substr(0, mountinfo.size() - 1) + ",nobrl\n";
    EXPECT_EQ(drivesWithLocalLocks(folders, nobrl, magic), (std::vector<char>{'c', 'd'}));

    // A folder the file system itself says is a local disk is not looked up.
    auto local = [](const std::string&) { return kExt4; };
    // When the file system reports a local disk, the mount table is not consulted, so even the
    // nobrl mount yields nothing.
    EXPECT_TRUE(drivesWithLocalLocks(folders, nobrl, local).empty());

    EXPECT_EQ(localLocksWarning('c'),
              "c: is a shared drive whose locks do not reach other stations: a record open here is not shown as "
              "in use elsewhere.");
}

TEST(SharedDrive, ALocalStationGetsNoBox) {
    FixtureStation st;
    st.write("c:\\qmt\\resdata\\data4\\10234.~4", "");
    // Drive c here is a plain folder on the host, so no drive is named and the dialogs show
    // nothing.
    ScriptedDialogs dialogs("carebook");
    EXPECT_TRUE(warnAboutLocalLocks({"c:\\qmt\\resdata\\data4"}, dialogs).empty());
    EXPECT_TRUE(dialogs.shown().empty());
}

// A read on the kernel's cifs client that the folder's listing shows to be
// of a replaced file is made again once the client's handle cache has run out.
TEST(SharedDrive, AReadOfAReplacedFileIsMadeAgain) {
    FixtureStation st;
    const std::string day = "c:\\qmt\\menu\\smenu4\\M4T1.4";
    st.write(day, "the day as the share holds it");
    // The mount point must match the folder as the read resolves it, hence the canonical path.
    const std::string folder = fs::canonical(st.root() / "c" / "qmt" / "menu" / "smenu4").string();
    struct stat info {};
    ASSERT_EQ(::stat((folder + "/M4T1.4").c_str(), &info), 0);
    // The file's real id. The listing returns realId + 1 to stand for a replaced file.
    const unsigned long long realId = info.st_ino;
    const std::string mounts = "1 0 0:1 / / rw - ext4 /dev/sda1 rw\n"
                               "2 1 0:2 / " + folder + " rw - cifs //srv/c rw,vers=3.1.1,closetimeo=2\n";

    struct Case {
        const char* name;
        unsigned long magic;
        std::string mountinfo;
        int staleListings;  // listings that name another file before the real one
        bool read;
        int listings, waits;
    };
    // Each stale listing costs one wait before the next listing. The "never" case stops after four
    // listings and three waits, although nine stale listings are on offer. The local disk and
    // noserverino cases make no listing at all.
    const Case kCases[] = {
        {"local disk: no listing", kExt4, mounts, 9, true, 0, 0},
        {"cifs, the read is of the present file", kCifs, mounts, 0, true, 1, 0},
        {"cifs, one read of a replaced file", kCifs, mounts, 1, true, 2, 1},
        {"cifs, the share never gives the present file", kCifs, mounts, 9, false, 4, 3},
        {"cifs without the server's file ids", kCifs,
         "2 1 0:2 / " + folder + " rw - cifs //srv/c rw,noserverino\n", 9, true, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int listings = 0;
        std::vector<std::chrono::milliseconds> waits;
        ShareLook look;
        look.magicOf = [&](const std::string&) { return c.magic; };
        look.mountinfo = c.mountinfo;
        // The listing must ask about the file's own folder and name, whatever the case.
        look.listedId = [&](const std::string& f, const std::string& name) -> std::optional<unsigned long long> {
            EXPECT_EQ(f, folder);
            EXPECT_EQ(name, "M4T1.4");
            // The first staleListings calls name another file, and the call after them names the
            // real one. For example, with one stale listing, call 1 gives realId + 1 and call 2
            // gives realId.
            return ++listings > c.staleListings ? realId : realId + 1;
        };
        // Waits are recorded, not slept, so each case runs at once.
        look.wait = [&](std::chrono::milliseconds ms) { waits.push_back(ms); };
        const auto bytes = loadFileAsShared(day, 1000, look);
        EXPECT_EQ(bytes.has_value(), c.read);
        if (c.read) { EXPECT_EQ(*bytes, "the day as the share holds it"); }
        EXPECT_EQ(listings, c.listings);
        ASSERT_EQ(int(waits.size()), c.waits);
        for (auto w : waits) {
            // With closetimeo=2, each wait must lie strictly between two and three seconds.
            EXPECT_GT(w, std::chrono::seconds(2)) << "longer than the mount's closetimeo";
            EXPECT_LT(w, std::chrono::seconds(3));
        }
    }
    // A client that keeps its handles an hour is not waited out: its stale
    // read fails at once.
    ShareLook hour;
    hour.magicOf = [](const std::string&) { return kCifs; };
    // closetimeo=3600 is longer than the read will wait out, so the stale read fails with no wait.
    hour.mountinfo = "2 1 0:2 / " + folder + " rw - cifs //srv/c rw,closetimeo=3600\n";
    hour.listedId = [&](const std::string&, const std::string&) { return std::optional<unsigned long long>(realId + 1); };
    int waited = 0;
    hour.wait = [&](std::chrono::milliseconds) { ++waited; };
    EXPECT_FALSE(loadFileAsShared(day, 1000, hour).has_value());
    EXPECT_EQ(waited, 0);
    // With the default look, a file that does not exist gives no bytes.
    EXPECT_FALSE(loadFileAsShared("c:\\qmt\\menu\\smenu4\\M5T1.4", 1000).has_value()) << "no such file";
}

TEST(SharedDrive, HandleCacheTimeOfAMount) {
    // closetimeo is read from among the other options. 0 stays 0, and a mount without it gives one
    // second.
    EXPECT_EQ(handleCacheTime({"/m", "cifs", "//s/c", "rw,vers=3.1.1,closetimeo=5,actimeo=1"}), std::chrono::seconds(5));
    EXPECT_EQ(handleCacheTime({"/m", "cifs", "//s/c", "rw,closetimeo=0"}), std::chrono::seconds(0));
    EXPECT_EQ(handleCacheTime({"/m", "cifs", "//s/c", "rw,vers=3.1.1"}), std::chrono::seconds(1));
}

// The share test reads what the share-aware read met from a log: the read
// of a replaced file (the open file's id against the listing's), each wait,
// and the read given up.
TEST(SharedDrive, TheShareLogTellsWhatTheReadMet) {
    FixtureStation st;
    const std::string day = "c:\\qmt\\menu\\smenu4\\M4T1.4";
    st.write(day, "the day");
    const std::string folder = fs::canonical(st.root() / "c" / "qmt" / "menu" / "smenu4").string();
    struct stat info {};
    ASSERT_EQ(::stat((folder + "/M4T1.4").c_str(), &info), 0);
    // The ids are turned to text because the log writes them that way.
    const std::string realId = std::to_string(info.st_ino), otherId = std::to_string(info.st_ino + 1);
    const std::string logPath = "c:\\share.log";
    const std::string log = st.hostPath(logPath).string();
    // Setting STATION_SHARE_LOG makes the share-aware read append its tab-separated lines to this
    // file.
    const test::ScopedEnv logged("STATION_SHARE_LOG", log);

    struct Case {
        const char* name;
        const char* closetimeo;
        int staleListings;
        std::string lines;
    };
    // A stale line gives the path, the open file's id, and the listed id or "none". A wait line
    // gives milliseconds: closetimeo 1 logs 1500 and 0 logs 500. closetimeo 15 logs "gave up" with
    // no wait.
    const Case kCases[] = {
        {"the present file at once", "1", 0, ""},
        {"one stale read, then the present file", "1", 1,
         "stale\t" + day + "\t" + realId + "\t" + otherId + "\n" + "wait\t" + day + "\t1500\n"},
        {"not listed at all", "0", 1, "stale\t" + day + "\t" + realId + "\tnone\n" + "wait\t" + day + "\t500\n"},
        {"a client that keeps handles longer than is waited out", "15", 1,
         "stale\t" + day + "\t" + realId + "\t" + otherId + "\n" + "gave up\t" + day + "\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The log is removed so that each case reads only its own lines.
        fs::remove(log);
        int listings = 0;
        ShareLook look;
        look.magicOf = [](const std::string&) { return kCifs; };
        look.mountinfo = "2 1 0:2 / " + folder + " rw - cifs //srv/c rw,closetimeo=" + c.closetimeo + "\n";
        look.listedId = [&](const std::string&, const std::string&) -> std::optional<unsigned long long> {
            if (++listings > c.staleListings) return info.st_ino;
            // For the closetimeo 0 case, the stale listing names no file at all, and the log shows
            // "none".
            if (std::string(c.closetimeo) == "0") return std::nullopt;
            return info.st_ino + 1;
        };
        // The wait does nothing, so even the fifteen-second case runs at once.
        look.wait = [](std::chrono::milliseconds) {};
        (void)loadFileAsShared(day, 1000, look);
        EXPECT_EQ(st.read(logPath), c.lines);
    }
}

}  // namespace
}  // namespace ltc
