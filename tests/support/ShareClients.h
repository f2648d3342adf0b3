#pragma once
// The clients of a shared drive whose rename behaves otherwise than a local
// disk's, stood in through the file layer's rename hook for the tests of the
// saves that must survive them.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "platform/core/RecordFile.h"
#include "platform/core/share/AtomicSave.h"

namespace ltc::test {

// Whether this process holds a descriptor open on the file.
inline bool heldOpen(const char* path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(path, ec);
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code lec;
        const fs::path target = fs::read_symlink(e.path(), lec);
        if (!lec && target == wanted) return true;
    }
    return false;
}

// The FUSE client over the SMB library: a rename over an existing file
// unlinks it first, and the rename itself fails while the file is open.
inline int unlinkingRename(const char* from, const char* to) {
    ::unlink(to);
    if (heldOpen(from)) {
        errno = EBUSY;
        return -1;
    }
    return ::rename(from, to);
}

// The rename stood in for the life of the object.
class ScopedRename {
public:
    explicit ScopedRename(RenameFunction f) : previous_(setRenameFunction(std::move(f))) {}
    ~ScopedRename() { setRenameFunction(std::move(previous_)); }
    ScopedRename(const ScopedRename&) = delete;
    ScopedRename& operator=(const ScopedRename&) = delete;

private:
    RenameFunction previous_;
};

class ScopedExchange {
public:
    explicit ScopedExchange(ExchangeFunction f) : previous_(setExchangeFunction(std::move(f))) {}
    ~ScopedExchange() { setExchangeFunction(std::move(previous_)); }
    ScopedExchange(const ScopedExchange&) = delete;
    ScopedExchange& operator=(const ScopedExchange&) = delete;

private:
    ExchangeFunction previous_;
};

class ScopedLink {
public:
    explicit ScopedLink(LinkFunction f) : previous_(setLinkFunction(std::move(f))) {}
    ~ScopedLink() { setLinkFunction(std::move(previous_)); }
    ScopedLink(const ScopedLink&) = delete;
    ScopedLink& operator=(const ScopedLink&) = delete;

private:
    LinkFunction previous_;
};

class ScopedFolderFlush {
public:
    explicit ScopedFolderFlush(FolderFlushFunction f) : previous_(setFolderFlushFunction(std::move(f))) {}
    ~ScopedFolderFlush() { setFolderFlushFunction(std::move(previous_)); }
    ScopedFolderFlush(const ScopedFolderFlush&) = delete;
    ScopedFolderFlush& operator=(const ScopedFolderFlush&) = delete;

private:
    FolderFlushFunction previous_;
};

// The exchange of a drive that makes none (a share client), and the link of
// one that makes no links either.
inline int noExchange(const char*, const char*) {
    errno = EINVAL;
    return -1;
}
inline int noLink(const char*, const char*) {
    errno = EPERM;
    return -1;
}

}  // namespace ltc::test
