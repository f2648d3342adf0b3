#include "platform/core/StationPath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <system_error>

namespace ltc {

namespace fs = std::filesystem;

fs::path stationRoot() {
    if (const char* r = std::getenv("STATION_ROOT"); r && *r) return fs::path(r);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "ltc-station";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local" / "share" / "ltc-station";
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::optional<StationPathParts> splitStationPath(std::string_view p) {
    if (p.size() < 2 || p[1] != ':' || !std::isalpha(static_cast<unsigned char>(p[0]))) return std::nullopt;
    if (p.find('\0') != std::string_view::npos) return std::nullopt;
    StationPathParts parts;
    parts.drive = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
    std::string_view rest = p.substr(2);
    if (rest.empty()) return parts;
    if (rest.front() == '\\' || rest.front() == '/') rest.remove_prefix(1);
    if (rest.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = rest.find_first_of("\\/", start);
        std::string_view comp = rest.substr(start, end == std::string_view::npos ? rest.npos : end - start);
        if (comp.empty() || comp == "..") return std::nullopt;
        parts.components.emplace_back(comp);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

static fs::path driveFolder(char drive) { return stationRoot() / std::string(1, drive); }

bool driveReady(char drive) {
    std::error_code ec;
    return fs::is_directory(driveFolder(drive), ec);
}

// Where a look finds nothing, why: ENOENT when the name is not there, or the
// error the drive answered with (a share client that does not answer for a
// moment gives EIO), which is no proof that the folder is gone.
static void noteLookError(int* error, const std::error_code& ec) {
    if (error && *error == 0) *error = ec ? ec.value() : ENOENT;
}

// The entry of folder dir whose name is name: the exact name first, else the
// first case-insensitive match in sorted order. linked: whether the entry is
// a symbolic link.
static std::optional<fs::path> matchEntry(const fs::path& dir, const std::string& name, bool& linked,
                                          int* error = nullptr) {
    std::error_code ec;
    fs::path exact = dir / name;
    if (const fs::file_status st = fs::symlink_status(exact, ec); fs::exists(st)) {
        linked = fs::is_symlink(st);
        return exact;
    }
    // The names as the folder lists them, no path made of each: a folder of
    // day files holds thousands, and this is asked before each new one.
    std::vector<std::string> hits;
    std::error_code listed;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string_view n(e->d_name);
            if (n.size() != name.size() || n == "." || n == "..") continue;
            if (sameNameIgnoringCase(n, name)) hits.emplace_back(n);
        }
        ::closedir(d);
    } else {
        listed = std::error_code(errno, std::generic_category());
    }
    if (hits.empty()) {
        // A listing made says the name is not there, whatever the look at it said.
        noteLookError(error, listed);
        return std::nullopt;
    }
    std::sort(hits.begin(), hits.end());
    fs::path match = dir / hits.front();
    linked = fs::is_symlink(fs::symlink_status(match, ec));
    return match;
}

// The folders and entries of parts below its drive's folder, the first count
// of them. plain: none of them is a link (nor "."), so the entry lies where
// its names say, inside the drive.
struct Matched {
    fs::path path;
    fs::path drive;  // the drive's folder, as the path begins
    bool plain = true;
};

static std::optional<Matched> resolveFolders(const StationPathParts& parts, std::size_t count, int* error = nullptr) {
    Matched at{driveFolder(parts.drive), {}};
    at.drive = at.path;
    std::error_code ec;
    if (!fs::is_directory(at.drive, ec)) {
        noteLookError(error, ec);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        bool linked = false;
        auto next = matchEntry(at.path, parts.components[i], linked, error);
        if (!next) return std::nullopt;
        at.path = *next;
        if (linked || parts.components[i] == ".") at.plain = false;
    }
    return at;
}

// The real location of an existing entry, when it lies inside the real
// folder of its drive (the drive folder itself may be a link to a share);
// a link that leads out of the drive, or nowhere, is not there.
static std::optional<fs::path> realInsideDrive(const Matched& entry, int* error = nullptr) {
    std::error_code ec;
    const fs::path realDrive = fs::canonical(entry.drive, ec);
    if (ec) {
        noteLookError(error, ec);
        return std::nullopt;
    }
    if (entry.plain) {
        // No link below the drive: the real path is the drive's real folder
        // and the names as matched, each looked at once already.
        fs::path real = realDrive;
        const fs::path below = entry.path.lexically_relative(entry.drive);
        if (below.empty() || *below.begin() == "..") return std::nullopt;
        if (below != ".") real /= below;
        return real;
    }
    const fs::path real = fs::canonical(entry.path, ec);
    if (ec) {
        noteLookError(error, ec);
        return std::nullopt;
    }
    auto r = real.begin();
    for (auto d = realDrive.begin(); d != realDrive.end(); ++d, ++r) {
        if (r == real.end() || *r != *d) return std::nullopt;
    }
    return real;
}

std::optional<fs::path> resolveExisting(std::string_view stationPath) {
    auto parts = splitStationPath(stationPath);
    if (!parts) return std::nullopt;
    auto matched = resolveFolders(*parts, parts->components.size());
    if (!matched) return std::nullopt;
    return realInsideDrive(*matched);
}

std::optional<fs::path> resolveProgram(std::string_view stationPath) {
    auto parts = splitStationPath(stationPath);
    if (!parts) return std::nullopt;
    auto matched = resolveFolders(*parts, parts->components.size());
    if (!matched) return std::nullopt;
    return matched->path;
}

std::optional<fs::path> resolveForCreate(std::string_view stationPath, int* error) {
    if (error) *error = 0;
    auto parts = splitStationPath(stationPath);
    if (!parts || parts->components.empty()) {
        if (error) *error = ENOENT;
        return std::nullopt;
    }
    auto matched = resolveFolders(*parts, parts->components.size() - 1, error);
    if (!matched) return std::nullopt;
    auto folder = realInsideDrive(*matched, error);
    if (!folder) {
        if (error && *error == 0) *error = ENOENT;  // it leads outside its drive
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_directory(*folder, ec)) {
        noteLookError(error, ec);
        return std::nullopt;
    }
    const std::string& name = parts->components.back();
    // An existing entry (a link too) is written where it really lies, so a
    // link stays a link and a save never reaches outside the drive.
    bool linked = false;
    if (auto existing = matchEntry(matched->path, name, linked))
        return realInsideDrive(Matched{*existing, matched->drive, matched->plain && !linked && name != "."});
    return *folder / name;
}

bool stationFileExists(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool stationFolderExists(std::string_view stationPath) {
    auto p = resolveExisting(stationPath);
    std::error_code ec;
    return p && fs::is_directory(*p, ec);
}

std::string nameKey(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<FolderAndName> folderAndName(std::string_view stationPath) {
    const std::size_t cut = stationPath.find_last_of("\\/");
    if (cut == std::string_view::npos) return std::nullopt;
    return FolderAndName{stationPath.substr(0, cut > 0 && stationPath[cut - 1] == ':' ? cut + 1 : cut),
                         stationPath.substr(cut + 1)};
}

bool FilesAtStart::had(std::string_view stationPath) {
    const auto at = folderAndName(stationPath);
    if (!at) return false;
    auto it = folders_.find(nameKey(at->folder));
    if (it == folders_.end()) {
        std::set<std::string> names;
        if (const auto host = resolveExisting(at->folder)) {
            if (DIR* d = ::opendir(host->c_str())) {
                while (const dirent* e = ::readdir(d)) names.insert(nameKey(e->d_name));
                ::closedir(d);
            }
        }
        it = folders_.emplace(nameKey(at->folder), std::move(names)).first;
    }
    return it->second.count(nameKey(at->name)) > 0;
}

}  // namespace ltc
