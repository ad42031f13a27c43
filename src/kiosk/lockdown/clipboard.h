#ifndef KIOSK_LOCKDOWN_CLIPBOARD_H_
#define KIOSK_LOCKDOWN_CLIPBOARD_H_

#include "engine/browser.h"
#include "engine/ref_counted.h"

namespace kiosk {

// The desktop's clipboards. UI thread.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // Discards what every clipboard of the desktop holds (on X11 also the
  // primary selection, which middle-click pastes) and leaves each holding
  // the empty text.
  virtual void Clear() = 0;
};

// Empties the system clipboard; `browser` is not used. UI thread.
void AppClearPasteboard(engine::RefPtr<engine::Browser> browser);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_CLIPBOARD_H_
