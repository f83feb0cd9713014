/*
 * Takes an address apart by hand into scheme, host, port and target, cutting views out of the
 * caller's text and copying only what goes into the result. Parse stops at the first broken rule
 * and leaves its reason in `error`, which a success does not touch. Origin joins scheme, host and
 * port again, so it relies on the form in which Parse stores them.
 */
#include "platform/services/HttpUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rs {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

}  // namespace

std::optional<HttpUrl> HttpUrl::Parse(std::string_view text, std::string& error) {
    auto fail = [&](const char* why) -> std::optional<HttpUrl> {
        error = why;
        return std::nullopt;
    };
    if (text.empty()) return fail("the address is empty");
    if (text.size() > kMaxLength) return fail("the address is longer than 2048 characters");
    if (std::any_of(text.begin(), text.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u >= 0x7f;
        }))
        return fail("the address holds a space, a control character or a character outside ASCII");
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) return fail("only http:// and https:// addresses are accepted");
    const std::string scheme = Lower(text.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https")
        return fail("only http:// and https:// addresses are accepted");

    HttpUrl url;
    url.secure = scheme == "https";
    url.port = url.secure ? 443 : 80;
    const std::string_view rest = text.substr(schemeEnd + 3);
    // With no path, query or fragment, find_first_of gives npos. The cap at rest.size() keeps the
    // later rest.substr(authorityEnd) in range, so it yields an empty target instead of throwing.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos)
        return fail("a user name or password in the address is not accepted");

    std::string_view host = authority;
    std::optional<std::string_view> port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return fail("the address has an unclosed '[' in its host");
        // The brackets are dropped: `[::1]:8080` gives the host `::1` and the port text `8080`.
        // Origin adds them back.
        host = authority.substr(1, close - 1);
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsIpv6Char))
            return fail("the address has a malformed IPv6 host");
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return fail("the address has a malformed host");
        if (!after.empty()) port = after.substr(1);
    } else {
        // The first colon splits, so an IPv6 address without brackets is refused: `::1` leaves an
        // empty host, and `fe80::1` leaves `:1` as its port.
        const std::size_t colon = authority.find(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (host.empty()) return fail("the address names no host");
        if (!std::all_of(host.begin(), host.end(), IsNameChar))
            return fail("the address has a host that is not a name or a number");
    }
    if (port) {
        int value = 0;
        const char* last = port->data() + port->size();
        // from_chars takes no leading space or plus sign and stops at the first non-digit, so
        // `80x` leaves end short of last. A number too big for int is reported in ec.
        const auto [end, ec] = std::from_chars(port->data(), last, value);
        if (port->empty() || ec != std::errc() || end != last || value < 1 || value > 65535)
            return fail("the address has a port that is not a number from 1 to 65535");
        url.port = value;
    }
    url.host = Lower(host);

    std::string_view target = rest.substr(authorityEnd);
    target = target.substr(0, target.find('#'));  // a fragment is never sent
    // A query straight after the host gets the root path in front: `?x=1` becomes `/?x=1`. Letter
    // case is kept here, unlike in the scheme and host.
    if (target.empty() || target.front() == '?')
        url.target = "/" + std::string(target);
    else
        url.target = std::string(target);
    return url;
}

std::string HttpUrl::Origin() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    std::string out = secure ? "https://" : "http://";
    out += ipv6 ? "[" + host + "]" : host;
    // Which port is left out depends on the scheme: 443 is shown after http but not after https.
    if (port != (secure ? 443 : 80)) out += ":" + std::to_string(port);
    return out;
}

}  // namespace rs
