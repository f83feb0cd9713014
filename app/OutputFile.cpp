/*
 * Writes a text through a raw descriptor, looping until all of it is taken or a call fails.
 * SIGPIPE is ignored for the length of the loop, and the previous handling is then put back.
 */
#include "app/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rs {

bool WriteOutputFile(const std::string& file, std::string_view text, std::string& why) {
    // Not blocking on the open: a pipe with no reader answers at once instead of waiting for one.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errno == ENXIO ? "it is a pipe that no program reads" : std::strerror(errno);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct sigaction ignore = {};
    struct sigaction before = {};
    // Ignored, the signal no longer ends the process, and write reports EPIPE instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    bool ok = true;
    for (std::size_t at = 0; ok && at < text.size();) {
        // A write may take only part of the text; the next one goes on from there.
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 && errno == EPIPE ? "the program reading the pipe went away" : std::strerror(errno);
            ok = false;
        } else {
            at += static_cast<std::size_t>(n);
        }
    }
    ::sigaction(SIGPIPE, &before, nullptr);
    // A close error counts too, but does not replace an earlier reason.
    if (::close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    return ok;
}

}  // namespace rs
