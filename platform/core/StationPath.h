#pragma once
// Station paths keep their Windows form ("c:\qmt\setup\F.VKT") everywhere in the
// programs; this is the one place that turns them into files of this machine.
// Drive x is the folder $STATION_ROOT/x; every component is matched without
// regard to case; "..", empty components and NUL bytes make a path not found.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ltc {

// The folder that holds the drive folders.
std::filesystem::path stationRoot();

struct StationPathParts {
    char drive = 0;                       // lower case letter
    std::vector<std::string> components;  // empty for the drive's root
};

// Splits "c:\a\b" (backslash or slash). Nothing when the path has no drive
// letter or holds "..", an empty component or a NUL byte. One trailing
// separator after the drive ("c:\") names the root.
std::optional<StationPathParts> splitStationPath(std::string_view stationPath);

// True when the drive's folder exists (a drive that is not ready holds nothing).
bool driveReady(char drive);

// The existing file or folder the station path names, matched component by
// component: the exact name first, else the first case-insensitive match in
// sorted order. Links are followed: the result is the real location, and it
// must lie inside the real folder of its drive, else the path is not found.
std::optional<std::filesystem::path> resolveExisting(std::string_view stationPath);

// Where a file of this station path is written: every folder above it must
// exist; the last component reuses an existing name that differs only in
// case. An existing entry gives its real location (a link its target), which
// like the folder must lie inside the real folder of its drive. Where there
// is no such place, error (when given) says why: ENOENT when a folder is not
// there (or leads outside its drive), else the error the drive answered a
// look with (EIO from a share client that does not answer just now).
std::optional<std::filesystem::path> resolveForCreate(std::string_view stationPath, int* error = nullptr);

// A program to start, matched as resolveExisting matches but with its links
// left as they are, wherever they lead: a station's program folder may link
// to programs installed elsewhere.
std::optional<std::filesystem::path> resolveProgram(std::string_view stationPath);

bool stationFileExists(std::string_view stationPath);     // an existing regular file
bool stationFolderExists(std::string_view stationPath);   // an existing folder

// Case-insensitive (ASCII) equality, as the station's file system compares names.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);
// A name as the station compares names (ASCII lower case), for keys.
std::string nameKey(std::string_view name);

// The folder of a station path and the name in it ("c:\name" lies in the
// drive's root, "c:\"); nothing for a path without a separator.
struct FolderAndName {
    std::string_view folder, name;
};
std::optional<FolderAndName> folderAndName(std::string_view stationPath);

// The files a run's folders held when the run first asked of each (one
// listing a folder): a run that makes files anew tells a file another
// station made meanwhile from one that was there all along.
class FilesAtStart {
public:
    // Whether the file at stationPath was there at the first ask in its folder.
    bool had(std::string_view stationPath);

private:
    // By folder, then the names in it, all in lower case.
    std::map<std::string, std::set<std::string>> folders_;
};

}  // namespace ltc
