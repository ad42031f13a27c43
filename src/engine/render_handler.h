#ifndef ENGINE_RENDER_HANDLER_H_
#define ENGINE_RENDER_HANDLER_H_

#include "engine/browser.h"

namespace engine {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Off-screen browsers only. UI thread.
class RenderHandler {
 public:
  // The size the off-screen view is laid out at.
  virtual void GetViewRect(RefPtr<Browser> browser, Rect& rect) = 0;
  // A rendered frame: BGRA pixels, `width` * `height`.
  virtual void OnPaint(RefPtr<Browser> browser, const void* buffer, int width,
                       int height) = 0;

 protected:
  virtual ~RenderHandler() = default;
};

}  // namespace engine

#endif  // ENGINE_RENDER_HANDLER_H_
