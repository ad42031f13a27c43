#include "engine/engine.h"

#include "engine/backend.h"
#include "engine/browser_host.h"
#include "engine/logging.h"
#include "engine/thread.h"

namespace engine {
namespace {
Backend* g_backend = nullptr;
}  // namespace

void SetBackend(Backend* backend) { g_backend = backend; }

bool Initialize(const MainArgs& args, const Settings& settings,
                RefPtr<App> app) {
  if (!g_backend) {
    LOG(ERROR) << "No engine is installed";
    return false;
  }
  return g_backend->Initialize(args, settings, std::move(app));
}

void DisableHardwareAcceleration() {
  if (g_backend) g_backend->DisableHardwareAcceleration();
}

void RunMessageLoop() {
  if (g_backend) g_backend->RunMessageLoop();
}

void QuitMessageLoop() {
  if (g_backend) g_backend->QuitMessageLoop();
}

void Shutdown() {
  if (g_backend) g_backend->Shutdown();
}

bool BrowserHost::CreateBrowser(const WindowInfo& window_info,
                                RefPtr<Client> client, const std::string& url,
                                const BrowserSettings& settings) {
  return g_backend && g_backend->CreateBrowser(window_info, std::move(client),
                                               url, settings);
}

RefPtr<URLRequest> URLRequest::Create(RefPtr<Request> request,
                                      RefPtr<URLRequestClient> client) {
  ENGINE_REQUIRE_IO_THREAD();
  if (!g_backend || !request || !client) return nullptr;
  return g_backend->CreateURLRequest(std::move(request), std::move(client));
}

RefPtr<CookieManager> CookieManager::GetGlobalManager() {
  ENGINE_REQUIRE_UI_THREAD();
  return g_backend ? g_backend->GetGlobalCookieManager() : nullptr;
}

}  // namespace engine
