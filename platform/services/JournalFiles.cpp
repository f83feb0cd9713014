/*
 * Manages a pair of files named by adding the suffix and 0 or 1 to the store's path. ReadBoth and
 * EmptyBoth work by path and need nothing open, while Empty works on a descriptor from
 * OpenForAppending, which stays open until destruction.
 */
#include "platform/services/JournalFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace rs {

JournalFiles::JournalFiles(const std::filesystem::path& store, std::string_view suffix) {
    for (std::size_t i = 0; i < files_.size(); ++i)
        files_[i] = store.string() + std::string(suffix) + std::to_string(i);
}

JournalFiles::~JournalFiles() {
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
}

std::array<std::string, 2> JournalFiles::ReadBoth() const {
    std::array<std::string, 2> out;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        std::ifstream in(files_[i], std::ios::binary);
        out[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

void JournalFiles::EmptyBoth() {
    std::error_code ec;
    for (const auto& file : files_) std::filesystem::resize_file(file, 0, ec);
}

bool JournalFiles::OpenForAppending() {
    bool all = true;
    for (std::size_t i = 0; i < files_.size(); ++i) {
        // O_APPEND puts each write at the file's current end, so after Empty the next record
        // starts at offset 0. A descriptor already open is kept, so a second call retries only
        // what failed.
        if (fds_[i] < 0) fds_[i] = ::open(files_[i].c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        all = all && fds_[i] >= 0;
    }
    return all;
}

bool JournalFiles::Empty(int which) {
    const int fd = Descriptor(which);
    return fd >= 0 && ::ftruncate(fd, 0) == 0;
}

}  // namespace rs
