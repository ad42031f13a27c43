#include "engine/webkit/route_protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "support/case_name.h"

namespace engine {
namespace webkit {
namespace {

using test_support::CaseName;

// The decoded query as "<page id> <kind> <url>", or "refused".
std::string Describe(const std::optional<RouteQuery>& query) {
  if (!query) return "refused";
  return std::to_string(query->page_id) + " " + static_cast<char>(query->kind) +
         " " + query->url;
}

// A question line from a web process (without its "\n") and what the
// browser process makes of it.
struct QueryCase {
  const char* what;
  std::string line;
  std::string decoded;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.what; }

class RouteQueryDecodeTest : public testing::TestWithParam<QueryCase> {};

TEST_P(RouteQueryDecodeTest, DecodesOrRefuses) {
  EXPECT_EQ(GetParam().decoded, Describe(DecodeRouteQuery(GetParam().line)));
}

const std::string kLongestUrl =
    "https://kiosk.example/" + std::string(kMaxRouteUrlLength - 22, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteQueryDecodeTest,
    testing::Values(
        QueryCase{"main document", "12 M https://kiosk.example/a.html",
                  "12 M https://kiosk.example/a.html"},
        QueryCase{"subframe document", "3 F https://a.example/f",
                  "3 F https://a.example/f"},
        QueryCase{"subresource", "3 R https://a.example/x.js?q=1#h",
                  "3 R https://a.example/x.js?q=1#h"},
        QueryCase{"page zero", "0 R https://a.example/",
                  "0 R https://a.example/"},
        QueryCase{"leading zeros", "007 R https://a.example/",
                  "7 R https://a.example/"},
        QueryCase{"largest id of nineteen digits",
                  "9999999999999999999 R https://a.example/",
                  "9999999999999999999 R https://a.example/"},
        QueryCase{"longest url", "1 R " + kLongestUrl, "1 R " + kLongestUrl},
        QueryCase{"empty", "", "refused"}, QueryCase{"id only", "1", "refused"},
        QueryCase{"no url", "1 M", "refused"},
        QueryCase{"empty url", "1 M ", "refused"},
        QueryCase{"no id", " M https://a.example/", "refused"},
        QueryCase{"id not a number", "x M https://a.example/", "refused"},
        QueryCase{"negative id", "-1 M https://a.example/", "refused"},
        QueryCase{"signed id", "+1 M https://a.example/", "refused"},
        QueryCase{"hexadecimal id", "0x1 M https://a.example/", "refused"},
        QueryCase{"twenty digit id",
                  "18446744073709551615 M https://a.example/", "refused"},
        QueryCase{"unknown kind", "1 X https://a.example/", "refused"},
        QueryCase{"decision as kind", "1 S https://a.example/", "refused"},
        QueryCase{"notice of a main document", "4 m https://a.example/",
                  "4 m https://a.example/"},
        QueryCase{"notice of a subframe document", "4 f https://a.example/",
                  "4 f https://a.example/"},
        QueryCase{"lower case subresource", "1 r https://a.example/",
                  "refused"},
        QueryCase{"kind of two letters", "1 MM https://a.example/", "refused"},
        QueryCase{"no kind", "1  https://a.example/", "refused"},
        QueryCase{"two spaces", "1  M https://a.example/", "refused"},
        QueryCase{"tab for space", "1\tM https://a.example/", "refused"},
        QueryCase{"space in url", "1 M https://a.example/a b", "refused"},
        QueryCase{"carriage return in url", "1 M https://a.example/\r",
                  "refused"},
        QueryCase{"newline in url", "1 M https://a.example/\nx", "refused"},
        QueryCase{"NUL in url",
                  std::string("1 M https://kiosk.example/a\0.html", 33),
                  "refused"},
        QueryCase{"tab in url", "1 M https://a.example/\tb", "refused"},
        QueryCase{"control character in url", "1 M https://a.example/\x1b",
                  "refused"},
        QueryCase{"DEL in url", "1 M https://a.example/\x7f", "refused"},
        QueryCase{"url one byte too long", "1 R " + kLongestUrl + "a",
                  "refused"}),
    CaseName<QueryCase>);

// An answer line from the browser process (without its "\n").
struct DecisionCase {
  const char* what;
  std::string line;
  std::optional<RouteDecision> decoded;
};

void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.what; }

class RouteDecisionDecodeTest : public testing::TestWithParam<DecisionCase> {};

TEST_P(RouteDecisionDecodeTest, DecodesOrRefuses) {
  EXPECT_EQ(GetParam().decoded, DecodeRouteDecision(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteDecisionDecodeTest,
    testing::Values(DecisionCase{"network", "N", RouteDecision::kNetwork},
                    DecisionCase{"serve", "S", RouteDecision::kServe},
                    DecisionCase{"substitute", "C", RouteDecision::kSubstitute},
                    DecisionCase{"pass", "P", RouteDecision::kPass},
                    DecisionCase{"empty", "", std::nullopt},
                    DecisionCase{"kind for decision", "M", std::nullopt},
                    DecisionCase{"lower case", "n", std::nullopt},
                    DecisionCase{"two letters", "NS", std::nullopt},
                    DecisionCase{"carriage return", "N\r", std::nullopt},
                    DecisionCase{"NUL", std::string(1, '\0'), std::nullopt}),
    CaseName<DecisionCase>);

// The URL of a request on an internal scheme, which a web process chose.
struct InternalUrlCase {
  const char* what;
  std::string url;
  std::optional<std::string> original;
};

void PrintTo(const InternalUrlCase& c, std::ostream* os) { *os << c.what; }

class InternalUrlDecodeTest : public testing::TestWithParam<InternalUrlCase> {};

TEST_P(InternalUrlDecodeTest, DecodesOrRefuses) {
  EXPECT_EQ(GetParam().original, FromInternalUrl(GetParam().url));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InternalUrlDecodeTest,
    testing::Values(
        InternalUrlCase{"https", "lumora-https://h.example/p?q",
                        "https://h.example/p?q"},
        InternalUrlCase{"http", "lumora-http://h.example/",
                        "http://h.example/"},
        InternalUrlCase{"not internal", "https://h.example/", std::nullopt},
        InternalUrlCase{"prefix alone", "lumora-", std::nullopt},
        InternalUrlCase{"empty", "", std::nullopt},
        InternalUrlCase{"upper case prefix", "LUMORA-https://h.example/",
                        std::nullopt},
        InternalUrlCase{"file", "lumora-file:///etc/passwd", std::nullopt},
        InternalUrlCase{"data", "lumora-data:text/html,x", std::nullopt},
        InternalUrlCase{"internal twice", "lumora-lumora-https://h.example/",
                        std::nullopt},
        InternalUrlCase{"scheme without slashes", "lumora-https:h.example",
                        std::nullopt}),
    CaseName<InternalUrlCase>);

TEST(RouteProtocolTest, EncodedQueriesDecodeToThemselves) {
  for (RouteKind kind : {RouteKind::kMainDocument, RouteKind::kSubframeDocument,
                         RouteKind::kSubresource}) {
    RouteQuery query{18446744073709551615ull / 10, kind,
                     "https://kiosk.example/a%20b.html"};
    std::string line = EncodeRouteQuery(query);
    ASSERT_EQ('\n', line.back());
    line.pop_back();
    EXPECT_EQ(Describe(query), Describe(DecodeRouteQuery(line)));
  }
}

}  // namespace
}  // namespace webkit
}  // namespace engine
