#ifndef KIOSK_APP_BROWSER_KIOSK_H_
#define KIOSK_APP_BROWSER_KIOSK_H_

#include <string>

#include "engine/app.h"

namespace kiosk {

// The browser process's application object: adds the engine switches and
// creates the two browsers once the engine is ready. Holds no state.
class BrowserApp : public engine::App, public engine::BrowserProcessHandler {
 public:
  void OnBeforeCommandLineProcessing(
      const std::string& process_type,
      engine::RefPtr<engine::CommandLine> command_line) override;
  engine::BrowserProcessHandler* GetBrowserProcessHandler() override {
    return this;
  }
  void OnContextInitialized() override;
};

}  // namespace kiosk

#endif  // KIOSK_APP_BROWSER_KIOSK_H_
