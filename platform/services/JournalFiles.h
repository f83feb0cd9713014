#pragma once
// The two files of a writer thread's journal beside the store (`progress.db` + suffix + 0 or 1):
// the frame thread appends records to one while the writer thread empties the other, once what
// it held is in the store. Reading happens before the thread starts, to replay what a game that
// was killed left behind.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace rs {

class JournalFiles {
  public:
    JournalFiles(const std::filesystem::path& store, std::string_view suffix);
    ~JournalFiles();
    JournalFiles(const JournalFiles&) = delete;
    JournalFiles& operator=(const JournalFiles&) = delete;

    // The bytes of both files, the first file's first (empty for a file that is not there).
    std::array<std::string, 2> ReadBoth() const;
    // Empties both (after a replay put everything in the store).
    void EmptyBoth();
    // Opens both for appending; false when either cannot be opened.
    bool OpenForAppending();
    // The descriptor to append to (-1 when it could not be opened).
    int Descriptor(int which) const { return fds_[static_cast<std::size_t>(which)]; }
    // Empties one, while the other may be appended to. False when it could not be emptied.
    bool Empty(int which);

  private:
    std::array<std::filesystem::path, 2> files_;
    std::array<int, 2> fds_{-1, -1};
};

}  // namespace rs
