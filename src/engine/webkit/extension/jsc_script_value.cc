#include "engine/webkit/extension/jsc_script_value.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/logging.h"
#include "engine/webkit/extension/jsc_script_context.h"

namespace engine {
namespace webkit {
namespace {

JSCContext* CurrentJscContext() {
  RefPtr<ScriptContext> current = ScriptContext::GetCurrentContext();
  if (!current) return nullptr;
  return static_cast<JscScriptContext*>(current.get())->context();
}

struct FunctionData {
  std::string name;
  RefPtr<ScriptHandler> handler;
};

void DeleteFunctionData(gpointer data) { delete static_cast<FunctionData*>(data); }

// Every native function enters here; the result is transferred to JSC.
JSCValue* CallHandler(GPtrArray* args, gpointer data) {
  auto* function = static_cast<FunctionData*>(data);
  JSCContext* jsc_context = jsc_context_get_current();
  RefPtr<JscScriptContext> context = JscScriptContext::Find(jsc_context);
  if (!context || !context->IsValid()) {
    return jsc_value_new_undefined(jsc_context);
  }
  context->Enter();
  ScriptValueList arguments;
  for (guint i = 0; args && i < args->len; ++i) {
    arguments.push_back(MakeRef<JscScriptValue>(
        static_cast<JSCValue*>(g_ptr_array_index(args, i))));
  }
  RefPtr<ScriptValue> retval;
  std::string exception;
  bool handled = function->handler->Execute(function->name, nullptr, arguments,
                                            retval, exception);
  context->Exit();
  if (handled && !exception.empty()) {
    jsc_context_throw(jsc_context, exception.c_str());
  } else if (handled && retval) {
    return JSC_VALUE(
        g_object_ref(static_cast<JscScriptValue*>(retval.get())->value()));
  }
  return jsc_value_new_undefined(jsc_context);
}

}  // namespace

JscScriptValue::JscScriptValue(JSCValue* value)
    : value_(JSC_VALUE(g_object_ref(value))) {}

JscScriptValue::~JscScriptValue() { g_object_unref(value_); }

RefPtr<ScriptValue> JscScriptValue::Wrap(JSCValue* value) {
  if (!value) return nullptr;
  RefPtr<ScriptValue> wrapped = MakeRef<JscScriptValue>(value);
  g_object_unref(value);
  return wrapped;
}

bool JscScriptValue::IsUndefined() { return jsc_value_is_undefined(value_); }
bool JscScriptValue::IsNull() { return jsc_value_is_null(value_); }
bool JscScriptValue::IsBool() { return jsc_value_is_boolean(value_); }
bool JscScriptValue::IsString() { return jsc_value_is_string(value_); }
bool JscScriptValue::IsObject() { return jsc_value_is_object(value_); }
bool JscScriptValue::IsFunction() { return jsc_value_is_function(value_); }

bool JscScriptValue::IsInt() {
  if (!jsc_value_is_number(value_)) return false;
  double number = jsc_value_to_double(value_);
  return std::isfinite(number) && std::trunc(number) == number &&
         number >= std::numeric_limits<int>::min() &&
         number <= std::numeric_limits<int>::max();
}

bool JscScriptValue::GetBoolValue() { return jsc_value_to_boolean(value_); }
int JscScriptValue::GetIntValue() { return IsInt() ? jsc_value_to_int32(value_) : 0; }

std::string JscScriptValue::GetStringValue() {
  if (!IsString()) return std::string();
  gchar* text = jsc_value_to_string(value_);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

RefPtr<ScriptValue> JscScriptValue::GetValue(const std::string& key) {
  if (!IsObject()) return nullptr;
  return Wrap(jsc_value_object_get_property(value_, key.c_str()));
}

bool JscScriptValue::SetValue(const std::string& key,
                              RefPtr<ScriptValue> value) {
  if (!IsObject() || !value) return false;
  jsc_value_object_set_property(
      value_, key.c_str(), static_cast<JscScriptValue*>(value.get())->value());
  return true;
}

RefPtr<ScriptValue> JscScriptValue::ExecuteFunction(
    RefPtr<ScriptValue> object, const ScriptValueList& arguments) {
  if (!IsFunction()) return nullptr;
  JSCContext* context = jsc_value_get_context(value_);
  std::vector<JSCValue*> parameters;
  // With a receiver: fn.call(object, ...arguments).
  if (object) {
    parameters.push_back(static_cast<JscScriptValue*>(object.get())->value());
  }
  for (const auto& argument : arguments) {
    parameters.push_back(static_cast<JscScriptValue*>(argument.get())->value());
  }
  jsc_context_clear_exception(context);
  JSCValue* result = object ? jsc_value_object_invoke_methodv(
                                  value_, "call", parameters.size(),
                                  parameters.data())
                            : jsc_value_function_callv(
                                  value_, parameters.size(), parameters.data());
  if (JSCException* exception = jsc_context_get_exception(context)) {
    LOG(INFO) << "A page callback threw: "
              << jsc_exception_get_message(exception);
    jsc_context_clear_exception(context);
    if (result) g_object_unref(result);
    return nullptr;
  }
  return Wrap(result);
}

}  // namespace webkit

RefPtr<ScriptValue> ScriptValue::CreateUndefined() {
  JSCContext* context = webkit::CurrentJscContext();
  return context ? webkit::JscScriptValue::Wrap(jsc_value_new_undefined(context))
                 : nullptr;
}

RefPtr<ScriptValue> ScriptValue::CreateBool(bool value) {
  JSCContext* context = webkit::CurrentJscContext();
  return context
             ? webkit::JscScriptValue::Wrap(jsc_value_new_boolean(context, value))
             : nullptr;
}

RefPtr<ScriptValue> ScriptValue::CreateInt(int value) {
  JSCContext* context = webkit::CurrentJscContext();
  return context
             ? webkit::JscScriptValue::Wrap(jsc_value_new_number(context, value))
             : nullptr;
}

RefPtr<ScriptValue> ScriptValue::CreateString(const std::string& value) {
  JSCContext* context = webkit::CurrentJscContext();
  if (!context) return nullptr;
  // Counted length: a string may hold NUL characters.
  GBytes* bytes = g_bytes_new(value.data(), value.size());
  JSCValue* string = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  return webkit::JscScriptValue::Wrap(string);
}

RefPtr<ScriptValue> ScriptValue::CreateFunction(const std::string& name,
                                                RefPtr<ScriptHandler> handler) {
  JSCContext* context = webkit::CurrentJscContext();
  if (!context || !handler) return nullptr;
  return webkit::JscScriptValue::Wrap(jsc_value_new_function_variadic(
      context, name.c_str(), G_CALLBACK(webkit::CallHandler),
      new webkit::FunctionData{name, handler}, webkit::DeleteFunctionData,
      JSC_TYPE_VALUE));
}

}  // namespace engine
