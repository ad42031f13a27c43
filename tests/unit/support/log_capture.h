#ifndef TESTS_UNIT_SUPPORT_LOG_CAPTURE_H_
#define TESTS_UNIT_SUPPORT_LOG_CAPTURE_H_

#include <mutex>
#include <string>
#include <vector>

#include "engine/logging.h"

namespace test_support {

// Takes every log entry, from any thread, instead of standard error while
// it lives. The log has one receiver: a newer capture takes over, and
// destroying any capture ends capturing.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The text of every entry so far, in order.
  std::vector<std::string> Lines() const;
  // The text of the entries of one severity, in order.
  std::vector<std::string> Lines(engine::LogSeverity severity) const;
  // True when the text of some entry begins with `prefix`.
  bool HasLineStartingWith(const std::string& prefix) const;
  void Clear();

 private:
  struct Entry {
    engine::LogSeverity severity;
    std::string message;
  };

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_LOG_CAPTURE_H_
