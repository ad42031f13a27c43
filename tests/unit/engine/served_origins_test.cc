#include "engine/served_origins.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "engine/webkit/route_protocol.h"

namespace engine {
namespace {

using Origins = std::vector<std::string>;

class ServedOriginsTest : public testing::Test {
 protected:
  void TearDown() override { ClearServedOriginsForTesting(); }
};

TEST_F(ServedOriginsTest, DeclaredOriginsAreNormalisedAndListedOnce) {
  RegisterServedOrigin("HTTPS", "Kiosk.Example");
  RegisterServedOrigin("https", "kiosk.example");
  RegisterServedOrigin("http", "monitor");
  EXPECT_EQ((Origins{"http://monitor", "https://kiosk.example"}),
            GetServedOrigins());
}

TEST_F(ServedOriginsTest, AURLIsServedByItsSchemeAndHostWhateverThePort) {
  const Origins origins = {"http://monitor", "https://kiosk.example"};
  const std::pair<const char*, bool> cases[] = {
      {"https://kiosk.example/a.html", true},
      {"HTTPS://KIOSK.example:8443/a?b#c", true},
      {"https://user@kiosk.example/", true},
      {"http://monitor/", true},
      {"http://kiosk.example/a.html", false},
      {"https://monitor/", false},
      {"https://kiosk.example.evil/", false},
      {"https://evil.example/?https://kiosk.example/", false},
      {"https://kiosk.example@evil.example/", false},
      {"lumora-https://kiosk.example/", false},
      {"kiosk.example/a.html", false},
      {"", false},
  };
  for (const auto& [url, served] : cases) {
    EXPECT_EQ(served, IsServedURL(origins, url)) << url;
  }
  EXPECT_FALSE(IsServedURL({}, "https://kiosk.example/"));
}

// The fake engine keeps the real one's rule, so that tests of the program
// see which requests reach its request handler.
class RecordingClient : public Client,
                        public RequestHandler,
                        public ResourceRequestHandler {
 public:
  RequestHandler* GetRequestHandler() override { return this; }
  ResourceRequestHandler* GetResourceRequestHandler(
      RefPtr<Browser>, RefPtr<Frame> frame, RefPtr<Request> request, bool, bool,
      const std::string&, bool&) override {
    asked.push_back(request->GetURL() + (frame ? " with frame" : ""));
    return this;
  }
  RefPtr<ResourceHandler> GetResourceHandler(RefPtr<Browser>, RefPtr<Frame>,
                                             RefPtr<Request>) override {
    return MakeRef<StreamResourceHandler>("text/plain", nullptr);
  }

  std::vector<std::string> asked;
};

TEST_F(ServedOriginsTest, TheFakeEngineAsksTheClientOnlyAboutDeclaredOrigins) {
  fake::FakeEngine engine;
  auto client = MakeRef<RecordingClient>();
  RefPtr<fake::FakeBrowser> browser =
      engine.CreateBrowser(WindowInfo(), client, "https://kiosk.example/");
  RegisterServedOrigin("https", "kiosk.example");

  EXPECT_TRUE(
      engine.RouteRequest(browser, "https://kiosk.example/", RT_MAIN_FRAME));
  EXPECT_TRUE(engine.RouteRequest(browser, "https://kiosk.example/a.js",
                                  RT_SUB_RESOURCE));
  EXPECT_FALSE(engine.RouteRequest(browser, "https://other.example/a.js",
                                   RT_SUB_RESOURCE));
  EXPECT_FALSE(
      engine.RouteRequest(browser, "http://kiosk.example/", RT_SUB_FRAME));
  EXPECT_EQ((std::vector<std::string>{"https://kiosk.example/ with frame",
                                      "https://kiosk.example/a.js"}),
            client->asked);
}

// The browser process's first line to a web process. Decoding is the web
// process's test of what it was told; a malformed greeting leaves it
// refusing every request.
struct GreetingCase {
  const char* what;
  std::string line;
  std::optional<Origins> origins;
};

TEST(ServedOriginsGreetingTest, DecodesOrRefuses) {
  const GreetingCase cases[] = {
      {"none", "O", Origins{}},
      {"one", "O https://kiosk.example", Origins{"https://kiosk.example"}},
      {"several", "O http://testmonitor https://kiosk.lumora.invalid",
       Origins{"http://testmonitor", "https://kiosk.lumora.invalid"}},
      {"digits, dash, underscore", "O a1+b.c-d://h-1.x_y",
       Origins{"a1+b.c-d://h-1.x_y"}},
      {"empty", "", std::nullopt},
      {"a question instead", "1 R https://kiosk.example/", std::nullopt},
      {"lower case mark", "o https://kiosk.example", std::nullopt},
      {"no space", "Ohttps://kiosk.example", std::nullopt},
      {"trailing space", "O https://kiosk.example ", std::nullopt},
      {"two spaces", "O  https://kiosk.example", std::nullopt},
      {"tab", "O\thttps://kiosk.example", std::nullopt},
      {"no scheme", "O kiosk.example", std::nullopt},
      {"empty scheme", "O ://kiosk.example", std::nullopt},
      {"empty host", "O https://", std::nullopt},
      {"port", "O https://kiosk.example:443", std::nullopt},
      {"path", "O https://kiosk.example/", std::nullopt},
      {"user", "O https://u@kiosk.example", std::nullopt},
      {"upper case host", "O https://Kiosk.example", std::nullopt},
      {"upper case scheme", "O HTTPS://kiosk.example", std::nullopt},
      {"carriage return", "O https://kiosk.example\r", std::nullopt},
      {"NUL", std::string("O https://kiosk\0.example", 24), std::nullopt},
      {"too long", "O https://" + std::string(webkit::kMaxGreetingLength, 'a'),
       std::nullopt},
  };
  for (const GreetingCase& c : cases) {
    EXPECT_EQ(c.origins, webkit::DecodeServedOrigins(c.line)) << c.what;
  }
}

TEST(ServedOriginsGreetingTest, EncodedGreetingsDecodeToThemselves) {
  for (const Origins& origins :
       {Origins{}, Origins{"http://testmonitor", "https://kiosk.example"}}) {
    std::string line = webkit::EncodeServedOrigins(origins);
    ASSERT_EQ('\n', line.back());
    line.pop_back();
    EXPECT_EQ(origins, webkit::DecodeServedOrigins(line));
  }
}

}  // namespace
}  // namespace engine
