#ifndef ENGINE_SCRIPT_VALUE_H_
#define ENGINE_SCRIPT_VALUE_H_

#include <string>

#include "engine/ref_counted.h"
#include "engine/script_handler.h"

namespace engine {

// A script value of a web page. New values are created in the current
// script context (the one entered, or the one whose script is running).
// Web-process main thread.
class ScriptValue : public RefCounted {
 public:
  // Null when no context is current.
  static RefPtr<ScriptValue> CreateUndefined();
  static RefPtr<ScriptValue> CreateBool(bool value);
  static RefPtr<ScriptValue> CreateInt(int value);
  static RefPtr<ScriptValue> CreateString(const std::string& value);
  static RefPtr<ScriptValue> CreateFunction(const std::string& name,
                                            RefPtr<ScriptHandler> handler);

  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsBool() = 0;
  // A number without fraction within the range of a 32-bit integer.
  virtual bool IsInt() = 0;
  virtual bool IsString() = 0;
  virtual bool IsObject() = 0;
  virtual bool IsFunction() = 0;

  virtual bool GetBoolValue() = 0;
  virtual int GetIntValue() = 0;
  virtual std::string GetStringValue() = 0;

  // Object members; a missing member is undefined.
  virtual RefPtr<ScriptValue> GetValue(const std::string& key) = 0;
  virtual bool SetValue(const std::string& key, RefPtr<ScriptValue> value) = 0;

  // Calls a function with `object` as receiver (null: none). Returns null
  // when the function threw; the exception does not propagate.
  virtual RefPtr<ScriptValue> ExecuteFunction(
      RefPtr<ScriptValue> object, const ScriptValueList& arguments) = 0;
};

}  // namespace engine

#endif  // ENGINE_SCRIPT_VALUE_H_
