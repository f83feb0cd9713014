#pragma once
// Writes a clip as a 16-bit mono PCM WAV file, so a person can listen to what the game makes.
#include <filesystem>

#include "platform/audio/AudioClip.h"

namespace rs {

class WavFile {
  public:
    // False (logged) when the file cannot be written; a partly written file is removed.
    static bool Write(const AudioClip& clip, const std::filesystem::path& file);
};

}  // namespace rs
