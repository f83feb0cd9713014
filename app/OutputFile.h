#pragma once
// Writes what a command leaves behind (a state, a recording) to the file the player named, which
// may be a pipe or /dev/stdout as well as a file: a pipe that no program reads is refused at once
// instead of waited on, and a reader that goes away is a failed write, not the end of the game.
#include <string>
#include <string_view>

namespace rs {

// False, with the reason in `why`, when the text could not be written whole.
bool WriteOutputFile(const std::string& file, std::string_view text, std::string& why);

}  // namespace rs
