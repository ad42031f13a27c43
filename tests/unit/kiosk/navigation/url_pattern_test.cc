#include "kiosk/navigation/url_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "engine/url.h"
#include "support/case_name.h"

namespace kiosk {
namespace {

using test_support::CaseName;

// A well-formed pattern, a URL, and whether the one matches the other.
struct MatchCase {
  const char* what;
  const char* pattern;
  const char* url;
  bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.what; }

class URLPatternMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(URLPatternMatchTest, MatchesOrNot) {
  const MatchCase& c = GetParam();
  std::string error;
  const std::optional<URLPattern> pattern =
      URLPattern::Parse(c.pattern, &error);
  ASSERT_TRUE(pattern) << error;
  engine::URLParts url;
  ASSERT_TRUE(engine::ParseURL(c.url, &url));
  EXPECT_EQ(c.matches, pattern->Matches(url));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, URLPatternMatchTest,
    testing::Values(
        // Every URL.
        MatchCase{"star matches https", "*", "https://example.com/a", true},
        MatchCase{"star matches a URL without host", "*", "about:blank", true},
        MatchCase{"star matches data", "*", "data:text/html,hi", true},
        MatchCase{"star host with scheme", "https://*", "https://a.b.c/x",
                  true},
        MatchCase{"star host with other scheme", "https://*",
                  "http://example.com/", false},
        MatchCase{"star host on file URLs", "file://*", "file:///tmp/a.html",
                  true},
        MatchCase{"star host with path", "*/exam", "https://a.com/exam/1",
                  true},
        MatchCase{"star host with other path", "*/exam", "https://a.com/home",
                  false},
        MatchCase{"star host with port", "*:8080", "http://a.com:8080/", true},
        MatchCase{"star host with other port", "*:8080", "http://a.com/",
                  false},

        // Scheme.
        MatchCase{"no scheme matches http", "example.com",
                  "http://example.com/", true},
        MatchCase{"no scheme matches wss", "example.com",
                  "wss://example.com/socket", true},
        MatchCase{"scheme matches", "https://example.com",
                  "https://example.com/", true},
        MatchCase{"scheme differs", "https://example.com",
                  "http://example.com/", false},
        MatchCase{"scheme in upper case", "HTTPS://example.com",
                  "https://example.com/", true},
        MatchCase{"scheme is not a prefix", "http://example.com",
                  "https://example.com/", false},

        // Host and subdomains.
        MatchCase{"same host", "example.com", "https://example.com/", true},
        MatchCase{"subdomain", "example.com", "https://a.example.com/", true},
        MatchCase{"deep subdomain", "example.com", "https://a.b.example.com/",
                  true},
        MatchCase{"suffix that is no subdomain", "example.com",
                  "https://badexample.com/", false},
        MatchCase{"parent domain", "a.example.com", "https://example.com/",
                  false},
        MatchCase{"host as a prefix", "example.com",
                  "https://example.com.evil.net/", false},
        MatchCase{"host in upper case", "EXAMPLE.com", "https://Example.COM/",
                  true},
        MatchCase{"top-level domain", "org", "https://example.org/", true},
        MatchCase{"trailing dot on the URL", "example.com",
                  "https://example.com./", true},
        MatchCase{"trailing dot on the pattern", "example.com.",
                  "https://a.example.com/", true},
        MatchCase{"user name that looks like the host", "example.com",
                  "https://example.com@evil.net/", false},
        MatchCase{"dot matches the host", ".example.com",
                  "https://example.com/", true},
        MatchCase{"dot does not match a subdomain", ".example.com",
                  "https://www.example.com/", false},
        MatchCase{"dot on a subdomain", ".www.example.com",
                  "https://www.example.com/", true},

        // IP addresses.
        MatchCase{"IPv4 address", "192.0.2.1", "http://192.0.2.1/", true},
        MatchCase{"other IPv4 address", "192.0.2.1", "http://192.0.2.10/",
                  false},
        MatchCase{"IPv4 address with dot", ".192.0.2.1", "http://192.0.2.1/",
                  true},
        MatchCase{"IPv6 address", "[2001:db8::1]", "http://[2001:db8::1]/",
                  true},
        MatchCase{"IPv6 address written in full",
                  "[2001:0DB8:0:0:0:0:0:1]:8080", "http://[2001:db8::1]:8080/",
                  true},
        MatchCase{"IPv6 address in full in the URL", "[2001:db8::1]",
                  "http://[2001:db8:0:0:0:0:0:1]/", true},
        MatchCase{"other IPv6 address", "[2001:db8::1]",
                  "http://[2001:db8::2]/", false},

        // Port.
        MatchCase{"no port matches any port", "example.com",
                  "https://example.com:8443/", true},
        MatchCase{"port matches", "example.com:8443",
                  "https://example.com:8443/", true},
        MatchCase{"port differs", "example.com:8443",
                  "https://example.com:9443/", false},
        MatchCase{"port against no port", "example.com:8443",
                  "https://example.com/", false},
        MatchCase{"default port of https", "example.com:443",
                  "https://example.com/", true},
        MatchCase{"default port of http", "example.com:80",
                  "http://example.com/", true},
        MatchCase{"default port of another scheme", "example.com:443",
                  "http://example.com/", false},
        MatchCase{"port written with zeros", "example.com:08080",
                  "http://example.com:8080/", true},
        MatchCase{"port with subdomain", "example.com:8080",
                  "http://a.example.com:8080/x", true},

        // Path.
        MatchCase{"path prefix", "example.com/exam", "https://example.com/exam",
                  true},
        MatchCase{"path below", "example.com/exam",
                  "https://example.com/exam/1?q=2", true},
        MatchCase{"path as a string prefix", "example.com/exam",
                  "https://example.com/examples", true},
        MatchCase{"other path", "example.com/exam", "https://example.com/ex",
                  false},
        MatchCase{"path is case sensitive", "example.com/Exam",
                  "https://example.com/exam", false},
        MatchCase{"root path", "example.com/", "https://example.com", true},
        MatchCase{"path in the query only", "example.com/exam",
                  "https://example.com/?/exam", false},
        MatchCase{"everything", "https://a.example.com:8443/exam/",
                  "https://a.b.a.example.com:8443/exam/7", true}),
    CaseName<MatchCase>);

// A malformed pattern, and a part of why.
struct MalformedCase {
  const char* what;
  const char* pattern;
  const char* error;
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.what; }

class URLPatternMalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(URLPatternMalformedTest, IsRefusedWithAReason) {
  const MalformedCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(URLPattern::Parse(c.pattern, &error));
  EXPECT_NE(std::string::npos, error.find(c.error)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, URLPatternMalformedTest,
    testing::Values(
        MalformedCase{"empty", "", "empty"},
        MalformedCase{"scheme only", "https://", "no host"},
        MalformedCase{"path only", "/exam", "no host"},
        MalformedCase{"dot only", ".", "no host"},
        MalformedCase{"file path without host", "file:///tmp", "no host"},
        MalformedCase{"empty scheme", "://example.com", "scheme"},
        MalformedCase{"scheme of a digit", "1x://example.com", "scheme"},
        MalformedCase{"query", "example.com/exam?id=1", "query"},
        MalformedCase{"query without path", "example.com?id=1", "query"},
        MalformedCase{"fragment", "example.com/#top", "fragment"},
        MalformedCase{"user name", "user@example.com", "user name"},
        MalformedCase{"space inside", "exam ple.com", "white space"},
        MalformedCase{"tab", "example.com\t", "white space"},
        MalformedCase{"outside ASCII",
                      "b\xc3\xbc"
                      "cher.de",
                      "ASCII"},
        MalformedCase{"wildcard subdomain", "*.example.com", "\"*\""},
        MalformedCase{"wildcard inside host", "ex*ample.com", "\"*\""},
        MalformedCase{"dot before star", ".*", "\".*\""},
        MalformedCase{"wildcard path", "example.com/*", "path"},
        MalformedCase{"empty label", "a..example.com", "empty label"},
        MalformedCase{"two trailing dots", "example.com..", "empty label"},
        MalformedCase{"percent in host", "ex%41mple.com", "character"},
        MalformedCase{"empty port", "example.com:", "port"},
        MalformedCase{"port zero", "example.com:0", "port"},
        MalformedCase{"port too large", "example.com:65536", "port"},
        MalformedCase{"port of letters", "example.com:https", "port"},
        MalformedCase{"port with sign", "example.com:+80", "port"},
        MalformedCase{"IPv4 out of range", "256.0.2.1", "IPv4"},
        MalformedCase{"IPv4 with three parts", "192.0.2", "IPv4"},
        MalformedCase{"IPv4 with leading zero", "010.0.2.1", "IPv4"},
        MalformedCase{"numeric top-level label", "example.123", "IPv4"},
        MalformedCase{"unclosed IPv6", "[2001:db8::1", "IPv6"},
        MalformedCase{"text after IPv6", "[2001:db8::1]x", "IPv6"},
        MalformedCase{"not an IPv6 address", "[example.com]", "IPv6"},
        MalformedCase{"IPv6 without brackets", "2001:db8::1", "character"}),
    CaseName<MalformedCase>);

TEST(URLPatternTest, ErrorDoesNotQuoteThePattern) {
  std::string error;
  EXPECT_FALSE(URLPattern::Parse("example.com/exam?token=s3cret", &error));
  EXPECT_EQ(std::string::npos, error.find("s3cret")) << error;
}

URLPattern::Specificity SpecificityOf(const char* text) {
  std::optional<URLPattern> pattern = URLPattern::Parse(text, nullptr);
  EXPECT_TRUE(pattern) << text;
  return pattern ? pattern->specificity() : URLPattern::Specificity();
}

// Two patterns that match one URL, and which takes precedence.
struct PrecedenceCase {
  const char* what;
  const char* more_specific;
  const char* less_specific;
};

void PrintTo(const PrecedenceCase& c, std::ostream* os) { *os << c.what; }

class URLPatternPrecedenceTest : public testing::TestWithParam<PrecedenceCase> {
};

TEST_P(URLPatternPrecedenceTest, MoreSpecificComesFirst) {
  const PrecedenceCase& c = GetParam();
  EXPECT_TRUE(SpecificityOf(c.less_specific) < SpecificityOf(c.more_specific));
  EXPECT_FALSE(SpecificityOf(c.more_specific) < SpecificityOf(c.less_specific));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, URLPatternPrecedenceTest,
    testing::Values(
        PrecedenceCase{"subdomain over domain", "a.example.com", "example.com"},
        PrecedenceCase{"exact host over same host", ".example.com",
                       "example.com"},
        PrecedenceCase{"host over star", "org", "*"},
        PrecedenceCase{"host over star with path", "org", "*/a/long/path"},
        PrecedenceCase{"longer host over longer path", "a.example.com",
                       "example.com/a/long/path"},
        PrecedenceCase{"longer path on one host", "example.com/exam/",
                       "example.com/exam"},
        PrecedenceCase{"path over none", "https://*/x", "*"}),
    CaseName<PrecedenceCase>);

TEST(URLPatternTest, SchemeAndPortDoNotAddToSpecificity) {
  EXPECT_EQ(SpecificityOf("example.com/exam"),
            SpecificityOf("https://example.com:443/exam"));
}

TEST(URLPatternTest, AnAddressWithOrWithoutDotIsEquallySpecific) {
  EXPECT_EQ(SpecificityOf("192.0.2.1"), SpecificityOf(".192.0.2.1"));
}

}  // namespace
}  // namespace kiosk
