#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/client.h"
#include "engine/fake/fake_engine.h"
#include "engine/thread.h"
#include "kiosk/message_handlers/kiosk_message_handler.h"
#include "kiosk/outbound_requests/awaited_page_cookies.h"
#include "kiosk/outbound_requests/test_monitor_request_handler.h"
#include "kiosk/outbound_requests/url_request_client.h"
#include "kiosk/outbound_requests/url_request_cookie_helper.h"
#include "kiosk/outbound_requests/url_request_with_cookies.h"
#include "support/handler_reply.h"
#include "support/recording_callback.h"
#include "support/ui_loop.h"

namespace {

using engine::fake::FakeNetwork;
using test_support::Failure;
using test_support::RecordingCallback;
using test_support::Reply;
using test_support::Success;

constexpr char kOrigin[] = "http://monitor.test/";
constexpr char kUrl[] = "http://monitor.test/status?x=1";

Reply RequestFailed() { return Failure(1300, "Request failed"); }

engine::Cookie MakeCookie(const std::string& name, const std::string& value,
                          bool httponly = false) {
  engine::Cookie cookie;
  cookie.name = name;
  cookie.value = value;
  cookie.httponly = httponly;
  return cookie;
}

FakeNetwork::Answer MakeAnswer(int status, std::vector<std::string> pieces,
                               engine::Request::HeaderMap headers = {}) {
  FakeNetwork::Answer answer;
  answer.status = status;
  answer.body_pieces = std::move(pieces);
  answer.headers = std::move(headers);
  return answer;
}

// A query whose page said what its script saw of its cookies.
class PageCallback : public RecordingCallback {
 public:
  explicit PageCallback(std::string document_cookies)
      : document_cookies_(std::move(document_cookies)) {}
  std::string DocumentCookies() const override { return document_cookies_; }

 private:
  const std::string document_cookies_;
};

class TestMonitorRequestTest : public testing::Test {
 protected:
  void SetUp() override { engine::StartThreads(); }
  void TearDown() override {
    test_support::RunReadyUiTasks();
    engine::StopThreads();
  }

  // Asks for `url` as "kiosk.testMonitor" does from a page at `page_url`
  // whose script saw `document_cookies`, and waits for the answer.
  Reply Fetch(const std::string& url, const std::string& page_url = "",
              const std::string& document_cookies = "") {
    auto callback = engine::MakeRef<PageCallback>(document_cookies);
    kiosk::TestMonitorRequestHandler::Send(url, page_url, callback);
    test_support::RunUntil([&] { return !callback->replies().empty(); });
    // Exactly one answer, also after whatever is still queued.
    test_support::RunReadyUiTasks();
    const std::vector<Reply> replies = callback->replies();
    EXPECT_EQ(1u, replies.size()) << url;
    return replies.empty() ? Reply() : replies.front();
  }

  std::vector<FakeNetwork::Sent> Sent() { return engine_.network().sent(); }

