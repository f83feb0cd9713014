#pragma once
// A body compressed as gzip (RFC 1952) for a request that says `Content-Encoding: gzip`. Desktop
// only (zlib); a browser page compresses through the browser (CompressionStream).
#include <optional>
#include <string>
#include <string_view>

namespace rs {

// The compressed bytes, or none when the library refuses (out of memory).
std::optional<std::string> GzipCompress(std::string_view bytes);
// The bytes back, or none for anything that is not one whole gzip stream of at most `maxBytes`
// (tests, and the local services' server, read what the game sent).
std::optional<std::string> GzipDecompress(std::string_view gzip, std::size_t maxBytes = 16u << 20);

}  // namespace rs
