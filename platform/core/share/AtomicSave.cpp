#include "platform/core/share/AtomicSave.h"

#include <cctype>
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
#include <random>
#include <stdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/CodePage.h"
#include "platform/core/Fields.h"
#include "platform/core/StationPath.h"
#include "platform/core/RecordFile.h"
#include "platform/core/RecordText.h"
#include "platform/core/share/KeptCopies.h"
#include "platform/core/share/SaveLockFile.h"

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

ExchangeFunction& exchangeFunction() {
    static ExchangeFunction f;
    return f;
}

LinkFunction& linkFunction() {
    static LinkFunction f;
    return f;
}

FolderFlushFunction& folderFlushFunction() {
    static FolderFlushFunction f;
    return f;
}

int renameFile(const std::string& from, const std::string& to) {
    const RenameFunction& f = renameFunction();
    return f ? f(from.c_str(), to.c_str()) : ::rename(from.c_str(), to.c_str());
}

// The two names exchanged in one step; -1 with EINVAL where the drive (or
// the client a test stands in) makes no exchange.
int exchangeFiles(const std::string& a, const std::string& b) {
    if (const ExchangeFunction& f = exchangeFunction()) return f(a.c_str(), b.c_str());
    if (renameFunction()) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

// Renamed only where no file stands; EINVAL where the drive cannot refuse
// in the rename itself.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameFunction() || exchangeFunction()) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

bool noSuchCall(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP; }

// A name beside target nobody uses: ".<name>.<kind>-XXXXXX".
std::string randomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 gen{std::random_device{}()};
    std::string out(6, 'a');
    for (char& c : out) c = kChars[gen() % (sizeof kChars - 1)];
    return out;
}

// A link to what stands at target now, under a hidden name beside it; its
// host path, or empty when none stands there or the drive makes no links.
std::string linkDisplaced(const std::string& target) {
    const fs::path t(target);
    for (int tries = 0; tries < 8; ++tries) {
        const std::string name = (t.parent_path() / ("." + t.filename().string() + ".was-" + randomSuffix())).string();
        const int made = linkFunction() ? linkFunction()(target.c_str(), name.c_str())
                                        : ::link(target.c_str(), name.c_str());
        if (made == 0) return name;
        if (errno != EEXIST) return {};
    }
    return {};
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
            // ".<name>.XXXXXX", a save's temporary file, and
            // ".<name>.was-XXXXXX", the link a save kept to the file it
            // replaced; neither is the only copy of anything once stale.
            constexpr std::string_view was = ".was-";
            while (const dirent* d = ::readdir(dir)) {
                const std::string_view n(d->d_name);
                std::size_t cut = 0;
                if (n.size() >= kTempSuffix + 2 && n[0] == '.' && n[n.size() - kTempSuffix] == '.')
                    cut = kTempSuffix;
                else if (n.size() >= was.size() + 8 && n[0] == '.' &&
                         n.substr(n.size() - (kTempSuffix - 1) - was.size(), was.size()) == was)
                    cut = kTempSuffix - 1 + was.size();
                if (cut == 0 || !killedWritersLeftover(::dirfd(dir), d->d_name, &shareNow)) continue;
                found.emplace(std::string(n.substr(1, n.size() - 1 - cut)), folder + "/" + std::string(n));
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
    int fd = -1;
    if (pairToken_.empty()) {
        fd = ::mkstemp(tmpl.data());
    } else {
        // Numbered in the order added, which is the order they are renamed
        // in: a set whose first files are gone and whose later ones stand
        // was cut short between its renames.
        tmpl = (target->parent_path() / ("." + target->filename().string() + ".pair-" + pairToken_ + "-" +
                                          std::to_string(pending_.size() + 1)))
                   .string();
        fd = ::open(tmpl.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    }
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
    pending_.push_back({std::string(stationPath), target->string(), std::move(tmpl), fd, {}, 0, false, placing_, {}});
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
    placed_.clear();
    bool stoppedAt = false;
    // Files put in place together are all checked before the first rename:
    // one that may not be renamed leaves every one as it was.
    const bool together = !pairToken_.empty();
    std::vector<char> checked(pending_.size(), 0);
    if (together) {
        std::string why;
        int code = 0;
        for (std::size_t i = 0; i < pending_.size() && why.empty(); ++i) {
            const Pending& p = pending_[i];
            why = !flushError.empty() ? flushError : p.error;
            code = !flushError.empty() ? flushCode : p.errorCode;
            if (why.empty() && beforeRename_)
                if (Result r = beforeRename_(p.temp); !r) {
                    why = r.error.empty() ? std::string("not saved") : r.error;
                    code = r.code;
                }
            checked[i] = 1;
        }
        if (!why.empty()) {
            flushError = why;
            flushCode = code;
        }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        std::string why = !flushError.empty() ? flushError : p.error;
        int code = !flushError.empty() ? flushCode : p.errorCode;
        if (why.empty() && stoppedAt) why = "not saved: an earlier file of the batch was not";
        if (why.empty() && beforeRename_ && !checked[i]) {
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
            if (afterRename_) afterRename_(p.temp, p.exchanged);
            renamedIn[fs::path(p.target).parent_path().string()].push_back(i);
            placed_.push_back({p.stationPath, p.target, p.displaced, p.exchanged});
            continue;
        }
        // Files put in place together: once one of the set is renamed, the
        // new text of one that is not is the only copy of what the set
        // moves, and it is kept.
        if (together && !placed_.empty() && ::access(p.temp.c_str(), F_OK) == 0) p.keepTemp = true;
        // A link to the file it was to replace is of no use now.
        if (!p.displaced.empty() && p.displaced != p.temp) ::unlink(p.displaced.c_str());
        p.displaced.clear();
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
            why = failureReason(Result::failure(why, code)) + std::string(kKeptCopyWords) + shownText(kept);
            code = 0;
        }
        reasons[i] = std::move(why);
        codes[i] = code;
        stoppedAt = stopAtFirstFailure_;
    }
    // A rename is durable only once its folder is: a crash right after the
    // save must not bring the old file back.
    std::vector<char> inPlace(pending_.size(), 0);
    for (const auto& [folder, files] : renamedIn) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int err = 0;
        if (fd < 0) err = errno;
        else if ((folderFlushFunction() ? folderFlushFunction()(fd) : ::fsync(fd)) != 0 && errno != EINVAL)
            err = errno;
        if (fd >= 0) ::close(fd);
        if (err != 0)
            for (std::size_t i : files) {
                reasons[i] = std::strerror(err);
                codes[i] = err;
                inPlace[i] = 1;
            }
    }
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (!reasons[i].empty())
            failed.push_back({std::move(pending_[i].stationPath), std::move(reasons[i]), codes[i], inPlace[i] != 0});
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
    // The temporary file's own six letters first, so the name says which
    // save it was; others where a kept copy has them already, or where the
    // temporary's name ends in no such letters (a pair's numbers).
    const std::string own = temp.substr(temp.size() - (kTempSuffix - 1));
    const bool letters = std::all_of(own.begin(), own.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    for (int tries = 0; tries < 8; ++tries) {
        const std::string kept = target + ".kept-" + (tries == 0 && letters ? own : randomSuffix());
        if (::link(temp.c_str(), kept.c_str()) == 0) {
            ::unlink(temp.c_str());
            return kept;
        }
        const int linkErr = errno;
        if (linkErr == EEXIST) continue;
        const int copyErr = copyInto(temp, kept);
        if (copyErr == 0) {
            ::unlink(temp.c_str());
            return kept;
        }
        if (copyErr != EEXIST) break;
    }
    return temp;
}
}  // namespace

