#include "platform/core/share/AtomicSave.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/StationPath.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordText.h"

namespace ltc {

namespace fs = std::filesystem;
using namespace detail;

namespace {

// Up to this many files (a day or two of menu sets) are flushed each on its
// own, their temporary files held open; a larger batch is flushed with one
// sync of each file system it lies on, which for a range of days is far
// quicker than thousands of single flushes.
constexpr std::size_t kFlushOneByOne = 18;

RenameFunction& renameFunction() {
    static RenameFunction f;
    return f;
}

int renameFile(const std::string& from, const std::string& to) {
    const RenameFunction& f = renameFunction();
    return f ? f(from.c_str(), to.c_str()) : ::rename(from.c_str(), to.c_str());
}

bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, data, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        left -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

AtomicSaveBatch::~AtomicSaveBatch() { drop(); }

namespace {
// A writer killed before its rename leaves its temporary file; one this old
// belongs to no writer still running.
constexpr auto kStaleAfter = std::chrono::minutes(10);
constexpr std::size_t kTempSuffix = 7;  // ".XXXXXX" of mkstemp
std::string keepCopy(const std::string& temp, const std::string& target);
}  // namespace

bool killedWritersLeftover(int dirFd, const char* name, const timespec* shareNow) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    auto point = [](const timespec& t) {
        return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
    };
    const auto now = shareNow ? point(*shareNow) : std::chrono::system_clock::now();
    return now - point(st.st_mtim) >= kStaleAfter;
}

void AtomicSaveBatch::removeStaleTemporaries(const std::string& folder, const std::string& targetName,
                                             const timespec& shareNow) {
    auto it = staleTemporaries_.find(folder);
    if (it == staleTemporaries_.end()) {
        // The folder is looked at once per batch: a day range saves thousands
        // of files in one folder.
        // Only a name shaped like a temporary file is looked at further: a
        // folder of records holds hundreds of other files.
        std::multimap<std::string, std::string> found;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* d = ::readdir(dir)) {
                const std::string_view n(d->d_name);
                if (n.size() < kTempSuffix + 2 || n[0] != '.' || n[n.size() - kTempSuffix] != '.') continue;
                if (!killedWritersLeftover(::dirfd(dir), d->d_name, &shareNow)) continue;
                found.emplace(std::string(n.substr(1, n.size() - 1 - kTempSuffix)), folder + "/" + std::string(n));
            }
            ::closedir(dir);
        }
        it = staleTemporaries_.emplace(folder, std::move(found)).first;
    }
    auto [from, to] = it->second.equal_range(targetName);
    for (auto t = from; t != to; ++t) ::unlink(t->second.c_str());
    it->second.erase(from, to);
}

void AtomicSaveBatch::drop() {
    for (auto& p : pending_) {
        if (p.fd >= 0) ::close(p.fd);
        ::unlink(p.temp.c_str());
    }
    pending_.clear();
    pendingBytes_ = 0;
}

void AtomicSaveBatch::close(Pending& p) {
    if (p.fd < 0) return;
    if (::close(p.fd) != 0 && p.error.empty()) {
        p.errorCode = errno;
        p.error = std::strerror(p.errorCode);
    }
    p.fd = -1;
}

Result AtomicSaveBatch::add(std::string_view stationPath, std::string_view bytes) {
    return add(stationPath, bytes, std::numeric_limits<std::uint64_t>::max());
}

