#include "helper/app_renderer_kiosk.h"
#include "renderer_test_support.h"

namespace kiosk {
namespace {

using engine::ProcessMessage;
using engine::Recorder;
using engine::RefPtr;
using engine::ScriptValue;

class RendererAppTest : public engine::RendererTest {
 protected:
  RendererAppTest() : app_(engine::MakeRef<RendererApp>()) {
    app_->OnWebKitInitialized();
    Create(context_);
  }

  void Create(const RefPtr<engine::fake::FakeScriptContext>& context) {
    context->Enter();
    app_->OnContextCreated(browser_, browser_->main_frame(), context);
    context->Exit();
  }

  RefPtr<ScriptValue> Register(
      const RefPtr<engine::fake::FakeScriptContext>& context,
      const engine::ScriptValueList& arguments, std::string* exception) {
    return CallGlobal(context, "registerTestMonitorEventHandler", arguments,
                      exception);
  }

  bool Deliver(const std::vector<std::string>& strings, int id, bool with_id) {
    auto message = ProcessMessage::Create("logTestMonitorEvent");
    for (size_t i = 0; i < strings.size(); ++i) {
      message->GetArgumentList()->SetString(i, strings[i]);
    }
    if (with_id) message->GetArgumentList()->SetInt(2, id);
    return app_->OnProcessMessageReceived(browser_, browser_->main_frame(),
                                          engine::PID_BROWSER, message);
  }

  RefPtr<RendererApp> app_;
};

TEST_F(RendererAppTest, RegistrationArgumentsNeverThrowOrReturnAValue) {
  Recorder recorder;
  const std::vector<engine::ScriptValueList> calls = {
      {},
      {ScriptValue::CreateInt(1)},
      {recorder.function(), recorder.function()},
      {ScriptValue::CreateString("f")},
  };
  for (const auto& arguments : calls) {
    std::string exception;
    RefPtr<ScriptValue> result = Register(context_, arguments, &exception);
    EXPECT_TRUE(result->IsUndefined());
    EXPECT_TRUE(exception.empty());
  }
  EXPECT_TRUE(Deliver({"u", "e"}, 1, true));
  EXPECT_TRUE(recorder.calls.empty());  // nothing was registered
}

TEST_F(RendererAppTest, EveryRegistrationIsCalledInOrderDespiteThrows) {
  Recorder first, second;
  auto twice = first.function(/*throws=*/true);
  Register(context_, {twice}, nullptr);
  Register(context_, {second.function()}, nullptr);
  Register(context_, {twice}, nullptr);

  EXPECT_TRUE(Deliver({"https://monitor.example/log", "{\"a\":1}"}, 17, true));
  const std::vector<std::string> expected = {"https://monitor.example/log",
                                             "{\"a\":1}", "17"};
  EXPECT_EQ((std::vector<std::vector<std::string>>{expected, expected}),
            first.calls);
  EXPECT_EQ(std::vector<std::vector<std::string>>{expected}, second.calls);
}

TEST_F(RendererAppTest, EmptyMessageDeliversEmptyStringsAndZero) {
  Recorder recorder;
  Register(context_, {recorder.function()}, nullptr);
  EXPECT_TRUE(Deliver({}, 0, false));
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"", "", "0"}}),
            recorder.calls);
}

TEST_F(RendererAppTest, RegistrationsOfGoneDocumentsAreSkipped) {
  Recorder gone, live;
  Register(context_, {gone.function()}, nullptr);
  auto next_document = NewContext();
  Create(next_document);
  Register(next_document, {live.function()}, nullptr);
  app_->OnContextReleased(browser_, browser_->main_frame(), context_);
  context_->Invalidate();

  EXPECT_TRUE(Deliver({"u", "e"}, 3, true));
  EXPECT_TRUE(gone.calls.empty());
  EXPECT_EQ(1u, live.calls.size());
}

// A page that registers on every load leaves nothing behind of the
// documents it left.
TEST_F(RendererAppTest, RegistrationsGoWithTheirDocument) {
  Recorder gone, live;
  std::vector<RefPtr<engine::fake::FakeScriptValue>> functions;
  RefPtr<engine::fake::FakeScriptContext> document = context_;
  for (int i = 0; i < 300; ++i) {
    functions.push_back(gone.function());
    Register(document, {functions.back()}, nullptr);
    app_->OnContextReleased(browser_, browser_->main_frame(), document);
    document->Invalidate();
    document = NewContext();
    Create(document);
  }
  Register(document, {live.function()}, nullptr);
  for (const auto& function : functions) EXPECT_TRUE(function->HasOneRef());

  EXPECT_TRUE(Deliver({"u", "e"}, 3, true));
  EXPECT_TRUE(gone.calls.empty());
  EXPECT_EQ(1u, live.calls.size());
}

TEST_F(RendererAppTest, OtherMessagesGoToTheRouter) {
  auto reply = ProcessMessage::Create("cefQueryMsg");
  EXPECT_TRUE(app_->OnProcessMessageReceived(browser_, browser_->main_frame(),
                                             engine::PID_BROWSER, reply));
  EXPECT_FALSE(app_->OnProcessMessageReceived(
      browser_, browser_->main_frame(), engine::PID_BROWSER,
      ProcessMessage::Create("somethingElse")));
}

}  // namespace
}  // namespace kiosk