int AtomicSaveBatch::placeKeepingDisplaced(Pending& p) {
    if (p.placing == Placing::NoReplace) {
        if (renameNoReplace(p.temp, p.target) == 0) return 0;
        if (!noSuchCall(errno)) return errno;
        // The drive cannot refuse in the rename: the check before it was the
        // last word, as on a drive that makes no exchange.
        return -1;
    }
    // Only a file is exchanged with: anything else in its place (a folder)
    // makes the plain rename fail, as it must.
    struct stat st {};
    if (::lstat(p.target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    if (p.placing == Placing::KeepDisplaced) {
        if (exchangeFiles(p.temp, p.target) == 0) {
            // The temporary file's name now holds what the rename met.
            p.displaced = p.temp;
            p.exchanged = true;
            return 0;
        }
        const int err = errno;
        // No file there to exchange with: made only where none is, so one
        // made a moment before is exchanged with after all.
        if (err == ENOENT && ::access(p.temp.c_str(), F_OK) == 0) {
            if (renameNoReplace(p.temp, p.target) == 0) {
                p.exchanged = true;  // nothing stood there to replace
                return 0;
            }
            if (errno == EEXIST && exchangeFiles(p.temp, p.target) == 0) {
                p.displaced = p.temp;
                p.exchanged = true;
                return 0;
            }
            return -1;
        }
        if (!noSuchCall(err)) return -1;
    }
    // No exchange on this drive: what stands there is linked to right before
    // the rename, so the gap in which another station's save can be replaced
    // unseen is the one call.
    p.displaced = linkDisplaced(p.target);
    return -1;
}

int AtomicSaveBatch::place(Pending& p) {
    if (p.placing != Placing::Replace) {
        const int err = placeKeepingDisplaced(p);
        if (err == 0) return 0;
        if (err > 0) {
            errno = err;
            return err;
        }
    }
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

ExchangeFunction setExchangeFunction(ExchangeFunction exchange) {
    ExchangeFunction previous = std::move(exchangeFunction());
    exchangeFunction() = std::move(exchange);
    return previous;
}

FolderFlushFunction setFolderFlushFunction(FolderFlushFunction flush) {
    FolderFlushFunction previous = std::move(folderFlushFunction());
    folderFlushFunction() = std::move(flush);
    return previous;
}

LinkFunction setLinkFunction(LinkFunction link) {
    LinkFunction previous = std::move(linkFunction());
    linkFunction() = std::move(link);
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


namespace {

// ".<name>.pair-<random>-<count>-<number>": the target's name, the set
// ("<random>-<count>") and the file's number in it, or nothing.
struct PairTemporary {
    std::string target, set;
    std::size_t count = 0, number = 0;
};
std::optional<PairTemporary> pairTemporary(std::string_view n) {
    const std::string_view mark = ".pair-";
    if (n.size() < 2 || n[0] != '.') return std::nullopt;
    const auto at = n.rfind(mark);
    if (at == std::string_view::npos || at < 2) return std::nullopt;
    const std::string_view token = n.substr(at + mark.size());
    const auto last = token.rfind('-');
    if (last == std::string_view::npos || last == 0) return std::nullopt;
    const auto before = token.rfind('-', last - 1);
    if (before == std::string_view::npos || before == 0) return std::nullopt;
    auto number = [](std::string_view digits) -> std::size_t {
        if (digits.empty() || digits.size() > 6) return 0;
        std::size_t v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return 0;
            v = v * 10 + std::size_t(c - '0');
        }
        return v;
    };
    PairTemporary p;
    p.target = std::string(n.substr(1, at - 1));
    p.set = std::string(token.substr(0, last));
    p.count = number(token.substr(before + 1, last - before - 1));
    p.number = number(token.substr(last + 1));
    if (p.count == 0 || p.number == 0 || p.number > p.count) return std::nullopt;
    return p;
}

}  // namespace

std::string keepAsCopy(const std::string& hostPath, const std::string& targetHostPath) {
    return keepCopy(hostPath, targetHostPath);
}

std::string newPairToken(std::size_t files) { return randomSuffix() + randomSuffix() + "-" + std::to_string(files); }

std::vector<UnfinishedPair> unfinishedPairs(std::string_view stationFolder, std::string_view only) {
    std::vector<UnfinishedPair> out;
    const auto folder = resolveExisting(stationFolder);
    if (!folder) return out;
    std::map<std::string, std::map<std::size_t, std::string>> sets;  // set -> number -> target name
    if (DIR* dir = ::opendir(folder->c_str())) {
        while (const dirent* d = ::readdir(dir))
            if (auto p = pairTemporary(d->d_name)) sets[p->set][p->number] = p->target;
        ::closedir(dir);
    }
    std::string base(stationFolder);
    if (!base.empty() && base.back() != '\\') base += '\\';
    for (auto& entry : sets) {
        const std::string& set = entry.first;
        auto& files = entry.second;
        if (!only.empty() && std::none_of(files.begin(), files.end(), [&](const auto& f) {
                return sameNameIgnoringCase(f.second, only);
            }))
            continue;
        auto tempOf = [&](std::size_t number, const std::string& n) {
            return (*folder / ("." + n + ".pair-" + set + "-" + std::to_string(number))).string();
        };
        auto targetOf = [&](const std::string& n) { return (*folder / n).string(); };
        // A save under way holds the lock files of its set until its renames
        // are made.
        if (std::any_of(files.begin(), files.end(), [&](const auto& f) { return lockFileInUse(targetOf(f.second)); }))
            continue;
        // The files are made and renamed in their numbers' order: while the
        // first still stands no file of the set was renamed (it was never
        // saved, or was stopped while its files were written).
        if (files.begin()->first == 1) {
            for (const auto& [number, n] : files) ::unlink(tempOf(number, n).c_str());
            continue;
        }
        UnfinishedPair cut;
        for (const auto& [number, n] : files) {
            const std::string kept = keepCopy(tempOf(number, n), targetOf(n));
            cut.left.push_back({base + n, base + fs::path(kept).filename().string()});
        }
        out.push_back(std::move(cut));
    }
    return out;
}

Result copyFile(std::string_view fromStationPath, std::string_view toStationPath) {
    AtomicSaveBatch batch;
    if (Result added = batch.addCopy(toStationPath, fromStationPath); !added) return added;
    auto failed = batch.commit();
    if (!failed.empty()) return Result::failure(std::move(failed.front().reason), failed.front().code);
    return Result::success();
}

}  // namespace ltc
