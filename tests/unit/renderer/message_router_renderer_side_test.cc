#include "engine/message_router_renderer_side.h"

#include "renderer_test_support.h"

namespace engine {
namespace {

class RendererRouterTest : public RendererTest {
 protected:
  RendererRouterTest()
      : router_(MessageRouterRendererSide::Create(MessageRouterConfig())) {
    context_->Enter();
    router_->OnContextCreated(browser_, browser_->main_frame(), context_);
    context_->Exit();
  }

  // cefQuery({request, persistent, onSuccess, onFailure}).
  RefPtr<ScriptValue> Query(const std::string& request, bool persistent,
                            Recorder* success, Recorder* failure,
                            std::string* exception = nullptr) {
    auto options = fake::FakeScriptValue::NewObject();
    options->SetValue("request", ScriptValue::CreateString(request));
    options->SetValue("persistent", ScriptValue::CreateBool(persistent));
    if (success) options->SetValue("onSuccess", success->function());
    if (failure) options->SetValue("onFailure", failure->function());
    return CallGlobal(context_, "cefQuery", {options}, exception);
  }

  const std::vector<RefPtr<ProcessMessage>>& Sent() {
    return browser_->main_frame()->sent_messages();
  }

  void Answer(int context_id, int request_id, bool success,
              const std::string& text, int code = 0) {
    auto message = ProcessMessage::Create("cefQueryMsg");
    auto list = message->GetArgumentList();
    list->SetInt(0, context_id);
    list->SetInt(1, request_id);
    list->SetBool(2, success);
    if (success) {
      list->SetString(3, text);
    } else {
      list->SetInt(3, code);
      list->SetString(4, text);
    }
    EXPECT_TRUE(router_->OnProcessMessageReceived(
        browser_, browser_->main_frame(), PID_BROWSER, message));
  }

  RefPtr<MessageRouterRendererSide> router_;
};

TEST_F(RendererRouterTest, QuerySendsTheRequestAndReturnsItsId) {
  Recorder success;
  RefPtr<ScriptValue> id = Query("storage.key:0", false, &success, nullptr);
  ASSERT_TRUE(id->IsInt());
  ASSERT_EQ(1u, Sent().size());
  EXPECT_EQ("cefQueryMsg", Sent()[0]->GetName());
  auto list = Sent()[0]->GetArgumentList();
  EXPECT_EQ(id->GetIntValue(), list->GetInt(1));
  EXPECT_EQ("storage.key:0", list->GetString(2));
  EXPECT_FALSE(list->GetBool(3));

  Answer(list->GetInt(0), list->GetInt(1), true, "\"a\"");
  Answer(list->GetInt(0), list->GetInt(1), true, "\"again\"");
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"\"a\""}}), success.calls);
}

// Only the configured requests carry what the document's script reads of
// its cookies.
TEST_F(RendererRouterTest, ConfiguredRequestsCarryTheDocumentsCookies) {
  MessageRouterConfig config;
  config.document_cookie_requests = {"kiosk.testMonitor"};
  RefPtr<MessageRouterRendererSide> router =
      MessageRouterRendererSide::Create(config);
  context_->Enter();
  router->OnContextCreated(browser_, browser_->main_frame(), context_);
  context_->Exit();
  struct Case {
    const char* request;
    bool carries;
  };
  const Case cases[] = {
      {"kiosk.testMonitor:\"http://a.test/\"", true},
      {"kiosk.testMonitor", true},
      {"kiosk.testMonitorX:1", false},
      {"kiosk.testmonitor:1", false},
      {"storage.key:0", false},
  };
  auto document = fake::FakeScriptValue::NewObject();
  document->SetValue("cookie", ScriptValue::CreateString("a=1; b=2"));
  context_->GetGlobal()->SetValue("document", document);
  for (const Case& c : cases) {
    Query(c.request, false, nullptr, nullptr);
    auto list = Sent().back()->GetArgumentList();
    EXPECT_EQ(c.carries ? 5u : 4u, list->GetSize()) << c.request;
    if (c.carries) {
      EXPECT_EQ("a=1; b=2", list->GetString(4)) << c.request;
    }
  }
  // A document whose cookies cannot be read carries none.
  context_->GetGlobal()->SetValue("document", ScriptValue::CreateUndefined());
  Query("kiosk.testMonitor", false, nullptr, nullptr);
  EXPECT_EQ("", Sent().back()->GetArgumentList()->GetString(4));
}

