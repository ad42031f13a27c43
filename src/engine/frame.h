#ifndef ENGINE_FRAME_H_
#define ENGINE_FRAME_H_

#include <cstdint>
#include <string>

#include "engine/process_message.h"
#include "engine/ref_counted.h"

namespace engine {

class Browser;

// A frame of a browser. Used on the UI thread.
class Frame : public RefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual bool IsMain() = 0;
  virtual int64_t GetIdentifier() = 0;
  virtual std::string GetURL() = 0;
  virtual void LoadURL(const std::string& url) = 0;
  virtual RefPtr<Browser> GetBrowser() = 0;
  // Sends `message` to the web process that renders this frame.
  virtual void SendProcessMessage(ProcessId target,
                                  RefPtr<ProcessMessage> message) = 0;

 protected:
  Frame() : RefCounted(DeleteOn::kUIThread) {}
};

}  // namespace engine

#endif  // ENGINE_FRAME_H_
