#ifndef ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_VALUE_H_
#define ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_VALUE_H_

#include <jsc/jsc.h>

#include "engine/script_value.h"

namespace engine {
namespace webkit {

// A script value of JavaScriptCore. Holding it keeps the value alive.
class JscScriptValue : public ScriptValue {
 public:
  // Takes a new reference to `value`.
  explicit JscScriptValue(JSCValue* value);
  ~JscScriptValue() override;

  static RefPtr<ScriptValue> Wrap(JSCValue* value);  // adopts `value`

  bool IsUndefined() override;
  bool IsNull() override;
  bool IsBool() override;
  bool IsInt() override;
  bool IsString() override;
  bool IsObject() override;
  bool IsFunction() override;
  bool GetBoolValue() override;
  int GetIntValue() override;
  std::string GetStringValue() override;
  RefPtr<ScriptValue> GetValue(const std::string& key) override;
  bool SetValue(const std::string& key, RefPtr<ScriptValue> value) override;
  RefPtr<ScriptValue> ExecuteFunction(RefPtr<ScriptValue> object,
                                      const ScriptValueList& arguments) override;

  JSCValue* value() const { return value_; }

 private:
  JSCValue* value_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_VALUE_H_
