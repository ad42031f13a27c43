#ifndef ENGINE_BACKEND_H_
#define ENGINE_BACKEND_H_

#include <string>

#include "engine/app.h"
#include "engine/client.h"
#include "engine/cookie_manager.h"
#include "engine/engine.h"
#include "engine/main_args.h"
#include "engine/url_request.h"
#include "engine/window_info.h"

namespace engine {

// What an engine implementation provides behind the entry points of
// engine.h and BrowserHost::CreateBrowser. The program installs one before
// it starts the engine: WebKitGTK in the kiosk, the fake in unit tests.
class Backend {
 public:
  virtual bool Initialize(const MainArgs& args, const Settings& settings,
                          RefPtr<App> app) = 0;
  virtual void DisableHardwareAcceleration() = 0;
  virtual void RunMessageLoop() = 0;
  virtual void QuitMessageLoop() = 0;
  virtual void Shutdown() = 0;
  virtual bool CreateBrowser(const WindowInfo& window_info,
                             RefPtr<Client> client, const std::string& url,
                             const BrowserSettings& settings) = 0;
  // URLRequest::Create, on the IO thread.
  virtual RefPtr<URLRequest> CreateURLRequest(
      RefPtr<Request> request, RefPtr<URLRequestClient> client) = 0;
  // CookieManager::GetGlobalManager, on the UI thread.
  virtual RefPtr<CookieManager> GetGlobalCookieManager() = 0;

 protected:
  virtual ~Backend() = default;
};

// Not owned; null uninstalls.
void SetBackend(Backend* backend);

}  // namespace engine

#endif  // ENGINE_BACKEND_H_
