#ifndef ENGINE_LIFE_SPAN_HANDLER_H_
#define ENGINE_LIFE_SPAN_HANDLER_H_

#include "engine/browser.h"

namespace engine {

// Creation and closing of a browser. UI thread.
class LifeSpanHandler {
 public:
  virtual void OnAfterCreated(RefPtr<Browser> browser) {}
  // Return false to let the engine go on closing (destroy the window).
  virtual bool DoClose(RefPtr<Browser> browser) { return false; }
  // The browser is about to be destroyed; no more events follow.
  virtual void OnBeforeClose(RefPtr<Browser> browser) {}

 protected:
  virtual ~LifeSpanHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_LIFE_SPAN_HANDLER_H_
