#include "kiosk/common/browser_registry.h"

#include <utility>

namespace kiosk {
namespace {

engine::RefPtr<engine::Browser> g_main_browser;
engine::RefPtr<engine::Browser> g_testmonitor_browser;

}  // namespace

void SetMainBrowser(engine::RefPtr<engine::Browser> browser) {
  g_main_browser = std::move(browser);
}

engine::RefPtr<engine::Browser> GetMainBrowser() { return g_main_browser; }

void SetTestMonitorBrowser(engine::RefPtr<engine::Browser> browser) {
  g_testmonitor_browser = std::move(browser);
}

engine::RefPtr<engine::Browser> GetTestMonitorBrowser() {
  return g_testmonitor_browser;
}

}  // namespace kiosk
