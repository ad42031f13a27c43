#ifndef ENGINE_FAKE_FAKE_SCRIPT_H_
#define ENGINE_FAKE_FAKE_SCRIPT_H_

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/script_context.h"
#include "engine/script_value.h"

namespace engine {
namespace fake {

// A script world without a script engine, for unit tests of code written
// against the script interfaces. Values are plain data; functions are
// native handlers or test callables that record their calls.
class FakeScriptValue : public ScriptValue {
 public:
  struct Undefined {};
  struct Null {};
  struct Object {
    std::map<std::string, RefPtr<ScriptValue>> members;
  };
  struct NativeFunction {
    std::string name;
    RefPtr<ScriptHandler> handler;
  };
  // Returns the call's result, or null to throw.
  using TestFunction =
      std::function<RefPtr<ScriptValue>(const ScriptValueList& arguments)>;
  using Data = std::variant<Undefined, Null, bool, int, double, std::string,
                            Object, NativeFunction, TestFunction>;

  explicit FakeScriptValue(Data data) : data_(std::move(data)) {}

  static RefPtr<FakeScriptValue> NewObject() {
    return MakeRef<FakeScriptValue>(Object());
  }
  static RefPtr<FakeScriptValue> NewFunction(TestFunction function) {
    return MakeRef<FakeScriptValue>(std::move(function));
  }
  static RefPtr<FakeScriptValue> NewDouble(double value) {
    return MakeRef<FakeScriptValue>(value);
  }

  bool IsUndefined() override { return Holds<Undefined>(); }
  bool IsNull() override { return Holds<Null>(); }
  bool IsBool() override { return Holds<bool>(); }
  bool IsInt() override { return Holds<int>(); }
  bool IsString() override { return Holds<std::string>(); }
  bool IsObject() override { return Holds<Object>() || IsFunction(); }
  bool IsFunction() override {
    return Holds<NativeFunction>() || Holds<TestFunction>();
  }
  bool GetBoolValue() override { return IsBool() && std::get<bool>(data_); }
  int GetIntValue() override { return IsInt() ? std::get<int>(data_) : 0; }
  std::string GetStringValue() override {
    return IsString() ? std::get<std::string>(data_) : std::string();
  }
  RefPtr<ScriptValue> GetValue(const std::string& key) override;
  bool SetValue(const std::string& key, RefPtr<ScriptValue> value) override;
  RefPtr<ScriptValue> ExecuteFunction(RefPtr<ScriptValue> object,
                                      const ScriptValueList& arguments) override;

  // Calls a native function as page script would; a thrown exception is
  // returned in `exception`.
  RefPtr<ScriptValue> CallFromScript(const ScriptValueList& arguments,
                                     std::string* exception);

 private:
  template <typename T>
  bool Holds() const {
    return std::holds_alternative<T>(data_);
  }
  Data data_;
};

class FakeScriptContext : public ScriptContext {
 public:
  FakeScriptContext(RefPtr<Browser> browser, RefPtr<Frame> frame)
      : browser_(std::move(browser)),
        frame_(std::move(frame)),
        global_(FakeScriptValue::NewObject()) {}

  bool IsValid() override { return valid_; }
  bool IsSame(RefPtr<ScriptContext> that) override { return that.get() == this; }
  RefPtr<Browser> GetBrowser() override { return browser_; }
  RefPtr<Frame> GetFrame() override { return frame_; }
  RefPtr<ScriptValue> GetGlobal() override {
    return valid_ ? RefPtr<ScriptValue>(global_) : nullptr;
  }
  bool Enter() override;
  bool Exit() override;

  RefPtr<FakeScriptValue> global() const { return global_; }
  void Invalidate() { valid_ = false; }

 private:
  RefPtr<Browser> browser_;
  RefPtr<Frame> frame_;
  RefPtr<FakeScriptValue> global_;
  bool valid_ = true;
};

}  // namespace fake
}  // namespace engine

#endif  // ENGINE_FAKE_FAKE_SCRIPT_H_
