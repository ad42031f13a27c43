#include <gtest/gtest.h>

#include "engine/url_request_redirect.h"

namespace engine {
namespace {

TEST(RedirectedRequestTest, CredentialsStayWithTheirOrigin) {
  struct Case {
    const char* from;
    const char* location;
    const char* url;  // null: not followed
    bool keeps_credentials;
  };
  const Case cases[] = {
      {"http://a.test/x", "/y?q=1", "http://a.test/y?q=1", true},
      {"http://a.test/d/x", "y", "http://a.test/d/y", true},
      {"http://a.test/x", "http://A.TEST:80/z", "http://A.TEST:80/z", true},
      {"http://a.test/x", "http://b.test/x", "http://b.test/x", false},
      {"http://a.test/x", "http://a.test:8080/x", "http://a.test:8080/x",
       false},
      {"http://a.test/x", "https://a.test/x", "https://a.test/x", false},
      {"https://a.test/x", "//b.test/y", "https://b.test/y", false},
      {"http://a.test/x", "file:///etc/passwd", nullptr, false},
      {"http://a.test/x", "javascript:alert(1)", nullptr, false},
      {"http://a.test/x", "http://", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
    Request request(c.from, "GET", RT_SUB_RESOURCE);
    request.SetHeaderMap({{"Cookie", "a=1"},
                          {"cookie", "b=2"},
                          {"AUTHORIZATION", "Basic eA=="},
                          {"Accept", "text/plain"}});
    RefPtr<Request> next = RedirectedRequest(request, c.location);
    if (!c.url) {
      EXPECT_FALSE(next);
      continue;
    }
    ASSERT_TRUE(next);
    EXPECT_EQ(c.url, next->GetURL());
    EXPECT_EQ("GET", next->GetMethod());
    Request::HeaderMap expected = {{"Accept", "text/plain"}};
    if (c.keeps_credentials) expected = request.GetHeaderMap();
    EXPECT_EQ(expected, next->GetHeaderMap());
  }
}

TEST(RedirectedRequestTest, DroppedCredentialsDoNotReturn) {
  Request request("http://a.test/", "GET", RT_SUB_RESOURCE);
  request.SetHeaderMap({{"Cookie", "a=1"}});
  RefPtr<Request> away = RedirectedRequest(request, "http://b.test/");
  ASSERT_TRUE(away);
  RefPtr<Request> back = RedirectedRequest(*away, "http://a.test/");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->GetHeaderMap().empty());
}

}  // namespace
}  // namespace engine
