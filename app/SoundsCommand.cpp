// runshot sounds: writes each of the game's sound effects as a WAV file, to listen to them.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/AppCommand.h"
#include "game/level/GameSounds.h"
#include "platform/audio/WavFile.h"

namespace rs {
namespace {

// The rate stays at 48000 when --rate is not given.
struct SoundsOptions {
    std::string out;
    int sampleRate = 48000;
};

// Makes each sound in turn and writes it, counting failures so that one bad file does not stop the
// rest. The answer is 0 only when all were written.
int WriteSounds(const SoundsOptions& o) {
    const std::filesystem::path dir(o.out);
    std::error_code ec;
    // The error is not looked at here because the next check settles it: a folder that already
    // existed is fine, and a plain file of that name is refused.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "runshot: '%s' is not a folder that can be made\n", o.out.c_str());
        return 1;
    }
    int failed = 0;
    // The cast relies on the GameSound values running from 0 to kGameSoundCount - 1 without gaps.
    for (int i = 0; i < kGameSoundCount; ++i) {
        const auto sound = static_cast<GameSound>(i);
        const GameSounds::Cue& cue = GameSounds::CueFor(sound);
        const AudioClip clip = GameSounds::Make(sound, o.sampleRate);
        const std::filesystem::path file = dir / (std::string(cue.name) + ".wav");
        // An empty clip counts as a failure and never reaches the writer.
        if (clip.Empty() || !WavFile::Write(clip, file)) {
            std::fprintf(stderr, "runshot: %s could not be written\n", file.string().c_str());
            ++failed;
            continue;
        }
        // Printed only for files that were written; a clip of 0.25 s shows as 250 ms.
        std::printf("%-10s %5.0f ms  peak %.2f  %s\n", cue.name, clip.Seconds() * 1000.0,
                    static_cast<double>(clip.Peak()), file.string().c_str());
    }
    return failed == 0 ? 0 : 1;
}

// The shared options go unused. The lambda's copy of `opts` keeps the parsed values alive until
// the command runs.
const AppCommandRegistration kSounds{AppCommand{
    "sounds", "Write the game's sound effects as WAV files",
    [](CLI::App& sub, AppOptions&) -> std::function<int()> {
        auto opts = std::make_shared<SoundsOptions>();
        sub.add_option("--out", opts->out, "Folder to write them to (made when missing)")->required();
        sub.add_option("--rate", opts->sampleRate, "Sample rate in Hz")->check(CLI::Range(8000, 192000));
        return [opts]() -> int { return WriteSounds(*opts); };
    }}};

}  // namespace
}  // namespace rs
