#ifndef TESTS_UNIT_ENVIRONMENT_ENVIRONMENT_TEST_SUPPORT_H_
#define TESTS_UNIT_ENVIRONMENT_ENVIRONMENT_TEST_SUPPORT_H_

#include <mutex>
#include <string>
#include <vector>

namespace kiosk {
namespace test {

// A fresh directory, removed with its contents when the object goes.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Collects the text of every log entry while it lives.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> messages() const;
  // True when some entry begins with `prefix`.
  bool HasMessageStartingWith(const std::string& prefix) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
// Waits up to 30 seconds for `path` to exist; false when it never did.
bool WaitForFile(const std::string& path);

}  // namespace test
}  // namespace kiosk

#endif  // TESTS_UNIT_ENVIRONMENT_ENVIRONMENT_TEST_SUPPORT_H_
