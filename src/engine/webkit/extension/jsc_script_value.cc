#include "engine/webkit/extension/jsc_script_value.h"

#include <glib.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/check.h"
#include "engine/logging.h"
#include "engine/webkit/extension/web_process.h"

namespace engine {
namespace webkit {
namespace {

bool IsLeadSurrogate(gunichar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(gunichar unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A JavaScriptCore string, released with its holder.
class JsString {
 public:
  explicit JsString(const char* text)
      : string_(JSStringCreateWithUTF8CString(text)) {}
  explicit JsString(JSStringRef adopted) : string_(adopted) {}
  JsString(const JsString&) = delete;
  JsString& operator=(const JsString&) = delete;
  ~JsString() {
    if (string_) JSStringRelease(string_);
  }

  JSStringRef get() const { return string_; }

  // The whole text: NUL characters are kept and a lone surrogate, which
  // has no UTF-8 form, becomes U+FFFD. JSStringGetUTF8CString ends at a
  // lone surrogate and its C string at a NUL; a page's text cut short there
  // would hide what follows.
  std::string ToUtf8() const {
    if (!string_) return std::string();
    const JSChar* units = JSStringGetCharactersPtr(string_);
    const size_t length = JSStringGetLength(string_);
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i) {
      gunichar c = units[i];
      if (c < 0x80) {
        text.push_back(static_cast<char>(c));
        continue;
      }
      if (IsLeadSurrogate(c) && i + 1 < length &&
          IsTrailSurrogate(units[i + 1])) {
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
      } else if (IsLeadSurrogate(c) || IsTrailSurrogate(c)) {
        c = 0xFFFD;
      }
      char bytes[6];
      text.append(bytes, g_unichar_to_utf8(c, bytes));
    }
    return text;
  }

 private:
  JSStringRef string_;
};

// Counted UTF-8, NUL characters included.
JSStringRef NewJsString(const std::string& value) {
  if (value.find('\0') == std::string::npos) {
    return JSStringCreateWithUTF8CString(value.c_str());
  }
  std::vector<JSChar> characters;
  size_t start = 0;
  while (true) {
    size_t end = value.find('\0', start);
    if (end == std::string::npos) end = value.size();
    glong length = 0;
    gunichar2* part = g_utf8_to_utf16(value.data() + start, end - start,
                                      nullptr, &length, nullptr);
    if (part) characters.insert(characters.end(), part, part + length);
    g_free(part);
    if (end == value.size()) break;
    characters.push_back(0);
    start = end + 1;
  }
  return JSStringCreateWithCharacters(characters.data(), characters.size());
}

std::string ExceptionMessage(JSContextRef context, JSValueRef exception) {
  JSValueRef message = exception;
  if (JSValueIsObject(context, exception)) {
    JsString name("message");
    message = JSObjectGetProperty(context,
                                  JSValueToObject(context, exception, nullptr),
                                  name.get(), nullptr);
  }
  return JsString(JSValueToStringCopy(context, message, nullptr)).ToUtf8();
}

// Every native function enters here.
JSValueRef CallHandler(JSContextRef js_context, JSObjectRef function,
                       JSObjectRef, size_t argument_count,
                       const JSValueRef js_arguments[], JSValueRef* thrown) {
  ENGINE_CHECK(WebProcess::OnMainThread());
  JscScriptContext::NativeFunction native;
  RefPtr<JscScriptContext> context =
      JscScriptContext::FindNativeFunction(function, &native);
  if (!context || !context->IsValid()) return JSValueMakeUndefined(js_context);
  context->Enter();
  ScriptValueList arguments;
  arguments.reserve(argument_count);
  for (size_t i = 0; i < argument_count; ++i) {
    arguments.push_back(MakeRef<JscScriptValue>(context, js_arguments[i]));
  }
  RefPtr<ScriptValue> retval;
  std::string exception;
  bool handled = native.handler->Execute(native.name, nullptr, arguments,
                                         retval, exception);
  context->Exit();
  if (handled && !exception.empty()) {
    JsString text(exception.c_str());
    JSValueRef message = JSValueMakeString(js_context, text.get());
    *thrown = JSObjectMakeError(js_context, 1, &message, nullptr);
  } else if (handled && retval) {
    return static_cast<JscScriptValue*>(retval.get())->value();
  }
  return JSValueMakeUndefined(js_context);
}

RefPtr<JscScriptContext> CurrentJscContext() {
  RefPtr<ScriptContext> current = ScriptContext::GetCurrentContext();
  return static_cast<JscScriptContext*>(current.get());
}

}  // namespace

JscScriptValue::JscScriptValue(RefPtr<JscScriptContext> context,
                               JSValueRef value)
    : context_(std::move(context)), value_(value) {
  JSValueProtect(js_context(), value_);
}

JscScriptValue::~JscScriptValue() { JSValueUnprotect(js_context(), value_); }

bool JscScriptValue::IsUndefined() {
  return JSValueIsUndefined(js_context(), value_);
}
bool JscScriptValue::IsNull() { return JSValueIsNull(js_context(), value_); }
bool JscScriptValue::IsBool() { return JSValueIsBoolean(js_context(), value_); }
bool JscScriptValue::IsString() {
  return JSValueIsString(js_context(), value_);
}
bool JscScriptValue::IsObject() {
  return JSValueIsObject(js_context(), value_);
}

bool JscScriptValue::IsFunction() {
  return IsObject() &&
         JSObjectIsFunction(js_context(),
                            JSValueToObject(js_context(), value_, nullptr));
}

bool JscScriptValue::IsInt() {
  if (!JSValueIsNumber(js_context(), value_)) return false;
  double number = JSValueToNumber(js_context(), value_, nullptr);
  return std::isfinite(number) && std::trunc(number) == number &&
         number >= std::numeric_limits<int>::min() &&
         number <= std::numeric_limits<int>::max();
}

bool JscScriptValue::GetBoolValue() {
  return JSValueToBoolean(js_context(), value_);
}

int JscScriptValue::GetIntValue() {
  return IsInt()
             ? static_cast<int>(JSValueToNumber(js_context(), value_, nullptr))
             : 0;
}

std::string JscScriptValue::GetStringValue() {
  if (!IsString()) return std::string();
  return JsString(JSValueToStringCopy(js_context(), value_, nullptr)).ToUtf8();
}

RefPtr<ScriptValue> JscScriptValue::GetValue(const std::string& key) {
  if (!IsObject()) return nullptr;
  JsString name(key.c_str());
  JSValueRef exception = nullptr;
  JSValueRef member = JSObjectGetProperty(
      js_context(), JSValueToObject(js_context(), value_, nullptr), name.get(),
      &exception);
  // A getter that throws reads as undefined.
  if (exception || !member) member = JSValueMakeUndefined(js_context());
  return MakeRef<JscScriptValue>(context_, member);
}

bool JscScriptValue::SetValue(const std::string& key,
                              RefPtr<ScriptValue> value) {
  if (!IsObject() || !value) return false;
  JsString name(key.c_str());
  JSObjectSetProperty(
      js_context(), JSValueToObject(js_context(), value_, nullptr), name.get(),
      static_cast<JscScriptValue*>(value.get())->value(),
      kJSPropertyAttributeNone, nullptr);
  return true;
}

RefPtr<ScriptValue> JscScriptValue::ExecuteFunction(
    RefPtr<ScriptValue> object, const ScriptValueList& arguments) {
  if (!IsFunction()) return nullptr;
  std::vector<JSValueRef> parameters;
  parameters.reserve(arguments.size());
  for (const auto& argument : arguments) {
    parameters.push_back(static_cast<JscScriptValue*>(argument.get())->value());
  }
  JSObjectRef receiver =
      object ? JSValueToObject(
                   js_context(),
                   static_cast<JscScriptValue*>(object.get())->value(), nullptr)
             : nullptr;
  JSValueRef exception = nullptr;
  JSValueRef result = JSObjectCallAsFunction(
      js_context(), JSValueToObject(js_context(), value_, nullptr), receiver,
      parameters.size(), parameters.data(), &exception);
  if (exception) {
    LOG(INFO) << "A page callback threw: "
              << ExceptionMessage(js_context(), exception);
    return nullptr;
  }
  if (!result) return nullptr;
  return MakeRef<JscScriptValue>(context_, result);
}

}  // namespace webkit

RefPtr<ScriptValue> ScriptValue::CreateUndefined() {
  RefPtr<webkit::JscScriptContext> context = webkit::CurrentJscContext();
  if (!context) return nullptr;
  return MakeRef<webkit::JscScriptValue>(
      context, JSValueMakeUndefined(context->context()));
}

RefPtr<ScriptValue> ScriptValue::CreateBool(bool value) {
  RefPtr<webkit::JscScriptContext> context = webkit::CurrentJscContext();
  if (!context) return nullptr;
  return MakeRef<webkit::JscScriptValue>(
      context, JSValueMakeBoolean(context->context(), value));
}

RefPtr<ScriptValue> ScriptValue::CreateInt(int value) {
  RefPtr<webkit::JscScriptContext> context = webkit::CurrentJscContext();
  if (!context) return nullptr;
  return MakeRef<webkit::JscScriptValue>(
      context, JSValueMakeNumber(context->context(), value));
}

RefPtr<ScriptValue> ScriptValue::CreateString(const std::string& value) {
  RefPtr<webkit::JscScriptContext> context = webkit::CurrentJscContext();
  if (!context) return nullptr;
  webkit::JsString string(webkit::NewJsString(value));
  return MakeRef<webkit::JscScriptValue>(
      context, JSValueMakeString(context->context(), string.get()));
}

RefPtr<ScriptValue> ScriptValue::CreateFunction(const std::string& name,
                                                RefPtr<ScriptHandler> handler) {
  RefPtr<webkit::JscScriptContext> context = webkit::CurrentJscContext();
  if (!context || !handler) return nullptr;
  webkit::JsString js_name(name.c_str());
  JSObjectRef function = JSObjectMakeFunctionWithCallback(
      context->context(), js_name.get(), webkit::CallHandler);
  auto value = MakeRef<webkit::JscScriptValue>(context, function);
  context->AddNativeFunction(function, {name, std::move(handler)});
  return value;
}

}  // namespace engine
