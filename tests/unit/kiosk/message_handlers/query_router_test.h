#ifndef TESTS_UNIT_QUERY_ROUTER_QUERY_ROUTER_TEST_H_
#define TESTS_UNIT_QUERY_ROUTER_QUERY_ROUTER_TEST_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/fake/fake_engine.h"
#include "engine/message_router_browser_side.h"
#include "support/log_capture.h"

namespace query_router_test {

// One answer of the router to a web process, decoded from the wire.
struct Reply {
  int context_id = 0;
  int request_id = 0;
  bool success = false;
  std::string response;  // on success
  int error_code = 0;    // on failure
  std::string error_message;

  bool operator==(const Reply& other) const;
};
void PrintTo(const Reply& reply, std::ostream* os);

Reply SuccessReply(int context_id, int request_id, const std::string& text);
Reply FailureReply(int context_id, int request_id, int code,
                   const std::string& message);
// The reply of a query that no handler claimed.
Reply CanceledReply(int context_id, int request_id);

// A process message with the given arguments, in order.
using Argument = std::variant<int, double, bool, std::string>;
engine::RefPtr<engine::ProcessMessage> MakeMessage(
    const std::string& name, const std::vector<Argument>& arguments);

// The UI thread, a fake browser with a subframe, a second browser, a router
// with the default configuration, and every log entry captured. Queries are
// sent as the web process of a frame would send them.
class QueryRouterTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // As the web process sends "cefQuery" and "cefQueryCancel".
  bool SendQuery(const engine::RefPtr<engine::fake::FakeFrame>& frame,
                 int context_id, int request_id, const std::string& request,
                 bool persistent = false);
  bool SendCancel(const engine::RefPtr<engine::fake::FakeFrame>& frame,
                  int context_id, int request_id);
  bool Deliver(const engine::RefPtr<engine::fake::FakeFrame>& frame,
               engine::RefPtr<engine::ProcessMessage> message,
               engine::ProcessId source = engine::PID_RENDERER);

  // Everything the router sent to the web process of `frame`.
  std::vector<Reply> Replies(
      const engine::RefPtr<engine::fake::FakeFrame>& frame) const;

  test_support::LogCapture log_;
  engine::fake::FakeEngine engine_;
  engine::RefPtr<engine::fake::FakeBrowser> browser_;
  engine::RefPtr<engine::fake::FakeFrame> main_frame_;
  engine::RefPtr<engine::fake::FakeFrame> subframe_;
  engine::RefPtr<engine::fake::FakeBrowser> other_browser_;
  engine::RefPtr<engine::MessageRouterBrowserSide> router_;
};

}  // namespace query_router_test

#endif  // TESTS_UNIT_QUERY_ROUTER_QUERY_ROUTER_TEST_H_
