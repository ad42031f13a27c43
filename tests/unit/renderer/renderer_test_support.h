#ifndef TESTS_UNIT_RENDERER_RENDERER_TEST_SUPPORT_H_
#define TESTS_UNIT_RENDERER_RENDERER_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "engine/fake/fake_script.h"

namespace engine {

// One page of a web process: a browser, its main frame and a script
// context, made with the fake engine and the fake script world.
class RendererTest : public testing::Test {
 protected:
  RendererTest() {
    browser_ = engine_.CreateBrowser(WindowInfo(), MakeRef<Client>(), "about:");
    context_ = NewContext();
  }

  // Documents do not outlive their test: process-wide registrations made
  // in them are skipped from then on.
  ~RendererTest() override {
    for (const auto& context : contexts_) context->Invalidate();
  }

  RefPtr<fake::FakeScriptContext> NewContext() {
    auto context =
        MakeRef<fake::FakeScriptContext>(browser_, browser_->main_frame());
    contexts_.push_back(context);
    return context;
  }

  // Calls the global function `name` of `context` as page script would.
  RefPtr<ScriptValue> CallGlobal(const RefPtr<fake::FakeScriptContext>& context,
                                 const std::string& name,
                                 const ScriptValueList& arguments,
                                 std::string* exception = nullptr) {
    std::string ignored;
    context->Enter();
    auto function = context->global()->GetValue(name);
    RefPtr<ScriptValue> result =
        static_cast<fake::FakeScriptValue*>(function.get())
            ->CallFromScript(arguments, exception ? exception : &ignored);
    context->Exit();
    return result;
  }

  fake::FakeEngine engine_;
  RefPtr<fake::FakeBrowser> browser_;
  std::vector<RefPtr<fake::FakeScriptContext>> contexts_;
  RefPtr<fake::FakeScriptContext> context_;
};

// A test function that records the arguments of each call.
struct Recorder {
  RefPtr<fake::FakeScriptValue> function(bool throws = false) {
    return fake::FakeScriptValue::NewFunction(
        [this, throws](const ScriptValueList& arguments) -> RefPtr<ScriptValue> {
          std::vector<std::string> call;
          for (const auto& argument : arguments) {
            call.push_back(argument->IsInt()
                               ? std::to_string(argument->GetIntValue())
                               : argument->GetStringValue());
          }
          calls.push_back(call);
          if (throws) return nullptr;
          return ScriptValue::CreateUndefined();
        });
  }
  std::vector<std::vector<std::string>> calls;
};

}  // namespace engine

#endif  // TESTS_UNIT_RENDERER_RENDERER_TEST_SUPPORT_H_
