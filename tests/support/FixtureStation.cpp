/*
 * Gives each test its own station tree under the system temp folder and points STATION_ROOT at it
 * while the fixture lives. The constructor keeps any earlier value, and the destructor removes the
 * tree and then puts that value back, or unsets the variable. A station path such as "C:\a\b" maps
 * through hostPath to root/c/a/b, and write, read and exists all go through that mapping.
 * fixedLines and record build fixed-width CR LF text, and ScopedEnv saves and restores one
 * variable the same way the fixture does.
 */
#include "FixtureStation.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ltc::test {

namespace fs = std::filesystem;

FixtureStation::FixtureStation() {
    // mkdtemp rewrites the XXXXXX in place, so after the call tmpl names the folder it made.
    std::string tmpl = (fs::temp_directory_path() / "ltc-station-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    // The old value is copied, since the pointer getenv gives back need not stay valid once setenv
    // changes the variable.
    if (const char* old = std::getenv("STATION_ROOT")) {
        hadRoot_ = true;
        oldRoot_ = old;
    }
    setenv("STATION_ROOT", root_.c_str(), 1);
    addDrive('c');
}

FixtureStation::~FixtureStation() {
    std::error_code ec;
    fs::remove_all(root_, ec);
    if (hadRoot_) setenv("STATION_ROOT", oldRoot_.c_str(), 1);
    else unsetenv("STATION_ROOT");
}

fs::path FixtureStation::hostPath(std::string_view stationPath) const {
    std::string p(stationPath);
    // The path must begin with a drive letter and a colon. "C:" alone maps to the drive folder
    // itself.
    if (p.size() < 2 || p[1] != ':') throw std::runtime_error("not a station path: " + p);
    fs::path out = root_ / std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(p[0]))));
    std::string comp;
    // The loop runs up to i == size so the last component is added too. Empty components are
    // skipped, so "c:\a\\b\" gives root/c/a/b.
    for (std::size_t i = 2; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '\\' || p[i] == '/') {
            if (!comp.empty()) out /= comp;
            comp.clear();
        } else {
            comp += p[i];
        }
    }
    return out;
}

void FixtureStation::addDrive(char drive) {
    fs::create_directories(root_ / std::string(1, drive));
}

void FixtureStation::write(std::string_view stationPath, std::string_view bytes) {
    fs::path p = hostPath(stationPath);
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FixtureStation::read(std::string_view stationPath) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(hostPath(stationPath), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FixtureStation::exists(std::string_view stationPath) const {
    return fs::exists(hostPath(stationPath));
}

std::string fixedLines(const std::vector<std::string>& lines, int width) {
    std::string out;
    for (const auto& l : lines) {
        // Each line is cut to width first and then padded. With width 5, "abcdefg" gives
        // "abcde\r\n" and "ab" gives "ab   \r\n".
        std::string s = l.substr(0, static_cast<std::size_t>(width));
        s.resize(static_cast<std::size_t>(width), ' ');
        out += s;
        out += "\r\n";
    }
    return out;
}

std::string record(std::string_view text, int len) {
    // len counts the two bytes of CR LF, so record("ab", 6) gives "ab  \r\n".
    std::string s(text.substr(0, static_cast<std::size_t>(len - 2)));
    s.resize(static_cast<std::size_t>(len - 2), ' ');
    return s + "\r\n";
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // The old value is copied before setenv changes it, for the same reason as in the fixture.
    if (const char* old = std::getenv(name)) {
        had_ = true;
        old_ = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
}

}  // namespace ltc::test
