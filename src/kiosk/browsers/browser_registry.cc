#include "kiosk/browsers/browser_registry.h"

#include <utility>

namespace kiosk {
namespace {

engine::RefPtr<engine::Browser> g_main_browser;
engine::RefPtr<engine::Browser> g_testmonitor_browser;
bool g_testmonitor_page_ready = false;
bool g_testmonitor_browser_failed = false;

}  // namespace

void SetMainBrowser(engine::RefPtr<engine::Browser> browser) {
  g_main_browser = std::move(browser);
}

engine::RefPtr<engine::Browser> GetMainBrowser() { return g_main_browser; }

void SetTestMonitorBrowser(engine::RefPtr<engine::Browser> browser) {
  g_testmonitor_browser = std::move(browser);
  g_testmonitor_page_ready = false;
  g_testmonitor_browser_failed = false;
}

engine::RefPtr<engine::Browser> GetTestMonitorBrowser() {
  return g_testmonitor_browser;
}

void SetTestMonitorPageReady(bool ready) { g_testmonitor_page_ready = ready; }

bool IsTestMonitorPageReady() { return g_testmonitor_page_ready; }

void SetTestMonitorBrowserFailed() { g_testmonitor_browser_failed = true; }

bool HasTestMonitorBrowserFailed() { return g_testmonitor_browser_failed; }

}  // namespace kiosk
