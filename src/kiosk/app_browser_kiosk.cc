#include "kiosk/app_browser_kiosk.h"

#include <utility>

#include "engine/browser_host.h"
#include "engine/logging.h"
#include "kiosk/browsers/browser_registry.h"
#include "kiosk/client_kiosk.h"
#include "kiosk/message_handlers/kiosk_message_handler.h"
#include "kiosk/navigation/navigation_guard.h"
#include "kiosk/resource_routing.h"
#include "shared/app_constants.h"
#include "shared/browser_creation.h"

namespace kiosk {
namespace {

constexpr const char* kBrowserProcessSwitches[] = {
    "use-native",
    "use-alloy-style",
    "enable-media-stream",
    "enable-speech-input",
    "use-fake-ui-for-media-stream",
    "use-mock-keychain",
};

constexpr char kTestMonitorURL[] = "http://testmonitor/";

}  // namespace

BrowserApp::BrowserApp(MessageHandlerFactory create_handlers)
    : create_handlers_(std::move(create_handlers)) {}

void BrowserApp::OnBeforeCommandLineProcessing(
    const std::string& process_type,
    engine::RefPtr<engine::CommandLine> command_line) {
  if (!process_type.empty()) return;
  for (const char* name : kBrowserProcessSwitches) {
    command_line->AppendSwitch(name);
  }
}

void BrowserApp::OnContextInitialized() {
  DeclareServedOrigins();
  CheckStartURLAgainstPolicy();
  const std::string startup_url =
      std::string(shared::kTestOrigin) + "bootstrap.html";
  LOG(INFO) << "Load startup url: " << startup_url;
  // The hidden browser waits until the start page has loaded: its web
  // process would otherwise take the machine from the start page's while
  // the student waits for the first paint. Events relayed before its page
  // has loaded wait for it.
  shared::CreateBrowser(
      engine::MakeRef<Client>(kMainClientName, startup_url, create_handlers_,
                              CreateTestMonitorBrowser),
      startup_url, engine::BrowserSettings());
}

void BrowserApp::CreateTestMonitorBrowser() {
  engine::WindowInfo hidden;
  hidden.SetAsWindowless(nullptr);
  hidden.runtime_style = engine::RUNTIME_STYLE_ALLOY;
  if (!engine::BrowserHost::CreateBrowser(
          hidden,
          engine::MakeRef<Client>(kTestMonitorClientName, kTestMonitorURL),
          kTestMonitorURL, engine::BrowserSettings())) {
    LOG(ERROR) << "The test-monitor browser could not be created; relayed "
                  "events fail";
    SetTestMonitorBrowserFailed();
    KioskMessageHandler::FailRelaysWithoutTestMonitor();
  }
}

}  // namespace kiosk
