#ifndef KIOSK_LOCKDOWN_KIOSK_WINDOW_CONTROL_H_
#define KIOSK_LOCKDOWN_KIOSK_WINDOW_CONTROL_H_

#include <string>

#include "engine/browser.h"
#include "engine/ref_counted.h"
#include "engine/window_info.h"

namespace kiosk {

// The native side of the main browser's window: full screen and the layers
// over the page. `window` is the browser's top-level window as the engine
// gives it (BrowserHost::GetWindowHandle). UI thread.
class KioskWindowControl {
 public:
  virtual ~KioskWindowControl() = default;

  // Full screen on `monitor`, an id from DisplayMonitors; again on the same
  // monitor after it changed. Until ExitFullScreen the window refuses to be
  // closed, minimised or taken out of full screen by the window manager;
  // the program's own close path is unaffected.
  virtual void EnterFullScreen(engine::WindowHandle window, int monitor) = 0;
  virtual void ExitFullScreen(engine::WindowHandle window) = 0;

  // The layers of the window's content: the page first, then whatever lies
  // over it.
  virtual int CountPageLayers(engine::WindowHandle window) = 0;
  // Lays an opaque white cover over the whole page, with `text` centred on
  // it (nothing when empty). It takes no input focus and consumes no key.
  virtual void AddPageCover(engine::WindowHandle window,
                            const std::string& text) = 0;
  // Removes every layer but the page.
  virtual void KeepOnlyPage(engine::WindowHandle window) = 0;
};

// `browser`'s top-level window; null for none or a windowless browser.
engine::WindowHandle WindowOf(engine::RefPtr<engine::Browser> browser);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_KIOSK_WINDOW_CONTROL_H_
