/*
 * Holds the two journal files open as a pair: Open() gets both or neither, and the other methods
 * pick one by its index, 0 or 1. Both are opened for appending, while reads give their own offset.
 */
#include "platform/services/JournalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rs {

JournalFiles::~JournalFiles() {
    Close();
}

void JournalFiles::Close() {
    for (int& fd : fds_) {
        if (fd >= 0) ::close(fd);
        // Marks the slot closed, so a second Close() does nothing.
        fd = -1;
    }
}

int JournalFiles::OpenRegular(const std::filesystem::path& file, int flags, std::string& problem) {
    // Not blocking: a pipe in the file's place must not hold up the game.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC | flags, 0644);
    struct stat st {};
    const char* wrong = nullptr;
    // The reason is taken from errno before the close below can change it.
    if (fd < 0 || ::fstat(fd, &st) != 0)
        wrong = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        wrong = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
    if (!wrong) return fd;
    if (fd >= 0) ::close(fd);
    problem = "'" + file.filename().string() + "' cannot be used (" + wrong + ")";
    return -1;
}

bool JournalFiles::Open(const std::filesystem::path& store, std::string_view suffix, std::string& problem) {
    Close();
    for (std::size_t i = 0; i < files_.size(); ++i)
        files_[i] = store.string() + std::string(suffix) + std::to_string(i);
    for (std::size_t i = 0; i < files_.size(); ++i) {
        fds_[i] = OpenRegular(files_[i], O_APPEND, problem);
        if (fds_[i] < 0) {
            // Drops the first file when the second fails; IsOpen() looks only at the first.
            Close();
            return false;
        }
    }
    return true;
}

std::string JournalFiles::Read(int which, bool& cut) const {
    cut = false;
    std::string out;
    const int fd = Descriptor(which);
    if (fd < 0) return out;
    char buffer[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Keeps exactly kMaxReadBytes and sets `cut`; a file of just that size is not cut.
        if (out.size() + static_cast<std::size_t>(n) > kMaxReadBytes) {
            out.append(buffer, kMaxReadBytes - out.size());
            cut = true;
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return out;
}

bool JournalFiles::Empty(int which) {
    const int fd = Descriptor(which);
    // With O_APPEND the next record lands at the new end, offset 0, with no seek needed.
    return fd >= 0 && ::ftruncate(fd, 0) == 0;
}

}  // namespace rs
