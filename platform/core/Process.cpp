#include "platform/core/Process.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/core/StationPath.h"

extern char** environ;

namespace ltc {

namespace fs = std::filesystem;

namespace {

bool endsWithExe(std::string_view p) {
    return p.size() > 4 && sameNameIgnoringCase(p.substr(p.size() - 4), ".exe");
}

// The host file of a station program path: "<name>.exe" also finds "<name>".
std::optional<fs::path> programFile(std::string_view program) {
    std::error_code ec;
    if (auto p = resolveProgram(program); p && fs::is_regular_file(*p, ec)) return p;
    if (endsWithExe(program)) {
        if (auto p = resolveProgram(program.substr(0, program.size() - 4)); p && fs::is_regular_file(*p, ec))
            return p;
    }
    return std::nullopt;
}

// The child's actions: no open file of ours beyond the standard three.
bool closeOurFiles(posix_spawn_file_actions_t& actions) {
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    return true;
}

pid_t waitFor(pid_t pid, int& status) {
    pid_t w;
    do {
        w = waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    return w;
}

}  // namespace

namespace {

bool validVariable(const std::pair<std::string, std::string>& v) {
    return !v.first.empty() && v.first.find_first_of(std::string_view("=\0", 2)) == std::string::npos &&
           v.second.find('\0') == std::string::npos;
}

// This program's environment with the extra variables set: an entry of ours
// of the same name gives way to the extra one.
std::vector<std::string> childEnvironment(const ChildEnvironment& extra) {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const std::string_view entry(*e);
        const std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& v : extra) replaced = replaced || v.first == name;
        if (!replaced) out.emplace_back(entry);
    }
    for (const auto& v : extra) out.push_back(v.first + "=" + v.second);
    return out;
}

int runAndWait(const std::string& file, bool searchPath, std::optional<std::string_view> argument,
               const ChildEnvironment& extra = {}) {
    for (const auto& v : extra)
        if (!validVariable(v)) return -1;
    std::vector<std::string> envEntries;
    std::vector<char*> envp;
    char** childEnv = environ;
    if (!extra.empty()) {
        envEntries = childEnvironment(extra);
        for (auto& e : envEntries) envp.push_back(e.data());
        envp.push_back(nullptr);
        childEnv = envp.data();
    }

    std::string arg0 = file;
    std::string arg1 = argument ? std::string(*argument) : std::string();
    std::vector<char*> argv{arg0.data()};
    if (argument) argv.push_back(arg1.data());
    argv.push_back(nullptr);

    // Like the station programs, the child gets no open file of ours.
    posix_spawn_file_actions_t actions;
    if (!closeOurFiles(actions)) return -1;
    // Spawned, not forked: the child does not get a copy of this process's
    // memory (a program holding large pages would pay for copying its page
    // tables and then for every page it writes afterwards), and a program
    // that cannot start is reported by the spawn itself.
    pid_t pid = 0;
    const int err = searchPath ? posix_spawnp(&pid, file.c_str(), &actions, nullptr, argv.data(), childEnv)
                               : posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), childEnv);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return -1;

    int status = 0;
    if (waitFor(pid, status) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

}  // namespace

int ExecCmd(std::string_view program, std::optional<std::string_view> argument, const ChildEnvironment& extra) {
    // A program named by a setting runs only from the station's own drives.
    if (!splitStationPath(program)) return -1;
    auto p = programFile(program);
    if (!p) return -1;
    return runAndWait(p->string(), false, argument, extra);
}

int ExecBrowser(std::string_view page) {
    const std::string browser = browserCommand();
    if (browser.find('\0') != std::string::npos) return -1;
    return runAndWait(browser, true, page);
}

bool startDetached(std::string_view program) {
    if (!splitStationPath(program)) return false;
    auto p = programFile(program);
    if (!p) return false;
    std::string file = p->string();
    std::vector<char*> argv{file.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (!closeOurFiles(actions)) return false;
    // A go-between starts the program and ends at once, so the program is
    // handed to the system's reaper rather than left a child of ours; its
    // exit code says whether the program started.
    const pid_t between = fork();
    if (between < 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    if (between == 0) {
        pid_t pid = 0;
        const int err = posix_spawn(&pid, file.c_str(), &actions, nullptr, argv.data(), environ);
        _exit(err == 0 ? 0 : 1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (waitFor(between, status) != between) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> residentStartedFor() {
    // Set but empty is a hand-over too, of no resident: the program must not
    // take whoever record 1 names for it.
    if (const char* r = std::getenv(kStationResidentVariable)) return std::string(r);
    return std::nullopt;
}

std::string browserCommand() {
    if (const char* b = std::getenv("STATION_BROWSER"); b && *b) return b;
    return "xdg-open";
}

}  // namespace ltc