TEST_F(RendererRouterTest, PersistentQueryTakesAnswersUntilAFailure) {
  Recorder success, failure;
  Query("watch", true, &success, &failure);
  auto list = Sent()[0]->GetArgumentList();
  Answer(list->GetInt(0), list->GetInt(1), true, "1");
  Answer(list->GetInt(0), list->GetInt(1), true, "2");
  Answer(list->GetInt(0), list->GetInt(1), false, "stop", 5);
  Answer(list->GetInt(0), list->GetInt(1), true, "3");
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}, {"2"}}),
            success.calls);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"5", "stop"}}),
            failure.calls);
}

TEST_F(RendererRouterTest, CancelEndsTheQueryAndTellsTheBrowser) {
  Recorder success;
  int id = Query("watch", true, &success, nullptr)->GetIntValue();
  auto query = Sent()[0]->GetArgumentList();
  EXPECT_TRUE(
      CallGlobal(context_, "cefQueryCancel", {ScriptValue::CreateInt(id)})
          ->GetBoolValue());
  EXPECT_FALSE(
      CallGlobal(context_, "cefQueryCancel", {ScriptValue::CreateInt(id)})
          ->GetBoolValue());
  ASSERT_EQ(2u, Sent().size());
  EXPECT_EQ("cefQueryCancelMsg", Sent()[1]->GetName());
  EXPECT_EQ(id, Sent()[1]->GetArgumentList()->GetInt(1));
  Answer(query->GetInt(0), id, true, "late");
  EXPECT_TRUE(success.calls.empty());
}

TEST_F(RendererRouterTest, ReleasedContextCancelsAllItsQueries) {
  Recorder success;
  Query("a", false, &success, nullptr);
  Query("b", true, &success, nullptr);
  auto query = Sent()[0]->GetArgumentList();
  router_->OnContextReleased(browser_, browser_->main_frame(), context_);
  ASSERT_EQ(3u, Sent().size());
  EXPECT_EQ("cefQueryCancelMsg", Sent()[2]->GetName());
  EXPECT_EQ(query->GetInt(0), Sent()[2]->GetArgumentList()->GetInt(0));
  EXPECT_EQ(0, Sent()[2]->GetArgumentList()->GetInt(1));
  Answer(query->GetInt(0), query->GetInt(1), true, "late");
  EXPECT_TRUE(success.calls.empty());
}

TEST_F(RendererRouterTest, ContextWithoutQueriesIsReleasedSilently) {
  router_->OnContextReleased(browser_, browser_->main_frame(), context_);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(RendererRouterTest, InvalidArgumentsThrow) {
  auto no_request = fake::FakeScriptValue::NewObject();
  auto bad_callback = fake::FakeScriptValue::NewObject();
  bad_callback->SetValue("request", ScriptValue::CreateString("a"));
  bad_callback->SetValue("onSuccess", ScriptValue::CreateInt(1));
  auto bad_persistent = fake::FakeScriptValue::NewObject();
  bad_persistent->SetValue("request", ScriptValue::CreateString("a"));
  bad_persistent->SetValue("persistent", ScriptValue::CreateString("yes"));
  const std::vector<ScriptValueList> cases = {
      {},
      {ScriptValue::CreateString("a")},
      {no_request},
      {bad_callback},
      {bad_persistent},
      {no_request, no_request},
  };
  for (const auto& arguments : cases) {
    std::string exception;
    CallGlobal(context_, "cefQuery", arguments, &exception);
    EXPECT_FALSE(exception.empty());
  }
  std::string exception;
  CallGlobal(context_, "cefQueryCancel", {ScriptValue::CreateString("1")},
             &exception);
  EXPECT_FALSE(exception.empty());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(RendererRouterTest, MalformedAnswersAreIgnored) {
  Recorder success;
  Query("a", false, &success, nullptr);
  auto message = ProcessMessage::Create("cefQueryMsg");
  message->GetArgumentList()->SetString(0, "not an id");
  EXPECT_TRUE(router_->OnProcessMessageReceived(
      browser_, browser_->main_frame(), PID_BROWSER, message));
  EXPECT_FALSE(router_->OnProcessMessageReceived(
      browser_, browser_->main_frame(), PID_BROWSER,
      ProcessMessage::Create("other")));
  EXPECT_TRUE(success.calls.empty());
}

}  // namespace
}  // namespace engine
