#pragma once
// The refreshes of the save lock files this process holds (SaveLockFile.h):
// each lock file's contents rewritten every period, a new count after its
// holder's token, so a waiter on any station tells a live save, however slow
// its drive, from one that was killed.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace ltc::detail {

// This process's id, asked of the system once (and again in a child made by
// fork): lock files are made and judged by it at every take.
pid_t thisProcess();

// "<token>\n<count as ten digits>\n": every rewrite is as long as the first,
// so it never needs room the file has not got.
std::string lockContents(const std::string& token, unsigned count);

// Writes a lock file's contents at its start and, where the drive holds
// written bytes back until the file is closed (a share client), flushes them.
// False with errno set when the drive took less than all of it.
bool writeLockContents(int fd, const std::string& contents, bool flush);

// The write every lock file's contents go through (pwrite by default); a
// test stands in a slow drive. Returns the one it replaces.
using LockWrite = std::function<ssize_t(int fd, const void* data, std::size_t size, off_t offset)>;
LockWrite setLockWrite(LockWrite write);

class LockRefreshes {
public:
    using Clock = std::chrono::steady_clock;
    static LockRefreshes& instance();

    // The descriptor is rewritten every period from now on, with counts
    // after 0 (the contents it was made with).
    std::uint64_t add(int fd, const std::string& token, std::chrono::milliseconds every, bool flush);
    // After it the descriptor is no longer written: a refresh under way is
    // waited for.
    void remove(std::uint64_t id);
    // Rewritten at once when its last rewrite is older than its period (the
    // refreshes fell behind), so a lock file given these contents now never
    // starts out looking stale.
    void refreshIfLate(std::uint64_t id);

private:
    LockRefreshes();
    struct State;
    State& current();
    void run();
    void writeOne(State& s, std::unique_lock<std::mutex>& lock, std::uint64_t id);
    std::atomic<State*> state_;
};

}  // namespace ltc::detail
