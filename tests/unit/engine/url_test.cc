#include "engine/url.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct UrlCase {
  const char* url;
  const char* origin;
  const char* host;
  const char* path;
  const char* query;
};

class ParseURLTest : public testing::TestWithParam<UrlCase> {};

TEST_P(ParseURLTest, SplitsOriginHostAndPath) {
  URLParts parts;
  ASSERT_TRUE(ParseURL(GetParam().url, &parts));
  EXPECT_EQ(GetParam().origin, parts.origin);
  EXPECT_EQ(GetParam().host, parts.host);
  EXPECT_EQ(GetParam().path, parts.path);
  EXPECT_EQ(GetParam().query, parts.query);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseURLTest,
    testing::Values(UrlCase{"https://kiosk.example/bootstrap.html?x=1#f",
                            "https://kiosk.example/", "kiosk.example",
                            "/bootstrap.html", "x=1"},
                    UrlCase{"HTTPS://Kiosk.Example:443/a",
                            "https://kiosk.example/", "kiosk.example", "/a",
                            ""},
                    UrlCase{"https://kiosk.example:8443/a",
                            "https://kiosk.example:8443/", "kiosk.example",
                            "/a", ""},
                    UrlCase{"http://testmonitor", "http://testmonitor/",
                            "testmonitor", "/", ""},
                    UrlCase{"ftp://TESTASSETS:21/x/y.png", "ftp://testassets/",
                            "testassets", "/x/y.png", ""}));

TEST(ParseURLTest, RejectsRelativeText) {
  URLParts parts;
  EXPECT_FALSE(ParseURL("bootstrap.html", &parts));
  EXPECT_FALSE(ParseURL("", &parts));
}

TEST(URLForLogTest, AddressesAreLoggedWithoutQueryOrFragment) {
  struct Case {
    const char* url;
    const char* logged;
  };
  const Case cases[] = {
      {"http://delivery.test/item2?token=s3cret", "http://delivery.test/item2"},
      {"https://Delivery.Test:8443/a/b#answer",
       "https://delivery.test:8443/a/b"},
      {"http://delivery.test", "http://delivery.test/"},
      {"not a url?token=s3cret", "(an address that is not a URL)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.logged, URLForLog(c.url)) << c.url;
  }
}

}  // namespace
}  // namespace engine
