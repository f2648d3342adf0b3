#pragma once
// The peak resident memory a piece of work adds, measured in a child process
// of its own: the child runs it, stops itself, and its high-water mark (VmHWM)
// is read from /proc/<pid>/status before it is ended, less what the child
// held when it began (what it shares with this process; under the address
// sanitizer, its shadow and the freed memory it keeps, which grow from test
// to test).
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ltc::test {

// One "Vm...:" figure of a process's status, in kB; -1 when not found.
inline long statusKb(const std::string& status, const char* field) {
    std::ifstream in(status);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// In kB; -1 when the child did not come to its end.
inline long peakKb(const std::function<void()>& run) {
    int started[2];
    if (::pipe(started) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(started[0]);
        // The high-water mark starts at what the child holds now.
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long held = statusKb("/proc/self/status", "VmRSS:");
        if (::write(started[1], &held, sizeof held) != sizeof held) ::_exit(1);
        ::close(started[1]);
        run();
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    ::close(started[1]);
    long held = -1;
    const bool told = pid > 0 && ::read(started[0], &held, sizeof held) == sizeof held;
    ::close(started[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status) || !told) {
        if (pid > 0 && WIFSTOPPED(status)) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
        return -1;
    }
    const long peak = statusKb("/proc/" + std::to_string(pid) + "/status", "VmHWM:");
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return peak < 0 || held < 0 ? -1 : peak - held;
}

}  // namespace ltc::test
