/*
 * Picks built-in content for a request by its origin or host, and declares those same origins to
 * the engine. The two functions must be kept in step, since the engine asks only about what was
 * declared.
 */
#include "kiosk/resource_routing.h"

#include "engine/served_origins.h"
#include "engine/url.h"
#include "kiosk/test_assets/test_assets.h"
#include "shared/app_constants.h"
#include "shared/bundle_resources.h"

namespace kiosk {
namespace {
constexpr char kTestAssetsHost[] = "testassets";
constexpr char kTestMonitorOrigin[] = "http://testmonitor/";
constexpr char kTestMonitorShellPage[] = "/testmonitor_shell.html";
}  // namespace

engine::RefPtr<engine::ResourceHandler> RouteResourceRequest(
    const std::string& url) {
  engine::URLParts parts;
  if (!engine::ParseURL(url, &parts)) return nullptr;
  if (parts.origin == shared::kTestOrigin) {
    return shared::GetResourceHandler(parts.path);
  }
  if (parts.host == kTestAssetsHost) {
    // Asset names carry no leading slash: "/a/b.png" is looked up as "a/b.png". An empty path is
    // passed as it is, because substr(1) would throw on it.
    return GetTestAssetHandler(parts.path.empty() ? parts.path
                                                  : parts.path.substr(1));
  }
  if (parts.origin == kTestMonitorOrigin) {
    // The path is ignored, so every address of this origin gets the shell page.
    return shared::GetResourceHandler(kTestMonitorShellPage);
  }
  return nullptr;
}

void DeclareServedOrigins() {
  for (const char* origin : {shared::kTestOrigin, kTestMonitorOrigin}) {
    engine::URLParts parts;
    engine::ParseURL(origin, &parts);
    engine::RegisterServedOrigin(parts.scheme, parts.host);
  }
  // The test-asset host is answered whatever the scheme.
  for (const char* scheme : {"http", "https"}) {
    engine::RegisterServedOrigin(scheme, kTestAssetsHost);
  }
}

}  // namespace kiosk
