#include "platform/core/RecordFile.h"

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
#include "platform/core/RecordText.h"

namespace ltc {

namespace fs = std::filesystem;
using namespace detail;

namespace detail {

// Whether this user may change the existing file (its permissions, its
// file system).
bool mayWriteHost(const std::string& hostPath) {
    if (::access(hostPath.c_str(), W_OK) != 0) return false;
    struct stat st {};
    if (::stat(hostPath.c_str(), &st) != 0) return false;
    // Root passes every permission test; a file without a write bit is
    // meant to stay as it is all the same.
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

}  // namespace detail

bool fileExists(std::string_view stationPath) { return stationFileExists(stationPath); }

bool stationMayWrite(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    return p && mayWriteHost(p->string());
}

namespace {

// Whether this user may make a file in the folder and rename it over the
// file there (fileThere) or into its place.
bool mayReplaceIn(const fs::path& folder, const fs::path& file, bool fileThere) {
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const uid_t me = ::geteuid();
    // Root passes every test, the sticky bit's too; a folder without a write
    // bit is meant to stay as it is all the same.
    if (me == 0) return (dir.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if ((dir.st_mode & S_ISVTX) != 0 && fileThere) {
        struct stat f {};
        if (::lstat(file.c_str(), &f) != 0) return false;
        if (f.st_uid != me && dir.st_uid != me) return false;
    }
    return true;
}

}  // namespace

bool stationMaySave(std::string_view stationPath) {
    if (auto p = resolveExisting(stationPath)) return mayWriteHost(p->string()) && mayReplaceIn(p->parent_path(), *p, true);
    auto p = resolveForCreate(stationPath);
    return p && mayReplaceIn(p->parent_path(), *p, false);
}


Result deleteFile(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    if (!p || !fs::is_regular_file(*p, ec)) return Result::failure("not found");
    if (!fs::remove(*p, ec)) return Result::failure(ec.message());
    return Result::success();
}

}  // namespace ltc
