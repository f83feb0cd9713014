/*
 * Packs bytes into gzip form and unpacks them with zlib, whole texts in memory at a time; any
 * failure gives no result.
 */
#include "platform/services/Gzip.h"

#include <zlib.h>

namespace rs {
namespace {
constexpr int kGzipWindow = 15 + 16;  // the largest window, with gzip's header and trailer
}  // namespace

std::optional<std::string> GzipCompress(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // The output has room for the worst case, so a single deflate call with Z_FINISH can end the
    // stream.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::string> GzipDecompress(std::string_view gzip, std::size_t maxBytes) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
    z.avail_in = static_cast<uInt>(gzip.size());
    std::string out;
    char piece[16384];
    int rc = Z_OK;
    // Unpacks 16 KiB at a time. Input that breaks off early ends the loop with Z_BUF_ERROR, once
    // inflate can get no further.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(piece, sizeof piece - z.avail_out);
        // Tested after each piece, so the text outgrows maxBytes by one piece at most before it is
        // refused.
        if (out.size() > maxBytes) rc = Z_MEM_ERROR;
    }
    // Bytes left after the stream's end also make the input invalid.
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace rs
