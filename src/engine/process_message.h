#ifndef ENGINE_PROCESS_MESSAGE_H_
#define ENGINE_PROCESS_MESSAGE_H_

#include <string>

#include "engine/ref_counted.h"
#include "engine/values.h"

namespace engine {

enum ProcessId {
  PID_BROWSER,
  PID_RENDERER,
};

// A named message with an argument list, sent between the browser process
// and a web process.
class ProcessMessage : public RefCounted {
 public:
  static RefPtr<ProcessMessage> Create(const std::string& name) {
    return MakeRef<ProcessMessage>(name);
  }
  explicit ProcessMessage(std::string name)
      : name_(std::move(name)), arguments_(ListValue::Create()) {}

  const std::string& GetName() const { return name_; }
  RefPtr<ListValue> GetArgumentList() const { return arguments_; }

 private:
  std::string name_;
  RefPtr<ListValue> arguments_;
};

}  // namespace engine

#endif  // ENGINE_PROCESS_MESSAGE_H_
