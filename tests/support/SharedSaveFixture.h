#pragma once
// A small file of four lines that the shared save's tests save from one
// station while another changes it, and the short lock timings they wait
// with.
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "FixtureStation.h"
#include "platform/core/share/SaveLockFile.h"
#include "platform/core/share/SharedSave.h"

namespace ltc::test::shared_save {

inline const char* const kFile = "c:\\qmt\\menu\\MIndex.4";
inline const char* const kLock = "c:\\qmt\\menu\\.~lock.MIndex.4#";

// Four lines of eight characters and CR LF.
inline std::string lines(const char* a, const char* b, const char* c, const char* d) {
    std::string out;
    for (const char* l : {a, b, c, d}) out += std::string(l) + std::string(8 - std::strlen(l), ' ') + "\r\n";
    return out;
}

inline const std::string kLoaded = lines("one", "two", "three", "four");

// This machine's name, as a lock file this process makes names its station.
inline std::string thisStation() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return host;
}

inline SharedSave saveOf(std::string mine) {
    SharedSave s;
    s.stationPath = kFile;
    s.loaded = kLoaded;
    s.mine = std::move(mine);
    s.recordLength = 10;
    s.lockTiming.waitAtMost = std::chrono::milliseconds(2000);
    s.lockTiming.staleAfter = std::chrono::milliseconds(5000);  // past the wait: a live holder is never broken here
    s.missingWait = std::chrono::milliseconds(600);
    return s;
}

// The files laid as loaded, and a save of each with line 1 changed here.
template <std::size_t N>
std::vector<SharedSave> batchOf(FixtureStation& st, const char* const (&files)[N]) {
    std::vector<SharedSave> saves;
    for (const char* f : files) {
        st.write(f, kLoaded);
        SharedSave s = saveOf(lines("ONE", "two", "three", "four"));
        s.stationPath = f;
        saves.push_back(std::move(s));
    }
    return saves;
}

// Lock timings a test can wait out: a lock file goes stale in well under a
// second and its holder refreshes it many times within that.
inline SaveLockFile::Timing shortTiming() {
    SaveLockFile::Timing t;
    t.refreshEvery = std::chrono::milliseconds(50);
    t.staleAfter = std::chrono::milliseconds(400);
    t.waitAtMost = std::chrono::milliseconds(3000);
    t.pollEvery = std::chrono::milliseconds(20);
    t.noticeAfter = std::chrono::milliseconds(200);
    return t;
}

// Two stations in two processes: a stopped holder outlasts the waiter's
// wait in well under a second, and refreshes its lock file far more often
// than it goes stale.
inline SaveLockFile::Timing twoProcessTiming() {
    SaveLockFile::Timing t;
    t.refreshEvery = std::chrono::milliseconds(40);
    t.staleAfter = std::chrono::milliseconds(2000);
    t.waitAtMost = std::chrono::milliseconds(400);
    t.pollEvery = std::chrono::milliseconds(15);
    t.settle = std::chrono::milliseconds(20);
    t.noticeAfter = std::chrono::milliseconds(100);
    return t;
}

}  // namespace ltc::test::shared_save
