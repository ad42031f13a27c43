/*
 * Checks which URLs the kiosk answers itself and with what content, against a throwaway resource
 * directory. The fixture fills small files with distinct texts and points the shared resource
 * lookup at them, so a body read back tells which file was served. One table of URLs drives two
 * tests: the first calls RouteResourceRequest directly, the second sends the same URLs through the
 * fake engine after the origins are declared, and both must agree on what is answered.
 */
#include "kiosk/resource_routing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/fake/fake_engine.h"
#include "engine/served_origins.h"
#include "kiosk/client_kiosk.h"
#include "shared/bundle_paths.h"
#include "shared/bundle_resources.h"

namespace kiosk {
namespace {

// Drains the handler in pieces of up to 256 bytes until a read returns 0, so a body longer than
// the buffer is still put together whole.
std::string Body(engine::ResourceHandler* handler) {
  std::string body;
  char buffer[256];
  for (size_t n; (n = handler->ReadResponse(buffer, sizeof(buffer))) > 0;) {
    body.append(buffer, n);
  }
  return body;
}

// A resource directory with a few known files.
class ResourceRoutingTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, and dir_ is
    // copied from it only afterwards.
    char dir_template[] = "/tmp/routing-test-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir_template));
    dir_ = dir_template;
    Write("bootstrap.html", "bootstrap");
    Write("testmonitor_shell.html", "shell");
    Write("noext", "plain");
    // The dot sits in the directory's name, so "d.x/page" has no extension of its own and "d.x"
    // alone is no file.
    ASSERT_EQ(0, system(("mkdir -p " + dir_ + "/d.x").c_str()));
    Write("d.x/page", "dotted dir");
    shared::SetResourceDirForTesting(dir_);
  }
  void TearDown() override {
    shared::SetResourceDirForTesting("");
    ASSERT_EQ(0, system(("rm -rf " + dir_).c_str()));
  }
  void Write(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // lookup. It does not create parent directories.
    std::ofstream(dir_ + "/" + name) << content;
  }

  std::string dir_;
};

struct RouteCase {
  const char* url;
  const char* body;  // null: not answered here
};

// Scheme and host ignore case and 443 is the https default, so the third row is the same origin as
// the first, while port 8443 or plain http is not. Query and fragment play no part in finding the
// file. The %2e%2e row would climb out of the directory once decoded and must find nothing. On
// testmonitor any path gives the shell page.
const RouteCase kRouteCases[] = {
    {"https://kiosk.lumora.invalid/bootstrap.html", "bootstrap"},
    {"https://kiosk.lumora.invalid/bootstrap.html?x=1#top", "bootstrap"},
    {"HTTPS://KIOSK.lumora.invalid:443/bootstrap.html", "bootstrap"},
    {"https://kiosk.lumora.invalid:8443/bootstrap.html", nullptr},
    {"http://kiosk.lumora.invalid/bootstrap.html", nullptr},
    {"https://kiosk.lumora.invalid/missing.html", nullptr},
    {"https://kiosk.lumora.invalid/", nullptr},
    {"https://kiosk.lumora.invalid/d.x", nullptr},
    {"https://kiosk.lumora.invalid/d.x/page", "dotted dir"},
    {"https://kiosk.lumora.invalid/%2e%2e/%2e%2e/etc/passwd", nullptr},
    {"http://testmonitor/", "shell"},
    {"http://testmonitor/deeper/script.js?q=1", "shell"},
    {"http://testmonitor:8080/", nullptr},
    {"https://testmonitor/", nullptr},
    {"https://testassets/bootstrap.html", nullptr},
    {"http://TESTASSETS:81/", nullptr},
    {"https://example.com/bootstrap.html", nullptr},
    {"not a url", nullptr},
};

TEST_F(ResourceRoutingTest, RoutesByOriginAndHost) {
  for (const RouteCase& c : kRouteCases) {
    engine::RefPtr<engine::ResourceHandler> handler =
        RouteResourceRequest(c.url);
    if (!c.body) {
      EXPECT_FALSE(handler) << c.url;
      continue;
    }
    ASSERT_TRUE(handler) << c.url;
    EXPECT_EQ(200, handler->GetStatusCode());
    // Body returns a std::string, so this compares text and not pointers.
    EXPECT_EQ(c.body, Body(handler.get())) << c.url;
  }
}

// The engine asks the kiosk only about the origins it declared: every
// request the kiosk answers must be among them, or it would go to the
// network instead.
TEST_F(ResourceRoutingTest, TheEngineAsksAboutEveryOriginTheKioskServes) {
  engine::fake::FakeEngine engine;
  // Has to come before the checks below, which read the declared list through GetServedOrigins.
  DeclareServedOrigins();
  engine::RefPtr<engine::fake::FakeBrowser> browser = engine.CreateBrowser(
      engine::WindowInfo(), engine::MakeRef<Client>(kMainClientName, ""), "");
  // Being asked about is wider than being answered: port 8443 on the kiosk host is true here, yet
  // the same URL has a null body in kRouteCases.
  const std::pair<const char*, bool> asked[] = {
      {"https://kiosk.lumora.invalid/bootstrap.html", true},
      {"https://kiosk.lumora.invalid:8443/bootstrap.html", true},
      {"http://testmonitor/", true},
      {"http://testassets/a.png", true},
      {"https://TESTASSETS:81/a.png", true},
      {"http://kiosk.lumora.invalid/bootstrap.html", false},
      {"https://testmonitor/", false},
      {"https://example.com/bootstrap.html", false},
  };
  for (const auto& [url, served] : asked) {
    EXPECT_EQ(served, engine::IsServedURL(engine::GetServedOrigins(), url))
        << url;
  }
  // A null result can mean that the origin is not declared or that the kiosk declined; the table
  // does not tell these apart.
  for (const RouteCase& c : kRouteCases) {
    EXPECT_EQ(c.body != nullptr, static_cast<bool>(engine.RouteRequest(
                                     browser, c.url, engine::RT_SUB_RESOURCE)))
        << c.url;
  }
}

TEST_F(ResourceRoutingTest, ShellPageIsServedAsHtmlWhateverThePath) {
  // The .css ending must not decide the type, since the body is the shell page.
  auto handler = RouteResourceRequest("http://testmonitor/app.css");
  ASSERT_TRUE(handler);
  EXPECT_EQ("text/html", handler->GetMimeType());
}

TEST(MimeTypeFallbackTest, UnknownOrMissingExtensionsAreHtml) {
  const std::pair<const char*, const char*> cases[] = {
      {"/noext", "text/html"},
      {"/d.x/page", "text/html"},
      {"/page.unknownextension", "text/html"},
      {"/page.", "text/html"},
      {"/bootstrap.html", "text/html"},
      {"/shot.png", "image/png"},
      {"/style.css", "text/css"},
      {"/app.js", "application/javascript"},
  };
  for (const auto& [name, mime] : cases) {
    EXPECT_EQ(mime, shared::GetMimeType(name)) << name;
  }
}

}  // namespace
}  // namespace kiosk
