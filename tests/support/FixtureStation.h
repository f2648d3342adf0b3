#pragma once
// A temporary station tree for tests: STATION_ROOT points at it while the
// fixture lives; files are written byte for byte from station paths.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ltc::test {

class FixtureStation {
public:
    FixtureStation();   // makes the root with drive c and sets STATION_ROOT
    ~FixtureStation();  // removes the tree and restores STATION_ROOT
    FixtureStation(const FixtureStation&) = delete;
    FixtureStation& operator=(const FixtureStation&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The host path of a station path as written (drive folder lower case,
    // components as given, no case matching).
    std::filesystem::path hostPath(std::string_view stationPath) const;
    void addDrive(char drive);
    // Writes the file (making its folders).
    void write(std::string_view stationPath, std::string_view bytes);
    std::string read(std::string_view stationPath) const;  // empty when missing
    bool exists(std::string_view stationPath) const;

private:
    std::filesystem::path root_;
    std::string oldRoot_;
    bool hadRoot_ = false;
};

// Lines of width chars each followed by CR LF, padded or cut.
std::string fixedLines(const std::vector<std::string>& lines, int width);
// One record of len bytes: text padded with blanks to len - 2, then CR LF.
std::string record(std::string_view text, int len);

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace ltc::test
