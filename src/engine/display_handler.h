#ifndef ENGINE_DISPLAY_HANDLER_H_
#define ENGINE_DISPLAY_HANDLER_H_

#include <string>

#include "engine/browser.h"

namespace engine {

// Page-driven changes of what the window shows. UI thread.
class DisplayHandler {
 public:
  virtual void OnTitleChange(RefPtr<Browser> browser,
                             const std::string& title) {}

 protected:
  virtual ~DisplayHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_DISPLAY_HANDLER_H_
