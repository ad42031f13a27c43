#include "query_router_test.h"

#include <tuple>
#include <type_traits>

#include "engine/client.h"
#include "engine/thread.h"
#include "support/ui_loop.h"

namespace query_router_test {

bool Reply::operator==(const Reply& other) const {
  return std::tie(context_id, request_id, success, response, error_code,
                  error_message) ==
         std::tie(other.context_id, other.request_id, other.success,
                  other.response, other.error_code, other.error_message);
}

void PrintTo(const Reply& reply, std::ostream* os) {
  *os << "{" << reply.context_id << ", " << reply.request_id << ", ";
  if (reply.success) {
    *os << "success \"" << reply.response << "\"}";
  } else {
    *os << "failure " << reply.error_code << " \"" << reply.error_message
        << "\"}";
  }
}

Reply SuccessReply(int context_id, int request_id, const std::string& text) {
  Reply reply;
  reply.context_id = context_id;
  reply.request_id = request_id;
  reply.success = true;
  reply.response = text;
  return reply;
}

Reply FailureReply(int context_id, int request_id, int code,
                   const std::string& message) {
  Reply reply;
  reply.context_id = context_id;
  reply.request_id = request_id;
  reply.error_code = code;
  reply.error_message = message;
  return reply;
}

Reply CanceledReply(int context_id, int request_id) {
  return FailureReply(context_id, request_id, -1,
                      "The query has been canceled");
}

engine::RefPtr<engine::ProcessMessage> MakeMessage(
    const std::string& name, const std::vector<Argument>& arguments) {
  auto message = engine::ProcessMessage::Create(name);
  auto list = message->GetArgumentList();
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, int>) list->SetInt(i, value);
          if constexpr (std::is_same_v<T, double>) list->SetDouble(i, value);
          if constexpr (std::is_same_v<T, bool>) list->SetBool(i, value);
          if constexpr (std::is_same_v<T, std::string>) {
            list->SetString(i, value);
          }
        },
        arguments[i]);
  }
  return message;
}

void QueryRouterTest::SetUp() {
  engine::StartThreads();
  auto client = engine::MakeRef<engine::Client>();
  browser_ = engine_.CreateBrowser(engine::WindowInfo(), client, "https://a/");
  main_frame_ = browser_->main_frame();
  subframe_ = browser_->AddSubframe();
  other_browser_ =
      engine_.CreateBrowser(engine::WindowInfo(), client, "https://b/");
  router_ =
      engine::MessageRouterBrowserSide::Create(engine::MessageRouterConfig());
  ASSERT_TRUE(router_);
}

void QueryRouterTest::TearDown() {
  // Answers still on their way must not reach the next test.
  test_support::RunReadyUiTasks();
  router_ = nullptr;
  engine::StopThreads();
}

bool QueryRouterTest::SendQuery(
    const engine::RefPtr<engine::fake::FakeFrame>& frame, int context_id,
    int request_id, const std::string& request, bool persistent) {
  return Deliver(frame, MakeMessage("cefQueryMsg", {context_id, request_id,
                                                    request, persistent}));
}

bool QueryRouterTest::SendCancel(
    const engine::RefPtr<engine::fake::FakeFrame>& frame, int context_id,
    int request_id) {
  return Deliver(frame,
                 MakeMessage("cefQueryCancelMsg", {context_id, request_id}));
}

bool QueryRouterTest::Deliver(
    const engine::RefPtr<engine::fake::FakeFrame>& frame,
    engine::RefPtr<engine::ProcessMessage> message, engine::ProcessId source) {
  return router_->OnProcessMessageReceived(frame->GetBrowser(), frame, source,
                                           message);
}

std::vector<Reply> QueryRouterTest::Replies(
    const engine::RefPtr<engine::fake::FakeFrame>& frame) const {
  std::vector<Reply> replies;
  for (const auto& message : frame->sent_messages()) {
    EXPECT_EQ("cefQueryMsg", message->GetName());
    auto arguments = message->GetArgumentList();
    Reply reply;
    reply.context_id = arguments->GetInt(0);
    reply.request_id = arguments->GetInt(1);
    reply.success = arguments->GetBool(2);
    if (reply.success) {
      EXPECT_EQ(4u, arguments->GetSize());
      reply.response = arguments->GetString(3);
    } else {
      EXPECT_EQ(5u, arguments->GetSize());
      reply.error_code = arguments->GetInt(3);
      reply.error_message = arguments->GetString(4);
    }
    replies.push_back(reply);
  }
  return replies;
}

}  // namespace query_router_test
