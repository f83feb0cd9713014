#pragma once
// The two files of a writer's journal beside the store (`progress.db` + suffix + 0 or 1): records
// are appended to one while the writer empties the other, once what it held is in the store.
// Reading happens before the writer starts, to replay what a game that was killed left behind.
//
// Only regular files are used. A journal name taken by a folder, a pipe, a device or a link that
// goes nowhere (or round in a loop) is refused with the reason, and never read or written: the
// writer then goes on without a journal.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace rs {

class JournalFiles {
  public:
    // More than this is never read back from one file; a journal between two flushes holds a few
    // kilobytes.
    static constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

    JournalFiles() = default;
    ~JournalFiles();
    JournalFiles(const JournalFiles&) = delete;
    JournalFiles& operator=(const JournalFiles&) = delete;

    // Opens (making them when they are not there) `store` + `suffix` + 0 and 1 for reading and
    // appending. False, with what is wrong in `problem`, when either cannot be used; then neither is.
    bool Open(const std::filesystem::path& store, std::string_view suffix, std::string& problem);
    bool IsOpen() const { return fds_[0] >= 0; }
    // Opens (making it when it is not there) a file beside the store for reading and writing, with
    // `flags` more; -1, with what is wrong in `problem`, when it is not a regular file.
    static int OpenRegular(const std::filesystem::path& file, int flags, std::string& problem);
    // The bytes of one open file from its start (at most kMaxReadBytes; `cut` is set when there
    // was more).
    std::string Read(int which, bool& cut) const;
    // The descriptor to append to (-1 when the journal is not open).
    int Descriptor(int which) const { return fds_[static_cast<std::size_t>(which)]; }
    // Empties one, while the other may be appended to. False when it could not be emptied.
    bool Empty(int which);
    const std::filesystem::path& File(int which) const { return files_[static_cast<std::size_t>(which)]; }

  private:
    void Close();

    std::array<std::filesystem::path, 2> files_;
    std::array<int, 2> fds_{-1, -1};
};

}  // namespace rs
