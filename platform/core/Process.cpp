#include "platform/core/Process.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/core/StationPath.h"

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

}  // namespace

int ExecCmd(std::string_view program, std::optional<std::string_view> argument) {
    std::string file;
    bool searchPath = false;
    if (splitStationPath(program)) {
        auto p = programFile(program);
        if (!p) return -1;
        file = p->string();
    } else {
        if (program.empty() || program.find('\0') != std::string_view::npos) return -1;
        file = std::string(program);
        searchPath = true;
    }
    std::string arg0 = file;
    std::string arg1 = argument ? std::string(*argument) : std::string();
    // Everything the child needs is made before the fork: between fork and
    // exec it may not allocate.
    std::vector<char*> argv{arg0.data()};
    if (argument) argv.push_back(arg1.data());
    argv.push_back(nullptr);
    long maxFd = sysconf(_SC_OPEN_MAX);
    if (maxFd < 0 || maxFd > 4096) maxFd = 4096;

    // The child reports a failed exec through this pipe; a successful exec
    // closes it unwritten.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;

    pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (pid == 0) {
        // Like the station programs, the child gets no open file of ours.
        for (int fd = 3; fd < maxFd; ++fd) {
            if (fd != report[1]) close(fd);
        }
        if (searchPath) execvp(file.c_str(), argv.data());
        else execv(file.c_str(), argv.data());
        int err = errno;
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int err = 0;
    ssize_t got;
    do {
        got = read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(report[0]);

    int status = 0;
    pid_t w;
    do {
        w = waitpid(pid, &status, 0);
    } while (w < 0 && errno == EINTR);
    if (got > 0 || w != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

std::string browserCommand() {
    if (const char* b = std::getenv("STATION_BROWSER"); b && *b) return b;
    return "xdg-open";
}

}  // namespace ltc