namespace {

// What the file at target holds from byte keepFrom on, appended to fd;
// nothing when it is shorter or gone.
bool appendRest(int fd, const fs::path& target, std::uint64_t keepFrom, bool mustExist = false) {
    const int in = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno == ENOENT && !mustExist;
    bool ok = ::lseek(in, static_cast<off_t>(keepFrom), SEEK_SET) >= 0;
    std::vector<char> buf(std::size_t(1) << 16);
    while (ok) {
        const ssize_t got = ::read(in, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(fd, std::string_view(buf.data(), static_cast<std::size_t>(got)));
    }
    ::close(in);
    return ok;
}

}  // namespace

Result AtomicSaveBatch::add(std::string_view stationPath, std::string_view bytes, std::uint64_t keepFrom) {
    return addWithRest(stationPath, bytes, nullptr, keepFrom);
}

Result AtomicSaveBatch::addCopy(std::string_view stationPath, std::string_view fromStationPath) {
    const auto from = resolveExisting(fromStationPath);
    std::error_code ec;
    if (!from || !fs::is_regular_file(*from, ec)) return Result::failure("source not found", ENOENT);
    const std::string fromHost = from->string();
    return addWithRest(stationPath, {}, &fromHost, 0);
}

Result AtomicSaveBatch::addResolved(std::string_view stationPath, const std::string& hostPath, std::string_view head,
                                    std::uint64_t keepFrom) {
    return addWithRest(stationPath, head, nullptr, keepFrom, &hostPath);
}

Result AtomicSaveBatch::addWithRest(std::string_view stationPath, std::string_view bytes, const std::string* restFrom,
                                    std::uint64_t keepFrom, const std::string* hostPath) {
    int lookError = 0;
    auto target = hostPath ? std::optional<fs::path>(*hostPath) : resolveForCreate(stationPath, &lookError);
    // A drive that did not answer the look at the folder (a share client
    // under load answers EIO for a while) is no folder that is gone.
    if (!target && lookError != 0 && lookError != ENOENT && lookError != ENOTDIR)
        return Result::failure(std::strerror(lookError), lookError);
    if (!target) return Result::failure("folder not found");
    std::string tmpl = (target->parent_path() / ("." + target->filename().string() + ".XXXXXX")).string();
    // The rename would replace a file this station may not write.
    std::error_code ec;
    if (fs::exists(*target, ec) && !mayWriteHost(target->string())) return Result::failure("not allowed", EACCES);
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Result::failure(std::strerror(errno), errno);
    // The drive's own time: what it gave the file it has just made.
    struct stat made {};
    if (::fstat(fd, &made) == 0)
        removeStaleTemporaries(target->parent_path().string(), target->filename().string(), made.st_mtim);
    // Keep the permissions of the file it replaces; a new file gets the usual ones.
    struct stat st {};
    const mode_t mode = ::stat(target->c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    const bool keepRest = keepFrom != std::numeric_limits<std::uint64_t>::max();
    const fs::path restPath = restFrom ? fs::path(*restFrom) : *target;
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || (keepRest && !appendRest(fd, restPath, keepFrom, restFrom != nullptr))) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        return Result::failure(std::strerror(err), err);
    }
    pending_.push_back({std::string(stationPath), target->string(), std::move(tmpl), fd, {}, 0, false});
    pendingBytes_ += bytes.size();
    // Too many to hold open: the batch will be flushed per file system.
    if (pending_.size() == kFlushOneByOne + 1)
        for (auto& p : pending_) close(p);
    else if (pending_.size() > kFlushOneByOne)
        close(pending_.back());
    return Result::success();
}

std::vector<AtomicSaveBatch::Failure> AtomicSaveBatch::commit() {
    std::vector<Failure> failed;
    if (pending_.empty()) return failed;
    // Every temporary file reaches the disk before any original is replaced.
    std::string flushError;
    int flushCode = 0;
    auto noteFlush = [&](bool ok) {
        if (!ok && flushError.empty()) {
            flushCode = errno;
            flushError = std::strerror(flushCode);
        }
    };
    if (pending_.size() <= kFlushOneByOne) {
        for (auto& p : pending_) {
            if (p.fd >= 0) noteFlush(::fsync(p.fd) == 0);
            close(p);
        }
    } else {
        std::set<std::string> folders;
        for (const auto& p : pending_) folders.insert(fs::path(p.temp).parent_path().string());
        for (const auto& f : folders) {
            int fd = ::open(f.c_str(), O_RDONLY | O_DIRECTORY);
            noteFlush(fd >= 0 && ::syncfs(fd) == 0);
            if (fd >= 0) ::close(fd);
        }
    }
    std::map<std::string, std::vector<std::size_t>> renamedIn;  // folder -> files renamed there
    std::vector<std::string> reasons(pending_.size());
    std::vector<int> codes(pending_.size(), 0);
    bool stoppedAt = false;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        std::string why = !flushError.empty() ? flushError : p.error;
        int code = !flushError.empty() ? flushCode : p.errorCode;
        if (why.empty() && stoppedAt) why = "not saved: an earlier file of the batch was not";
        if (why.empty() && beforeRename_) {
            if (Result r = beforeRename_(p.temp); !r) {
                why = r.error;
                code = r.code;
            }
        }
        if (why.empty()) {
            if (const int err = place(p); err != 0) {
                why = std::strerror(err);
                code = err;
            }
        }
        if (why.empty()) {
            renamedIn[fs::path(p.target).parent_path().string()].push_back(i);
            continue;
        }
        // A save that does not go through leaves nothing beside the file, but
        // for a temporary file that holds the only copy left, which the
        // failure then names. One that cannot be removed while this station
        // still holds it open (a share client) is let go of first.
        if (!p.keepTemp && ::unlink(p.temp.c_str()) != 0 && errno != ENOENT && releaseTemporary_) {
            releaseTemporary_(p.temp);
            ::unlink(p.temp.c_str());
        }
        if (p.keepTemp) {
            const std::string_view sp = p.stationPath;
            const auto cut = sp.find_last_of('\\');
            const std::string kept = std::string(sp.substr(0, cut == std::string_view::npos ? 0 : cut + 1)) +
                                     fs::path(keepCopy(p.temp, p.target)).filename().string();
            why = failureReason(Result::failure(why, code)) + ", and what was to be saved is kept in " + shownText(kept);
            code = 0;
        }
        reasons[i] = std::move(why);
        codes[i] = code;
        stoppedAt = stopAtFirstFailure_;
    }
    // A rename is durable only once its folder is: a crash right after the
    // save must not bring the old file back.
    for (const auto& [folder, files] : renamedIn) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int err = 0;
        if (fd < 0) err = errno;
        else if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
        if (fd >= 0) ::close(fd);
        if (err != 0)
            for (std::size_t i : files) {
                reasons[i] = std::strerror(err);
                codes[i] = err;
            }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (!reasons[i].empty())
            failed.push_back({std::move(pending_[i].stationPath), std::move(reasons[i]), codes[i]});
    pending_.clear();
    pendingBytes_ = 0;
    return failed;
}

