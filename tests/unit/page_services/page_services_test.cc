#include "page_services_test.h"

#include <glib.h>

#include <tuple>

#include "engine/client.h"
#include "engine/thread.h"

namespace page_services_test {
namespace {

// Records the answers of one query.
class RecordingCallback : public engine::MessageRouterBrowserSide::Callback {
 public:
  void Success(const std::string& response) override {
    Reply reply;
    reply.claimed = true;
    reply.success = true;
    reply.response = response;
    replies.push_back(reply);
  }
  void Failure(int error_code, const std::string& error_message) override {
    Reply reply;
    reply.claimed = true;
    reply.error_code = error_code;
    reply.error_message = error_message;
    replies.push_back(reply);
  }

  std::vector<Reply> replies;
};

}  // namespace

bool Reply::operator==(const Reply& other) const {
  return std::tie(claimed, success, response, error_code, error_message) ==
         std::tie(other.claimed, other.success, other.response,
                  other.error_code, other.error_message);
}

void PrintTo(const Reply& reply, std::ostream* os) {
  if (!reply.claimed) {
    *os << "{unclaimed}";
  } else if (reply.success) {
    *os << "{success " << reply.response << "}";
  } else {
    *os << "{failure " << reply.error_code << " \"" << reply.error_message
        << "\"}";
  }
}

Reply Success(const std::string& response) {
  Reply reply;
  reply.claimed = true;
  reply.success = true;
  reply.response = response;
  return reply;
}

Reply Failure(int code, const std::string& message) {
  Reply reply;
  reply.claimed = true;
  reply.error_code = code;
  reply.error_message = message;
  return reply;
}

Reply Unclaimed() { return Reply(); }

Reply InvalidParameter(const std::string& params_json) {
  return Failure(1101, "Invalid parameter: " + params_json);
}

void PageServicesTest::SetUp() {
  engine::StartThreads();
  engine::SetLogHandlerForTesting([this](engine::LogSeverity,
                                         const std::string&, int,
                                         const std::string& message) {
    std::lock_guard<std::mutex> lock(log_mutex_);
    log_.push_back(message);
  });
  browser_ = engine_.CreateBrowser(
      engine::WindowInfo(), engine::MakeRef<engine::Client>(), "https://page/");
}

void PageServicesTest::TearDown() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  engine::SetLogHandlerForTesting(nullptr);
  engine::StopThreads();
}

Reply PageServicesTest::Ask(kiosk::JsonMessageHandler& handler,
                            const std::string& request) {
  auto callback = engine::MakeRef<RecordingCallback>();
  const bool claimed =
      handler.OnQuery(browser_, browser_->main_frame(), next_query_id_++,
                      request, /*persistent=*/false, callback);
  EXPECT_EQ(claimed ? 1u : 0u, callback->replies.size()) << request;
  if (!claimed || callback->replies.empty()) return Unclaimed();
  return callback->replies.front();
}

std::vector<std::string> PageServicesTest::LogLines() const {
  std::lock_guard<std::mutex> lock(log_mutex_);
  return log_;
}

void PageServicesTest::ClearLog() {
  std::lock_guard<std::mutex> lock(log_mutex_);
  log_.clear();
}

void PageServicesTest::RunUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  while (!done() && g_get_monotonic_time() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
}

}  // namespace page_services_test
