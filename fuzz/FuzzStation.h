#pragma once
// A small station for the fuzz targets: chosen files of the demo station
// copied into a private folder once, put back after every input, and checked
// after every write: each file that changed must have its format's shape
// (line count, width, CR LF at every boundary), and nothing may appear or
// change outside the station's drives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "platform/core/Dialogs.h"

namespace ltc::fuzz {

namespace fs = std::filesystem;

inline void check(bool ok, const char* what = "") {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        __builtin_trap();
    }
}

inline std::string readHost(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeHost(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(out.good(), "the fixture could not be written");
}

// Lines of exactly `width` bytes (CR LF included), `count` of them, CR LF at
// every boundary. A CR or LF inside a line is data as far as the files go (the
// programs keep bytes as they are), so it is not looked at.
// What is wrong with the shape, or empty when nothing is.
inline std::string shapeFault(const std::string& bytes, std::size_t width, std::size_t count) {
    if (bytes.size() != width * count)
        return std::to_string(bytes.size()) + " bytes, not " + std::to_string(width * count);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t end = (n + 1) * width;
        if (bytes[end - 2] != '\r' || bytes[end - 1] != '\n')
            return "line " + std::to_string(n + 1) + " does not end in CR LF";
    }
    return {};
}
inline bool linesOfShape(const std::string& bytes, std::size_t width, std::size_t count) {
    const std::string fault = shapeFault(bytes, width, count);
    if (!fault.empty()) std::fprintf(stderr, "fuzz: out of shape: %s\n", fault.c_str());
    return fault.empty();
}

// The lines a file of `count` lines of `width` characters holds, as its
// readers take them: by offset when each line is width characters with no
// line end among them and CR LF after, otherwise cut at CR LF, LF or CR
// alone; each padded with blanks or cut to width. A file that ends early
// holds fewer lines.
inline std::vector<std::string> linesHeld(const std::string& bytes, std::size_t width, std::size_t count) {
    std::vector<std::string> out;
    const std::size_t length = width + 2;
    bool byOffset = bytes.size() >= length * count;
    for (std::size_t n = 0; byOffset && n < count; ++n)
        byOffset = bytes.find_first_of("\r\n", n * length) == n * length + width &&
                   bytes.compare(n * length + width, 2, "\r\n") == 0;
    if (byOffset) {
        for (std::size_t n = 0; n < count; ++n) out.push_back(bytes.substr(n * length, width));
        return out;
    }
    std::size_t at = 0;
    while (at < bytes.size() && out.size() < count) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        line.resize(width, ' ');
        out.push_back(line);
        at = end;
        if (at < bytes.size()) at += bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
    }
    return out;
}

// A settings file of records of `length` bytes: a record may go without a
// line end, but CR and LF stand only as the CR LF of a record's last two
// bytes (a record write at (n - 1) x length then lands on its record).
// What is wrong, or empty when nothing is.
inline std::string settingsFault(const std::string& bytes, std::size_t length) {
    for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string::npos; at = bytes.find_first_of("\r\n", at + 2)) {
        if (bytes[at] != '\r' || at % length != length - 2 || at + 1 >= bytes.size() || bytes[at + 1] != '\n')
            return "a line end at byte " + std::to_string(at) + " is not a record's CR LF";
    }
    return {};
}
inline bool settingsOfShape(const std::string& bytes, std::size_t length) {
    const std::string fault = settingsFault(bytes, length);
    if (!fault.empty()) std::fprintf(stderr, "fuzz: out of shape: %s\n", fault.c_str());
    return fault.empty();
}

// A file is the same when its inode, size and times are: every save writes
// a new file and renames it over the old one, and a record write changes the
// times. A folder's change when a file in it is made, renamed or removed.
struct FileStamp {
    ino_t ino = 0;
    off_t size = -1;
    long long ctimeNs = 0, mtimeNs = 0;
    bool regular = false;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of a path; the empty one when it is not there.
inline FileStamp stampOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return {};
    return {st.st_ino, st.st_size, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, S_ISREG(st.st_mode)};
}

// What a changed file must look like, by its path inside the station.
using ShapeRule = std::function<bool(const std::string& relativePath, const std::string& bytes)>;

class FuzzStation {
public:
    // files: paths under the demo station (e.g. "c/qmt/menu/stemp1.4").
    explicit FuzzStation(const std::vector<std::string>& files) {
        // In memory where the machine has it: every save is made durable, and
        // thousands of inputs a second must not wait for a disk.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "ltc-fuzz-XXXXXX").string();
        check(mkdtemp(tmpl.data()) != nullptr, "no temporary folder");
        outer_ = tmpl;
        root_ = outer_ / "station";
        const fs::path demo = fs::path(LTC_SOURCE_DIR) / "demo" / "station";
        for (const auto& f : files) {
            const fs::path from = demo / f;
            check(fs::exists(from), "a demo station file is missing");
            fixture_[f] = readHost(from);
        }
        restore();
        setenv("STATION_ROOT", root_.c_str(), 1);
        // A scripted answer that does not fit its box is one more input the
        // programs must survive, not a fault of the run.
        ScriptedDialogs::setMisfitHandler([](const std::string&) {});
    }
    ~FuzzStation() {
        std::error_code ec;
        fs::remove_all(outer_, ec);
    }

