/*
 * Forwards host calls to the browser through a raw pointer that is null after Detach. The calls
 * then do nothing or give a neutral answer, such as a null window or zoom level 0.
 */
#include "engine/webkit/webkit_browser_host.h"

#include <cmath>

#include "engine/webkit/webkit_browser.h"

namespace engine {
namespace webkit {
namespace {
// Each zoom level step scales the page by this factor.
constexpr double kZoomStepFactor = 1.2;
}  // namespace

RefPtr<Browser> WebKitBrowserHost::GetBrowser() { return browser_; }

void WebKitBrowserHost::CloseBrowser(bool force_close) {
  if (browser_) browser_->CloseBrowser(force_close);
}

bool WebKitBrowserHost::TryCloseBrowser() {
  // With no browser left, nothing can hold up the close, so the answer is true.
  return !browser_ || browser_->TryCloseBrowser();
}

WindowHandle WebKitBrowserHost::GetWindowHandle() {
  if (!browser_ || browser_->windowless()) return nullptr;
  return browser_->window();
}

bool WebKitBrowserHost::IsWindowRenderingDisabled() {
  return browser_ && browser_->windowless();
}

double WebKitBrowserHost::GetZoomLevel() {
  if (!browser_ || !browser_->view()) return 0;
  double factor = webkit_web_view_get_zoom_level(browser_->view());
  // Inverts SetZoomLevel: a WebKit factor of 1.44 is level 2, and 1.0 is level 0. Level -1 sets
  // about 0.83.
  return std::log(factor) / std::log(kZoomStepFactor);
}

void WebKitBrowserHost::SetZoomLevel(double level) {
  if (!browser_ || !browser_->view()) return;
  webkit_web_view_set_zoom_level(browser_->view(),
                                 std::pow(kZoomStepFactor, level));
}

void WebKitBrowserHost::RenewWebProcessAtNextNavigation() {
  if (browser_) browser_->RenewWebProcessAtNextNavigation();
}

}  // namespace webkit
}  // namespace engine
