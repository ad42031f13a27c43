#ifndef ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_VALUE_H_
#define ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_VALUE_H_

#include <JavaScriptCore/JavaScript.h>

#include "engine/script_value.h"
#include "engine/webkit/extension/jsc_script_context.h"

namespace engine {
namespace webkit {

// A script value of JavaScriptCore. Holding it keeps the value, and the
// context it belongs to, alive.
class JscScriptValue : public ScriptValue {
 public:
  JscScriptValue(RefPtr<JscScriptContext> context, JSValueRef value);
  ~JscScriptValue() override;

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
  RefPtr<ScriptValue> ExecuteFunction(
      RefPtr<ScriptValue> object, const ScriptValueList& arguments) override;

  JSValueRef value() const { return value_; }

 private:
  JSGlobalContextRef js_context() const { return context_->context(); }

  RefPtr<JscScriptContext> context_;
  JSValueRef value_;
};

}  // namespace webkit
}  // namespace engine

#endif  // ENGINE_WEBKIT_EXTENSION_JSC_SCRIPT_VALUE_H_
