/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and writes it in one go.
 * The Put helpers emit the low byte first, as WAV requires, whatever the machine's own byte order.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace rs {

namespace {
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}
void PutTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
}  // namespace

bool WavFile::Write(const AudioClip& clip, const std::filesystem::path& file) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate > 0 ? clip.sampleRate : 48000);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: the 44 header bytes less the 8 up to and including it, plus
    // the samples.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);  // format chunk size
    Put16(bytes, 1);   // PCM
    Put16(bytes, 1);   // mono
    Put32(bytes, rate);
    Put32(bytes, rate * 2);  // bytes per second
    Put16(bytes, 2);         // bytes per frame
    Put16(bytes, 16);        // bits per sample
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (float s : clip.samples) {
        // Rounding a NaN or infinity to an integer has no defined result, so those become 0. The
        // scale maps 1 to 32767, -1 to -32767 and 0.5 to 16384.
        const float v = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        Put16(bytes, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))));
    }
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush brings out errors still hidden in the stream's buffer. Leaving the block
        // closes the file before it is removed.
        if (out && out.flush()) return true;
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    Log::Printf("sound file '%s' could not be written", file.string().c_str());
    return false;
}

}  // namespace rs
