#pragma once
// The peak resident memory of a piece of work, measured in a child process of
// its own: the child runs it, stops itself, and its high-water mark (VmHWM)
// is read from /proc/<pid>/status before it is ended.
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ltc::test {

// In kB; -1 when the child did not come to its end.
inline long peakKb(const std::function<void()>& run) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The high-water mark starts at what the child holds now.
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        run();
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return -1;
    long kb = -1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) kb = std::stol(line.substr(6));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return kb;
}

}  // namespace ltc::test
