#include <gtest/gtest.h>

#include <set>

#include "platform/services/HttpUrl.h"
#include "platform/services/RetryBackoff.h"

namespace rs {
namespace {

TEST(HttpUrlTest, HttpAndHttpsAddressesAreTakenApart) {
    struct Case {
        const char* text;
        bool secure;
        const char* host;
        int port;
        const char* target;
        const char* origin;
    };
    const Case cases[] = {
        {"http://example.com", false, "example.com", 80, "/", "http://example.com"},
        {"HTTPS://Tuning.Example.com/v1/runshot?build=7#top", true, "tuning.example.com", 443,
         "/v1/runshot?build=7", "https://tuning.example.com"},
        {"http://127.0.0.1:8080/events", false, "127.0.0.1", 8080, "/events", "http://127.0.0.1:8080"},
        {"https://[::1]:8443?x=1", true, "::1", 8443, "/?x=1", "https://[::1]:8443"},
        {"https://example.com:443/", true, "example.com", 443, "/", "https://example.com"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<HttpUrl> url = HttpUrl::Parse(c.text, error);
        ASSERT_TRUE(url) << c.text << ": " << error;
        EXPECT_EQ(url->secure, c.secure) << c.text;
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->target, c.target) << c.text;
        EXPECT_EQ(url->Origin(), c.origin) << c.text;
    }
}

TEST(HttpUrlTest, AnythingButAnHttpAddressIsRefusedWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"file:///etc/passwd", "only http:// and https://"},
        {"ftp://example.com/x", "only http:// and https://"},
        {"example.com/tuning", "only http:// and https://"},
        {"javascript://alert(1)", "only http:// and https://"},
        {"http://user:secret@example.com/", "user name or password"},
        {"http://example.com/a b", "space"},
        {"http://example.com/\n", "control character"},
        {"http://exämple.com/", "outside ASCII"},
        {"http:///path", "no host"},
        {"http://:80/", "no host"},
        {"http://example.com:0/", "port"},
        {"http://example.com:65536/", "port"},
        {"http://example.com:80x/", "port"},
        {"http://example.com:/", "port"},
        {"http://[::1/", "unclosed"},
        {"http://[zz::1]/", "IPv6"},
        {"http://exa$mple.com/", "host"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(HttpUrl::Parse(text, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(HttpUrl::Parse("http://example.com/" + std::string(3000, 'a'), error));
}

TEST(RetryBackoffTest, WaitsDoubleWithJitterUpToTheCapAndASuccessStartsOver) {
    using std::chrono::milliseconds;
    RetryBackoff backoff(milliseconds(100), milliseconds(1000), 42);
    std::set<milliseconds::rep> seen;
    for (const int whole : {100, 200, 400, 800, 1000, 1000, 1000}) {
        const milliseconds wait = backoff.Next();
        EXPECT_GE(wait.count(), whole / 2);
        EXPECT_LE(wait.count(), whole);
        seen.insert(wait.count());
    }
    EXPECT_GT(seen.size(), 3u);                                              // drawn, not fixed
    for (int i = 0; i < 1000; ++i) EXPECT_LE(backoff.Next().count(), 1000);  // no overflow past the cap
    backoff.Succeeded();
    EXPECT_LE(backoff.Next().count(), 100);
}

}  // namespace
}  // namespace rs
