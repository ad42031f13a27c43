#include "kiosk/message_handlers/zoom_scale.h"

#include <cmath>

#include "engine/browser_host.h"
#include "engine/check.h"
#include "engine/thread.h"

namespace kiosk {
namespace {

constexpr double kScaleBase = 1.2;
// The natural logarithm of kScaleBase.
constexpr double kLogScaleBase = 0.1823215567939546;

}  // namespace

double GetScale(engine::RefPtr<engine::Browser> browser) {
  ENGINE_REQUIRE_UI_THREAD();
  return std::pow(kScaleBase, browser->GetHost()->GetZoomLevel());
}

void SetScale(engine::RefPtr<engine::Browser> browser, double scale) {
  ENGINE_CHECK(scale > 0);
  if (!engine::CurrentlyOn(engine::TID_UI)) {
    engine::PostTask(engine::TID_UI,
                     [browser, scale] { SetScale(browser, scale); });
    return;
  }
  browser->GetHost()->SetZoomLevel(std::log(scale) / kLogScaleBase);
}

}  // namespace kiosk
