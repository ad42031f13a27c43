#include "kiosk/navigation/navigation_guard.h"

#include "engine/logging.h"
#include "engine/thread.h"
#include "engine/url.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/navigation/navigation_policy.h"
#include "shared/app_constants.h"

namespace kiosk {
namespace {

constexpr char kTestMonitorPage[] = "http://testmonitor/";

const NavigationPolicy& Policy() {
  static const NavigationPolicy* policy =
      new NavigationPolicy(NavigationPolicyFrom(GetAdminSettings()));
  return *policy;
}

bool IsKioskOwnPage(const engine::URLParts& url) {
  // about: documents (about:blank frames) are made in the page and request
  // nothing.
  return url.scheme == "about" || url.origin == shared::kTestOrigin ||
         url.origin == kTestMonitorPage;
}

}  // namespace

bool MayNavigateTo(const std::string& url) {
  ENGINE_REQUIRE_UI_THREAD();
  engine::URLParts parts;
  if (engine::ParseURL(url, &parts) && IsKioskOwnPage(parts)) return true;
  if (Policy().IsAllowed(url)) return true;
  LOG(WARNING) << "Navigation refused by policy: " << engine::URLForLog(url);
  return false;
}

void CheckStartURLAgainstPolicy() {
  ENGINE_REQUIRE_UI_THREAD();
  const std::string& start_url = GetAdminSettings().start_url;
  if (!Policy().IsAllowed(start_url)) {
    LOG(ERROR) << "The start page " << engine::URLForLog(start_url)
               << " is refused by the navigation policy";
  }
}

}  // namespace kiosk
