#ifndef TESTS_UNIT_SUPPORT_RECORDING_CALLBACK_H_
#define TESTS_UNIT_SUPPORT_RECORDING_CALLBACK_H_

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "engine/message_router_browser_side.h"
#include "support/handler_reply.h"

namespace test_support {

// Records the answers of one query, from whichever thread they come.
class RecordingCallback : public engine::MessageRouterBrowserSide::Callback {
 public:
  void Success(std::string response) override;
  void Failure(int error_code, const std::string& error_message) override;

  // Waits for the first answer; false when none came within a generous
  // bound.
  bool WaitForReply();
  // True when no answer comes for a while (300 ms).
  bool StaysUnanswered();

  std::vector<Reply> replies() const;
  bool answered_on_file_thread() const;

 private:
  void Record(const Reply& reply);

  mutable std::mutex mutex_;
  std::condition_variable answered_;
  std::vector<Reply> replies_;
  bool answered_on_file_thread_ = false;
};

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_RECORDING_CALLBACK_H_