  engine::fake::FakeEngine engine_;
};

TEST_F(TestMonitorRequestTest, SendsOneGetWithTheCookiesOfTheUrl) {
  auto cookies = engine_.cookie_manager();
  cookies->AddCookie(kOrigin, MakeCookie("a", "1"));
  cookies->AddCookie(kOrigin, MakeCookie("session", "s=2", /*httponly=*/true));
  cookies->AddCookie("http://other.test/", MakeCookie("c", "3"));
  engine_.network().SetAnswer(kUrl, MakeAnswer(200, {"{\"ok\":1}"}));

  EXPECT_EQ(Success("{\"ok\":1}"), Fetch(kUrl));
  EXPECT_EQ(std::vector<std::string>{kUrl}, cookies->visited_urls());
  const std::vector<FakeNetwork::Sent> sent = Sent();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(kUrl, sent[0].url);
  EXPECT_EQ("GET", sent[0].method);
  EXPECT_EQ((engine::Request::HeaderMap{{"Cookie", "a=1; session=s=2"}}),
            sent[0].headers);
}

TEST_F(TestMonitorRequestTest, WithoutCookiesTheHeaderIsEmpty) {
  engine_.network().SetAnswer(kUrl, MakeAnswer(200, {"x"}));
  EXPECT_EQ(Success("x"), Fetch(kUrl));
  ASSERT_EQ(1u, Sent().size());
  EXPECT_EQ((engine::Request::HeaderMap{{"Cookie", ""}}), Sent()[0].headers);
}

TEST_F(TestMonitorRequestTest, InsertCookiesBuildsOneHeader) {
  struct Case {
    engine::Request::HeaderMap before;
    std::vector<std::string> cookies;
    engine::Request::HeaderMap after;
  };
  const Case cases[] = {
      {{}, {}, {{"Cookie", ""}}},
      {{}, {"a=1"}, {{"Cookie", "a=1"}}},
      {{}, {"a=1", "b=2"}, {{"Cookie", "a=1; b=2"}}},
      {{}, {"=", "b="}, {{"Cookie", "=; b="}}},
      // Earlier entries of that exact name go; other names stay.
      {{{"Cookie", "old=1"}, {"Cookie", "old=2"}, {"Accept", "*/*"}},
       {"a=1"},
       {{"Accept", "*/*"}, {"Cookie", "a=1"}}},
      {{{"cookie", "kept"}}, {}, {{"Cookie", ""}, {"cookie", "kept"}}},
  };
  for (const Case& c : cases) {
    engine::Request request("http://a.test/", "GET", engine::RT_SUB_RESOURCE);
    request.SetHeaderMap(c.before);
    kiosk::URLRequestCookieHelper::InsertCookies(request, c.cookies);
    EXPECT_EQ(c.after, request.GetHeaderMap());
  }
}

TEST_F(TestMonitorRequestTest, AwaitsThePagesCookiesOfItsOwnOriginOnly) {
  struct Case {
    const char* url;
    const char* page_url;
    const char* document_cookies;
    std::vector<std::string> awaited;
  };
  const Case cases[] = {
      {kUrl, "http://monitor.test/page", "a=1; b=x=2", {"a=1", "b=x=2"}},
      {kUrl, "http://monitor.test/", "", {}},
      // A nameless cookie reads as its value alone; the store gives "=v".
      {kUrl, "http://monitor.test/page", "v; a=", {"=v", "a="}},
      // Another host, port or scheme: the page's cookies are not the URL's.
      {kUrl, "http://other.test/", "a=1", {}},
      {kUrl, "http://monitor.test:8080/", "a=1", {}},
      {kUrl, "https://monitor.test/", "a=1", {}},
      {kUrl, "", "a=1", {}},
      {kUrl, "about:blank", "a=1", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.awaited,
              kiosk::AwaitedPageCookies(c.url, c.page_url, c.document_cookies))
        << c.page_url << " " << c.document_cookies;
  }
}

// The page's own write reaches the store on its own way, after the query.
TEST_F(TestMonitorRequestTest, WaitsForACookieThePageHasJustSet) {
  auto cookies = engine_.cookie_manager();
  cookies->AddCookie(kOrigin, MakeCookie("a", "1"));
  engine_.network().SetAnswer(kUrl, MakeAnswer(200, {"x"}));
  auto callback = engine::MakeRef<PageCallback>("a=1; fresh=2");
  kiosk::TestMonitorRequestHandler::Send(kUrl, "http://monitor.test/page",
                                         callback);
  test_support::RunUntil([&] { return cookies->visited_urls().size() == 2; });
  EXPECT_TRUE(Sent().empty());
  cookies->AddCookie(kOrigin, MakeCookie("fresh", "2"));
  test_support::RunUntil([&] { return !callback->replies().empty(); });

  EXPECT_EQ(std::vector<Reply>{Success("x")}, callback->replies());
  ASSERT_EQ(1u, Sent().size());
  EXPECT_EQ((engine::Request::HeaderMap{{"Cookie", "a=1; fresh=2"}}),
            Sent()[0].headers);
}

TEST_F(TestMonitorRequestTest, GoesWithTheStoresCookiesWhenOneNeverComes) {
  auto cookies = engine_.cookie_manager();
  cookies->AddCookie(kOrigin, MakeCookie("a", "1"));
  engine_.network().SetAnswer(kUrl, MakeAnswer(200, {"x"}));
  // A cookie of another path of the page's origin never reaches this URL.
  EXPECT_EQ(Success("x"),
            Fetch(kUrl, "http://monitor.test/page", "a=1; elsewhere=3"));
  EXPECT_EQ(static_cast<size_t>(kiosk::kCookieStoreReads),
            cookies->visited_urls().size());
  ASSERT_EQ(1u, Sent().size());
  EXPECT_EQ((engine::Request::HeaderMap{{"Cookie", "a=1"}}), Sent()[0].headers);

  // Held at once, or another origin's page: one read.
  EXPECT_EQ(Success("x"), Fetch(kUrl, "http://monitor.test/page", "a=1"));
  EXPECT_EQ(Success("x"), Fetch(kUrl, "http://other.test/", "b=2"));
  EXPECT_EQ(static_cast<size_t>(kiosk::kCookieStoreReads) + 2,
            cookies->visited_urls().size());
}

TEST_F(TestMonitorRequestTest, OnlyStatus200Succeeds) {
  struct Case {
    const char* url;
    FakeNetwork::Answer answer;
    Reply reply;
  };
  const Case cases[] = {
      {"http://m.test/empty", MakeAnswer(200, {}), Success("")},
      {"http://m.test/empty-piece", MakeAnswer(200, {""}), Success("")},
      {"https://m.test/tls", MakeAnswer(200, {"s"}), Success("s")},
      {"http://m.test/204", MakeAnswer(204, {}), RequestFailed()},
      {"http://m.test/404", MakeAnswer(404, {"not found"}), RequestFailed()},
      {"http://m.test/500", MakeAnswer(500, {"oops"}), RequestFailed()},
      {"http://m.test/401", MakeAnswer(401, {"who?"}), RequestFailed()},
      // A redirect without a target is a final answer.
      {"http://m.test/302", MakeAnswer(302, {"moved"}), RequestFailed()},
  };
  for (const Case& c : cases) engine_.network().SetAnswer(c.url, c.answer);
  for (const Case& c : cases) EXPECT_EQ(c.reply, Fetch(c.url)) << c.url;
  // An unreachable server.
  EXPECT_EQ(RequestFailed(), Fetch("http://unanswered.test/"));
}

TEST_F(TestMonitorRequestTest, ReassemblesManyPiecesInOrder) {
  std::vector<std::string> pieces;
  std::string body;
  for (int i = 0; i < 45; ++i) {
    pieces.push_back(std::to_string(i) + ",");
    body += pieces.back();
  }
  engine_.network().SetAnswer(kUrl, MakeAnswer(200, pieces));
  EXPECT_EQ(Success(body), Fetch(kUrl));
}

TEST_F(TestMonitorRequestTest, RedirectsCarryCookiesOnlyWithinTheOrigin) {
  engine_.cookie_manager()->AddCookie(kOrigin, MakeCookie("a", "1"));
  engine_.network().SetAnswer(kUrl,
                              MakeAnswer(302, {}, {{"Location", "/moved"}}));
  engine_.network().SetAnswer(
      "http://monitor.test/moved",
      MakeAnswer(307, {}, {{"Location", "http://elsewhere.test/final"}}));
  engine_.network().SetAnswer("http://elsewhere.test/final",
                              MakeAnswer(200, {"there"}));

  EXPECT_EQ(Success("there"), Fetch(kUrl));
  const std::vector<FakeNetwork::Sent> sent = Sent();
  ASSERT_EQ(3u, sent.size());
  EXPECT_EQ((engine::Request::HeaderMap{{"Cookie", "a=1"}}), sent[1].headers);
  EXPECT_EQ("http://elsewhere.test/final", sent[2].url);
  EXPECT_TRUE(sent[2].headers.empty());
}

TEST_F(TestMonitorRequestTest, RedirectToAnotherSchemeFails) {
  engine_.network().SetAnswer(
      kUrl, MakeAnswer(302, {}, {{"Location", "file:///etc/passwd"}}));
  EXPECT_EQ(RequestFailed(), Fetch(kUrl));
  EXPECT_EQ(1u, Sent().size());
}

TEST_F(TestMonitorRequestTest, OnlyHttpAndHttpsAreRequested) {
  for (const char* url :
       {"file:///etc/passwd", "ftp://monitor.test/", "data:text/plain,x",
        "javascript:1", "about:blank", "monitor.test/status", "", "http:x"}) {
    auto callback = engine::MakeRef<RecordingCallback>();
    kiosk::TestMonitorRequestHandler::Send(url, kOrigin, callback);
    // At once: before the loop turns.
    EXPECT_EQ(std::vector<Reply>{RequestFailed()}, callback->replies()) << url;
  }
  test_support::RunReadyUiTasks();
  EXPECT_TRUE(engine_.cookie_manager()->visited_urls().empty());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TestMonitorRequestTest, BodiesOverTheLimitFail) {
  const size_t limit = kiosk::URLRequestClient::kMaxBodyBytes;
  const std::string mebibyte(1024 * 1024, 'x');
  std::vector<std::string> whole(limit / mebibyte.size(), mebibyte);
  engine_.network().SetAnswer("http://m.test/limit", MakeAnswer(200, whole));
  std::vector<std::string> over = whole;
  over.push_back("y");
  engine_.network().SetAnswer("http://m.test/over", MakeAnswer(200, over));
  engine_.network().SetAnswer(
      "http://m.test/announced",
      MakeAnswer(200, {"x"}, {{"Content-Length", std::to_string(limit + 1)}}));

  const Reply at_limit = Fetch("http://m.test/limit");
  EXPECT_TRUE(at_limit.success);
  EXPECT_EQ(limit, at_limit.response.size());
  EXPECT_EQ(RequestFailed(), Fetch("http://m.test/over"));
  EXPECT_EQ(RequestFailed(), Fetch("http://m.test/announced"));
}

TEST_F(TestMonitorRequestTest, BytesThatAreNotUtf8BecomeReplacements) {
  engine_.network().SetAnswer(kUrl, MakeAnswer(200, {"a\xff", "b\xc3\xa9"}));
  EXPECT_EQ(Success("a\xef\xbf\xbd"
                    "b\xc3\xa9"),
            Fetch(kUrl));
}

TEST_F(TestMonitorRequestTest, KioskRequestTakesAStringOnly) {
  engine::RefPtr<engine::fake::FakeBrowser> browser = engine_.CreateBrowser(
      engine::WindowInfo(), engine::MakeRef<engine::Client>(), "https://p/");
  engine_.network().SetAnswer(kUrl, MakeAnswer(200, {"fine"}));
  kiosk::KioskMessageHandler handler;
  kiosk::JsonMessageHandler& json_handler = handler;
  struct Case {
    std::string request;
    Reply reply;
  };
  const Case cases[] = {
      {"kiosk.testMonitor:\"" + std::string(kUrl) + "\"", Success("fine")},
      {"kiosk.testMonitor", test_support::InvalidParameter("null")},
      {"kiosk.testMonitor:[\"http://monitor.test/\"]",
       test_support::InvalidParameter("[\"http://monitor.test/\"]")},
      {"kiosk.testMonitor:{\"url\":1}",
       test_support::InvalidParameter("{\"url\":1}")},
  };
  int64_t query_id = 1;
  for (const Case& c : cases) {
    auto callback = engine::MakeRef<RecordingCallback>();
    EXPECT_TRUE(json_handler.OnQuery(browser, browser->main_frame(), query_id++,
                                     c.request, false, callback));
    test_support::RunUntil([&] { return !callback->replies().empty(); });
    EXPECT_EQ(std::vector<Reply>{c.reply}, callback->replies()) << c.request;
  }
  EXPECT_EQ(1u, Sent().size());
}

}  // namespace