namespace {

// The temporary file's bytes written into a new file at target (which must not
// exist), made durable; 0, or the error number. A copy that cannot be
// finished is removed again: a torn file in the target's place would pass
// for the saved one.
int copyInto(const std::string& temp, const std::string& target) {
    const int from = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return errno;
    struct stat st {};
    const mode_t mode = ::fstat(from, &st) == 0 ? (st.st_mode & 07777) : 0644;
    const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (to < 0) {
        const int err = errno;
        ::close(from);
        return err;
    }
    int err = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            err = errno;
            break;
        }
        if (got == 0) break;
        if (!writeAll(to, std::string_view(buf, std::size_t(got)))) {
            err = errno;
            break;
        }
    }
    if (err == 0 && ::fsync(to) != 0 && errno != EINVAL) err = errno;
    if (::close(to) != 0 && err == 0) err = errno;
    ::close(from);
    if (err != 0) ::unlink(target.c_str());
    return err;
}

// Asked by an open, not a look at the file's attributes: the FUSE client's
// kernel side still shows, from its cache, the file its own failed rename has
// just taken away, while an open goes to the client and finds nothing.
bool missing(const std::string& hostPath) {
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == ENOENT;
}

}  // namespace

namespace {
// The only copy left of what was to be saved, put under a name the clean-up
// of killed saves' temporary files never takes ("<name>.kept-XXXXXX"); its
// host path (the temporary file's own when it cannot be renamed so).
std::string keepCopy(const std::string& temp, const std::string& target) {
    const std::string kept = target + ".kept-" + temp.substr(temp.size() - (kTempSuffix - 1));
    if (::link(temp.c_str(), kept.c_str()) == 0 || copyInto(temp, kept) == 0) {
        ::unlink(temp.c_str());
        return kept;
    }
    return temp;
}
}  // namespace

int AtomicSaveBatch::place(Pending& p) {
    if (renameFile(p.temp, p.target) == 0) return 0;
    int err = errno;
    // The old file still stands where it was: the save failed cleanly.
    if (!missing(p.target)) return err;
    // The client took the old file away and could not put the new one in:
    // let go of the new file and put it there ourselves.
    if (releaseTemporary_) releaseTemporary_(p.temp);
    if (renameFile(p.temp, p.target) == 0) return 0;
    err = errno;
    if (missing(p.target) && copyInto(p.temp, p.target) == 0) {
        ::unlink(p.temp.c_str());
        return 0;
    }
    p.keepTemp = missing(p.target);
    return err;
}

RenameFunction setRenameFunction(RenameFunction rename) {
    RenameFunction previous = std::move(renameFunction());
    renameFunction() = std::move(rename);
    return previous;
}

Result saveFileAtomic(std::string_view stationPath, std::string_view bytes) {
    return saveFileAtomic(stationPath, bytes, {});
}

Result saveFileAtomic(std::string_view stationPath, std::string_view bytes,
                      const AtomicSaveBatch::BeforeRename& beforeRename,
                      const AtomicSaveBatch::ReleaseTemporary& releaseTemporary) {
    AtomicSaveBatch batch;
    batch.setBeforeRename(beforeRename);
    batch.setReleaseTemporary(releaseTemporary);
    if (Result added = batch.add(stationPath, bytes); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason), failed.front().code);
    return Result::success();
}

Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom) {
    return saveFileHead(stationPath, head, keepFrom, {});
}

Result saveFileHead(std::string_view stationPath, std::string_view head, std::uint64_t keepFrom,
                    const AtomicSaveBatch::BeforeRename& beforeRename,
                    const AtomicSaveBatch::ReleaseTemporary& releaseTemporary) {
    AtomicSaveBatch batch;
    batch.setBeforeRename(beforeRename);
    batch.setReleaseTemporary(releaseTemporary);
    if (Result added = batch.add(stationPath, head, keepFrom); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason), failed.front().code);
    return Result::success();
}


Result copyFile(std::string_view fromStationPath, std::string_view toStationPath) {
    AtomicSaveBatch batch;
    if (Result added = batch.addCopy(toStationPath, fromStationPath); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason), failed.front().code);
    return Result::success();
}

}  // namespace ltc
