/*
 * Sends each whole-file read through one process-wide reader slot, using the disk reader while the
 * slot is empty; JSON loading takes the same route and then parses. Stamps bypass the slot and ask
 * the file system directly.
 */
#include "platform/io/AssetFiles.h"

#include "platform/io/JsonFile.h"

namespace rs {
namespace {

// Built on first use, so a call made during static initialisation finds it ready. Nothing locks
// it: installing a reader must not overlap a read.
AssetFiles::Reader& Installed() {
    static AssetFiles::Reader reader;
    return reader;
}

}  // namespace

bool AssetFiles::Read(const std::filesystem::path& file, std::string& out, std::string& error,
                      std::uintmax_t maxBytes) {
    const Reader& reader = Installed();
    return reader ? reader(file, out, error, maxBytes) : ReadFromDisk(file, out, error, maxBytes);
}

bool AssetFiles::ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
    std::string text;
    return Read(file, text, error) && JsonFile::Parse(text, out, error);
}

FileStamp AssetFiles::Stamp(const std::filesystem::path& file) {
    std::error_code ec;
    FileStamp stamp;
    if (!std::filesystem::is_regular_file(file, ec)) return stamp;
    stamp.size = std::filesystem::file_size(file, ec);
    // A fresh stamp drops the half-filled one, so a file that vanishes midway equals one that was
    // never there.
    if (ec) return {};
    stamp.written = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
    if (ec) return {};
    stamp.exists = true;
    return stamp;
}

void AssetFiles::UseReader(Reader reader) {
    Installed() = std::move(reader);
}

bool AssetFiles::ReadFromDisk(const std::filesystem::path& file, std::string& out, std::string& error,
                              std::uintmax_t maxBytes) {
    return JsonFile::ReadText(file, out, error, maxBytes);
}

}  // namespace rs
