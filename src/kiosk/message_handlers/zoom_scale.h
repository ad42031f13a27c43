#ifndef KIOSK_MESSAGE_HANDLERS_ZOOM_SCALE_H_
#define KIOSK_MESSAGE_HANDLERS_ZOOM_SCALE_H_

#include "engine/browser.h"
#include "engine/ref_counted.h"

namespace kiosk {

// The page's linear scale (1.0 is normal size) over the engine's
// logarithmic zoom level (0 is normal size, each step scales by 1.2).

// 1.2 raised to the browser's zoom level. UI thread only.
double GetScale(engine::RefPtr<engine::Browser> browser);
// Sets the zoom level to the logarithm of `scale` to base 1.2; `scale` must
// be above zero. On another thread it posts itself to the UI thread.
void SetScale(engine::RefPtr<engine::Browser> browser, double scale);

}  // namespace kiosk

#endif  // KIOSK_MESSAGE_HANDLERS_ZOOM_SCALE_H_
