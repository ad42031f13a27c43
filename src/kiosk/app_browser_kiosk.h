#ifndef KIOSK_APP_BROWSER_KIOSK_H_
#define KIOSK_APP_BROWSER_KIOSK_H_

#include <string>

#include "engine/app.h"
#include "kiosk/message_handlers/message_handler_set.h"

namespace kiosk {

// The browser process's application object: adds the engine switches and
// creates the main browser once the engine is ready, and the hidden
// test-monitor browser once the main browser's start page has loaded.
class BrowserApp : public engine::App, public engine::BrowserProcessHandler {
 public:
  // The main browser's page queries go to the handlers `create_handlers`
  // makes.
  explicit BrowserApp(
      MessageHandlerFactory create_handlers = CreateMessageHandlers);

  void OnBeforeCommandLineProcessing(
      const std::string& process_type,
      engine::RefPtr<engine::CommandLine> command_line) override;
  engine::BrowserProcessHandler* GetBrowserProcessHandler() override {
    return this;
  }
  void OnContextInitialized() override;

 private:
  static void CreateTestMonitorBrowser();

  const MessageHandlerFactory create_handlers_;
};

}  // namespace kiosk

#endif  // KIOSK_APP_BROWSER_KIOSK_H_
