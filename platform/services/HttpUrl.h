#pragma once
// The address of a remote service: an http:// or https:// URL, checked before anything is sent to
// it. Nothing else is accepted (no file:, no other scheme, no user name or password, no spaces or
// control characters), so an address from the command line can only ever name an HTTP endpoint.
#include <optional>
#include <string>
#include <string_view>

namespace rs {

struct HttpUrl {
    static constexpr std::size_t kMaxLength = 2048;

    bool secure = false;  // https
    std::string host;     // a name, an IPv4 address, or an IPv6 address in brackets
    int port = 80;
    std::string target = "/";  // path and query, as sent in the request line

    // The URL or nothing, with `error` saying what is wrong in words a player can act on.
    static std::optional<HttpUrl> Parse(std::string_view text, std::string& error);

    // "https://example.com:8443": what the HTTP library connects to.
    std::string Origin() const;
    // The whole address, for log lines.
    std::string ToString() const { return Origin() + target; }
};

}  // namespace rs
