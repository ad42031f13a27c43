#ifndef ENGINE_BROWSER_H_
#define ENGINE_BROWSER_H_

#include "engine/frame.h"
#include "engine/ref_counted.h"

namespace engine {

class BrowserHost;

// One page view with its frames. Used on the UI thread, except that the
// identifier and IsSame may be asked anywhere.
class Browser : public RefCounted {
 public:
  virtual RefPtr<BrowserHost> GetHost() = 0;
  virtual RefPtr<Frame> GetMainFrame() = 0;
  virtual int GetIdentifier() = 0;
  virtual bool IsSame(RefPtr<Browser> that) = 0;
  virtual void Reload() = 0;

 protected:
  Browser() : RefCounted(DeleteOn::kUIThread) {}
};

}  // namespace engine

#endif  // ENGINE_BROWSER_H_
