#pragma once
// A piece of a test run as another user of the machine, in a child process
// of its own: what another user's station finds.
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ltc::test {

// The exit code of work run as uid and gid (0-254); -1 when that user
// cannot be taken (the test does not run as root).
inline int exitCodeAs(uid_t uid, gid_t gid, const std::function<int()>& work) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) _exit(255);
        _exit(work());
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
    return WEXITSTATUS(status);
}

}  // namespace ltc::test