    const fs::path& root() const { return root_; }
    fs::path host(const std::string& relative) const { return root_ / relative; }
    void put(const std::string& relative, const std::string& bytes) { writeHost(host(relative), bytes); }
    std::string get(const std::string& relative) const { return readHost(host(relative)); }

    // Puts every fixture file back as it was and removes whatever else is there.
    void restore() {
        std::error_code ec;
        fs::remove_all(root_, ec);
        for (const auto& [rel, bytes] : fixture_) writeHost(root_ / rel, bytes);
        before_ = snapshot();
    }
    // The current files become the ones the next check compares with (after
    // the target has laid its input into the station).
    void settle() { before_ = snapshot(); }

    // Every file that appeared or changed since the last settle or check must
    // satisfy the rule; no file may vanish unless allowVanish says so; beside
    // the station's folder nothing may appear.
    void checkWrites(const ShapeRule& rule) {
        const auto now = snapshot();
        for (const auto& [rel, stamp] : now) {
            auto it = before_.find(rel);
            if (it != before_.end() && it->second == stamp) continue;
            const std::string bytes = readHost(root_ / rel);
            if (!rule(rel, bytes)) {
                std::fprintf(stderr, "fuzz: %s was written out of shape (%zu bytes)\n", rel.c_str(), bytes.size());
                __builtin_trap();
            }
        }
        for (const auto& [rel, stamp] : before_) {
            if (!now.count(rel)) {
                std::fprintf(stderr, "fuzz: %s vanished\n", rel.c_str());
                __builtin_trap();
            }
        }
        int outside = 0;
        for (const auto& e : fs::directory_iterator(outer_)) {
            (void)e;
            ++outside;
        }
        check(outside == 1, "something was written beside the station");
        before_ = now;
    }

private:
    std::map<std::string, FileStamp> snapshot() const {
        std::map<std::string, FileStamp> out;
        for (const auto& e : fs::recursive_directory_iterator(root_)) {
            const FileStamp stamp = stampOf(e.path());
            if (stamp.regular) out[e.path().lexically_relative(root_).string()] = stamp;
        }
        return out;
    }

    fs::path outer_, root_;
    std::map<std::string, std::string> fixture_;
    std::map<std::string, FileStamp> before_;
};

// The station of this target's run: made by the first call (from
// LLVMFuzzerInitialize, with the demo files it holds), the same one after.
inline FuzzStation& station(const std::vector<std::string>& files = {}) {
    static FuzzStation s(files);
    return s;
}

// A CR LF file's bytes with their line ends as files from outside the suite
// have them: as they are, LF only, CR only, none at all (whole lines), none
// and cut off inside a line (a file that cannot be cut into lines), cut off
// inside a line, and running on past its format's lines. Mutations never
// turn one into another, so each starts the corpus.
inline std::vector<std::pair<std::string, std::string>> lineEndVariants(const std::string& crlf) {
    auto replaced = [&](const std::string& with) {
        std::string out;
        out.reserve(crlf.size());
        for (std::size_t i = 0; i < crlf.size(); ++i) {
            if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') {
                out += with;
                ++i;
            } else {
                out += crlf[i];
            }
        }
        return out;
    };
    const std::string none = replaced("");
    return {{"crlf", crlf},
            {"lf", replaced("\n")},
            {"cr", replaced("\r")},
            {"none", none},
            {"none-cut", none.substr(0, none.size() / 2 + 7)},
            {"short", crlf.substr(0, crlf.size() / 2 + 7)},
            {"long", crlf + crlf.substr(0, crlf.size() / 8)}};
}

// Writes seed-<name> into the corpus folder FUZZ_SEED_DIR, when one is set.
inline void writeSeed(const std::string& name, const std::string& bytes) {
    const char* dir = std::getenv("FUZZ_SEED_DIR");
    if (dir && *dir) writeHost(fs::path(dir) / ("seed-" + name), bytes);
}

// Seeds seed-<name>-<variant>: the choice bytes in front of each line-end
// variant of the file.
inline void writeSeeds(const std::string& name, const std::string& choices, const std::string& crlf) {
    for (const auto& [variant, bytes] : lineEndVariants(crlf)) writeSeed(name + "-" + variant, choices + bytes);
}

// A length below 65536 in two bytes, as Choices::length reads it back (an
// input that holds two files says where the first one ends).
inline std::string lengthBytes(std::size_t n) { return {char(n >> 8 & 0xff), char(n & 0xff)}; }

// Reads bytes off the front of the input for the target's choices.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(byte()) % n; }
    std::size_t length() {
        const std::size_t high = byte();
        return high << 8 | byte();
    }
    // The rest of the input.
    std::string rest() {
        std::string out(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return out;
    }
    std::string take(std::size_t n) {
        n = std::min(n, size_ - pos_);
        std::string out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace ltc::fuzz
