#include "platform/core/share/LockRefreshes.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <thread>
#include <unistd.h>

namespace ltc::detail {

namespace {

std::mutex writeMutex;
std::shared_ptr<const LockWrite>& writeSeam() {
    static std::shared_ptr<const LockWrite> seam;
    return seam;
}

// The refreshes of a batch's lock files on a slow share are written side by
// side by this many threads at most: 256 lock files whose write and flush
// take 80 ms each are each rewritten within a second.
constexpr unsigned kMostWriters = 32;
// A writer that finds no lock file held stays awake at its period for this
// long after the last was let go, so the saves of a run that follow one
// another do not wake it each.
constexpr auto kStayAwake = std::chrono::seconds(10);

}  // namespace

pid_t thisProcess() {
    static std::atomic<pid_t> cached{0};
    static std::once_flag told;
    std::call_once(told, [] { ::pthread_atfork(nullptr, nullptr, [] { cached.store(0); }); });
    pid_t pid = cached.load(std::memory_order_relaxed);
    if (pid == 0) {
        pid = ::getpid();
        cached.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

std::string lockContents(const std::string& token, unsigned count) {
    char n[16];
    std::snprintf(n, sizeof n, "%010u", count);
    return token + "\n" + n + "\n";
}

LockWrite setLockWrite(LockWrite write) {
    std::lock_guard<std::mutex> g(writeMutex);
    std::shared_ptr<const LockWrite> previous = std::move(writeSeam());
    if (write) writeSeam() = std::make_shared<const LockWrite>(std::move(write));
    return previous ? *previous : LockWrite();
}

bool writeLockContents(int fd, const std::string& contents, bool flush) {
    std::shared_ptr<const LockWrite> seam;
    {
        std::lock_guard<std::mutex> g(writeMutex);
        seam = writeSeam();
    }
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t w = seam ? (*seam)(fd, contents.data() + done, contents.size() - done, off_t(done))
                               : ::pwrite(fd, contents.data() + done, contents.size() - done, off_t(done));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        // A drive that takes nothing and says no more has no room.
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        done += std::size_t(w);
    }
    // A file system that cannot flush this kind of file (EINVAL) has
    // nothing held back to flush.
    return !flush || ::fsync(fd) == 0 || errno == EINVAL;
}

struct LockRefreshes::State {
    struct Entry {
        int fd;
        std::string token;
        std::chrono::milliseconds every;
        bool flush;
        unsigned count;
        Clock::time_point due, written;
        bool busy;
    };
    std::mutex m;
    std::condition_variable cv;
    std::map<std::uint64_t, Entry> entries;
    std::uint64_t lastId = 0;
    unsigned writers = 0;
    // When each writer that waits wakes (max: only when told).
    std::multiset<Clock::time_point> sleepers;
    Clock::time_point lastRemoved{};
    std::chrono::milliseconds lastEvery{1000};
    pid_t pid = thisProcess();

    void sleep(std::unique_lock<std::mutex>& lock, Clock::time_point until) {
        const auto at = sleepers.insert(until);
        if (until == Clock::time_point::max()) cv.wait(lock);
        else cv.wait_until(lock, until);
        sleepers.erase(at);
    }
};

LockRefreshes& LockRefreshes::instance() {
    // Never destroyed: its threads may still wait when the process ends.
    static LockRefreshes* one = new LockRefreshes;
    return *one;
}

LockRefreshes::LockRefreshes() : state_(new State) {}

// A process made by fork has none of its parent's threads and holds none of
// its lock files; its copies of the parent's mutex and condition may have
// been in use at the fork, so it starts with its own (the copies are left,
// never used).
LockRefreshes::State& LockRefreshes::current() {
    State* s = state_.load(std::memory_order_acquire);
    if (s->pid != thisProcess()) {
        State* fresh = new State;
        if (state_.compare_exchange_strong(s, fresh, std::memory_order_acq_rel)) s = fresh;
        else delete fresh;
    }
    return *s;
}

std::uint64_t LockRefreshes::add(int fd, const std::string& token, std::chrono::milliseconds every, bool flush) {
    State& s = current();
    std::lock_guard<std::mutex> g(s.m);
    const auto now = Clock::now();
    const std::uint64_t id = ++s.lastId;
    const auto due = now + every;
    s.entries.emplace(id, State::Entry{fd, token, every, flush, 0, due, now, false});
    if (s.writers == 0) {
        ++s.writers;
        std::thread([this] { run(); }).detach();
    } else if (!s.sleepers.empty() && due < *s.sleepers.begin()) {
        // Every writer waits past this one's first refresh.
        s.cv.notify_all();
    }
    return id;
}

void LockRefreshes::remove(std::uint64_t id) {
    State& s = current();
    std::unique_lock<std::mutex> lock(s.m);
    s.cv.wait(lock, [&] {
        auto it = s.entries.find(id);
        return it == s.entries.end() || !it->second.busy;
    });
    auto it = s.entries.find(id);
    if (it == s.entries.end()) return;
    s.lastEvery = it->second.every;
    s.lastRemoved = Clock::now();
    s.entries.erase(it);
}

void LockRefreshes::refreshIfLate(std::uint64_t id) {
    State& s = current();
    std::unique_lock<std::mutex> lock(s.m);
    auto it = s.entries.find(id);
    if (it == s.entries.end() || it->second.busy || Clock::now() - it->second.written < it->second.every) return;
    writeOne(s, lock, id);
}

// Writes the entry's lock file once more, the state let go meanwhile, and
// tells every sleeper it is done.
void LockRefreshes::writeOne(State& s, std::unique_lock<std::mutex>& lock, std::uint64_t id) {
    State::Entry& e = s.entries.at(id);
    e.busy = true;
    const int fd = e.fd;
    const bool flush = e.flush;
    const std::string c = lockContents(e.token, ++e.count);
    lock.unlock();
    // Through the descriptor that made it, so a lock file another
    // station has since put in its place is never written.
    (void)writeLockContents(fd, c, flush);
    lock.lock();
    auto it = s.entries.find(id);
    if (it != s.entries.end()) {
        it->second.busy = false;
        it->second.written = Clock::now();
        it->second.due = it->second.written + it->second.every;
    }
    s.cv.notify_all();
}

// One writer of the refreshes. Each rewrites the lock file whose refresh is
// due longest; one that finds the refreshes behind by more than half a
// period while every other writer is writing starts another, so a batch that
// holds hundreds of lock files on a slow share keeps each fresh. The writers
// a batch needed end with it, all but one.
void LockRefreshes::run() {
    State& s = current();
    std::unique_lock<std::mutex> lock(s.m);
    for (;;) {
        const auto now = Clock::now();
        if (s.entries.empty()) {
            if (s.writers > 1) {
                --s.writers;
                return;
            }
            s.sleep(lock, now - s.lastRemoved < kStayAwake ? now + s.lastEvery : Clock::time_point::max());
            continue;
        }
        auto pick = s.entries.end();
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
            if (!it->second.busy && (pick == s.entries.end() || it->second.due < pick->second.due)) pick = it;
        if (pick == s.entries.end()) {
            // Every one is being written: told when one is done.
            s.sleep(lock, Clock::time_point::max());
            continue;
        }
        if (now < pick->second.due) {
            s.sleep(lock, pick->second.due);
            continue;
        }
        const State::Entry& e = pick->second;
        if (now - e.due > e.every / 2 && s.sleepers.empty() && s.writers < kMostWriters) {
            ++s.writers;
            try {
                std::thread([this] { run(); }).detach();
            } catch (const std::system_error&) {
                --s.writers;  // no thread to be had: the writers there are go on
            }
        }
        writeOne(s, lock, pick->first);
    }
}

}  // namespace ltc::detail
