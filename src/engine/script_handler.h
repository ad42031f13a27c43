#ifndef ENGINE_SCRIPT_HANDLER_H_
#define ENGINE_SCRIPT_HANDLER_H_

#include <string>
#include <vector>

#include "engine/ref_counted.h"

namespace engine {

class ScriptValue;

using ScriptValueList = std::vector<RefPtr<ScriptValue>>;

// The native body of script functions. Web-process main thread.
class ScriptHandler : public RefCounted {
 public:
  // Return true when the call was handled: `retval` (if set) is the
  // function's result, and a non-empty `exception` is thrown instead.
  // Returning false makes the call return undefined.
  virtual bool Execute(const std::string& name, RefPtr<ScriptValue> object,
                       const ScriptValueList& arguments,
                       RefPtr<ScriptValue>& retval, std::string& exception) = 0;
};

}  // namespace engine

#endif  // ENGINE_SCRIPT_HANDLER_H_
