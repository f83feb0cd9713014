#pragma once
// A game killed while it writes: a child process calls `write(n)` for n = 1, 2, 3, ... and says
// each one done; it is killed (SIGKILL, no clean-up of any kind) once `count` are done.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace rs::test {

// The number of writes done before the kill; -1 when the child died early or was not killed.
inline int WriteUntilKilled(int count, const std::function<void(int)>& write) {
    int acks[2];
    if (pipe(acks) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(acks[0]);
        for (int n = 1;; ++n) {  // until killed
            write(n);
            if (::write(acks[1], &n, sizeof n) != sizeof n) _exit(3);
        }
    }
    close(acks[1]);
    int done = 0;
    while (done < count && read(acks[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(acks[0]);
    return done >= count && WIFSIGNALED(status) ? done : -1;
}

}  // namespace rs::test
