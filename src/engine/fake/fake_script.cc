#include "engine/fake/fake_script.h"

namespace engine {
namespace fake {
namespace {

std::vector<RefPtr<ScriptContext>>& EnteredContexts() {
  static std::vector<RefPtr<ScriptContext>> entered;
  return entered;
}

}  // namespace

RefPtr<ScriptValue> FakeScriptValue::GetValue(const std::string& key) {
  if (!Holds<Object>()) return nullptr;
  auto& members = std::get<Object>(data_).members;
  auto it = members.find(key);
  if (it != members.end()) return it->second;
  return MakeRef<FakeScriptValue>(Undefined());
}

bool FakeScriptValue::SetValue(const std::string& key,
                               RefPtr<ScriptValue> value) {
  if (!Holds<Object>() || !value) return false;
  std::get<Object>(data_).members[key] = value;
  return true;
}

RefPtr<ScriptValue> FakeScriptValue::ExecuteFunction(
    RefPtr<ScriptValue> object, const ScriptValueList& arguments) {
  if (Holds<TestFunction>()) return std::get<TestFunction>(data_)(arguments);
  std::string exception;
  RefPtr<ScriptValue> result = CallFromScript(arguments, &exception);
  return exception.empty() ? result : nullptr;
}

RefPtr<ScriptValue> FakeScriptValue::CallFromScript(
    const ScriptValueList& arguments, std::string* exception) {
  if (!Holds<NativeFunction>()) return nullptr;
  const auto& function = std::get<NativeFunction>(data_);
  RefPtr<ScriptValue> retval;
  bool handled =
      function.handler->Execute(function.name, nullptr, arguments, retval,
                                *exception);
  if (!handled) exception->clear();
  if (!handled || !exception->empty() || !retval) {
    return MakeRef<FakeScriptValue>(Undefined());
  }
  return retval;
}

bool FakeScriptContext::Enter() {
  if (!valid_) return false;
  EnteredContexts().push_back(this);
  return true;
}

bool FakeScriptContext::Exit() {
  auto& entered = EnteredContexts();
  if (entered.empty() || entered.back().get() != this) return false;
  entered.pop_back();
  return true;
}

}  // namespace fake

RefPtr<ScriptContext> ScriptContext::GetCurrentContext() {
  auto& entered = fake::EnteredContexts();
  return entered.empty() ? nullptr : entered.back();
}

RefPtr<ScriptValue> ScriptValue::CreateUndefined() {
  return MakeRef<fake::FakeScriptValue>(fake::FakeScriptValue::Undefined());
}
RefPtr<ScriptValue> ScriptValue::CreateBool(bool value) {
  return MakeRef<fake::FakeScriptValue>(value);
}
RefPtr<ScriptValue> ScriptValue::CreateInt(int value) {
  return MakeRef<fake::FakeScriptValue>(value);
}
RefPtr<ScriptValue> ScriptValue::CreateString(const std::string& value) {
  return MakeRef<fake::FakeScriptValue>(value);
}
RefPtr<ScriptValue> ScriptValue::CreateFunction(const std::string& name,
                                                RefPtr<ScriptHandler> handler) {
  return MakeRef<fake::FakeScriptValue>(
      fake::FakeScriptValue::NativeFunction{name, handler});
}

}  // namespace engine
