/*
 * Writes the text to a uniquely named temporary file, flushes it, and only then renames it over
 * the target; a failure on the way removes the temporary file.
 */
#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rs {

bool AtomicFile::Write(const std::filesystem::path& file, std::string_view text, std::string& error) {
    // It must be in the target's own folder, since rename cannot cross file systems.
    std::string temp = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot make a file beside it: ") + std::strerror(errno);
        return false;
    }
    auto fail = [&](const char* what) {
        error = std::string(what) + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    };
    // One write may take only part of the text, so the loop goes on from what was taken.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return fail("cannot write");
        }
        done += static_cast<std::size_t>(n);
    }
    // mkostemp makes the file readable by its owner alone, hence the mode change.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush");
    }
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot rename");
    // The rename itself reaches the disk with the folder.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Reached even if the folder could not be flushed, as the new text is already in place.
    return true;
}

}  // namespace rs
