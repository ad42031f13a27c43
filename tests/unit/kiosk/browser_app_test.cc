#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "engine/served_origins.h"
#include "engine/thread.h"
#include "kiosk/app_browser_kiosk.h"
#include "kiosk/client_kiosk.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

TEST(BrowserAppTest, SwitchesOnlyForTheBrowserProcess) {
  auto app = engine::MakeRef<BrowserApp>();
  auto browser_process = engine::CommandLine::CreateCommandLine();
  app->OnBeforeCommandLineProcessing("", browser_process);
  EXPECT_EQ((std::vector<std::string>{
                "use-native", "use-alloy-style", "enable-media-stream",
                "enable-speech-input", "use-fake-ui-for-media-stream",
                "use-mock-keychain"}),
            browser_process->GetSwitchNames());

  for (const char* type : {"renderer", "gpu-process", "utility"}) {
    auto other = engine::CommandLine::CreateCommandLine();
    app->OnBeforeCommandLineProcessing(type, other);
    EXPECT_TRUE(other->GetSwitchNames().empty()) << type;
  }
}

// Only the main browser at first; the hidden one follows the start page's
// load (see the client's tests).
TEST(BrowserAppTest, MainWindowOnTheBootstrapPage) {
  engine::StartThreads();
  engine::fake::FakeEngine engine;
  auto app = engine::MakeRef<BrowserApp>();
  std::vector<std::string> log;
  {
    test_support::LogCapture capture;
    app->OnContextInitialized();
    log = capture.Lines();
  }

  ASSERT_EQ(1u, engine.browsers().size());
  const auto& main = engine.browsers()[0];
  EXPECT_EQ("https://kiosk.lumora.invalid/bootstrap.html", main->start_url());
  EXPECT_FALSE(main->window_info().windowless_rendering_enabled);
  EXPECT_TRUE(static_cast<Client*>(main->client().get())->is_main());
  EXPECT_EQ(std::vector<std::string>{"Load startup url: "
                                     "https://kiosk.lumora.invalid/"
                                     "bootstrap.html"},
            log);
  // Both start pages are the kiosk's own, so the engine must ask about them.
  for (const char* url :
       {"https://kiosk.lumora.invalid/bootstrap.html", "http://testmonitor/"}) {
    EXPECT_TRUE(engine::IsServedURL(engine::GetServedOrigins(), url)) << url;
  }
  engine::StopThreads();
}

}  // namespace
}  // namespace kiosk
