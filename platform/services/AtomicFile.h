#pragma once
// Replacing a small file so that a reader (or the next start after a power cut) finds either the
// old text or the new one whole, never a mix: the text goes to a temporary file beside it, is
// flushed to the disk, and is renamed over the old file; then the folder is flushed.
#include <filesystem>
#include <string>
#include <string_view>

namespace rs {

class AtomicFile {
  public:
    // False with `error` set; the old file is then untouched and no temporary file is left.
    static bool Write(const std::filesystem::path& file, std::string_view text, std::string& error);
};

}  // namespace rs
