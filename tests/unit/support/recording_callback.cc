#include "support/recording_callback.h"

#include <chrono>

#include "engine/thread.h"

namespace test_support {
namespace {

constexpr std::chrono::seconds kReplyTimeout(20);
// How long a query is watched to show that it stays unanswered.
constexpr std::chrono::milliseconds kStillWaitingWindow(300);

}  // namespace

void RecordingCallback::Success(std::string response) {
  Record(test_support::Success(response));
}

void RecordingCallback::Failure(int error_code,
                                const std::string& error_message) {
  Record(test_support::Failure(error_code, error_message));
}

bool RecordingCallback::WaitForReply() {
  std::unique_lock<std::mutex> lock(mutex_);
  return answered_.wait_for(lock, kReplyTimeout,
                            [this] { return !replies_.empty(); });
}

bool RecordingCallback::StaysUnanswered() {
  std::unique_lock<std::mutex> lock(mutex_);
  return !answered_.wait_for(lock, kStillWaitingWindow,
                             [this] { return !replies_.empty(); });
}

std::vector<Reply> RecordingCallback::replies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return replies_;
}

bool RecordingCallback::answered_on_file_thread() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answered_on_file_thread_;
}

void RecordingCallback::Record(const Reply& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (replies_.empty()) {
    answered_on_file_thread_ = engine::CurrentlyOn(engine::TID_FILE_BACKGROUND);
  }
  replies_.push_back(reply);
  answered_.notify_all();
}

}  // namespace test_support
