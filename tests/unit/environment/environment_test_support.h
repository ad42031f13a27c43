#ifndef TESTS_UNIT_ENVIRONMENT_ENVIRONMENT_TEST_SUPPORT_H_
#define TESTS_UNIT_ENVIRONMENT_ENVIRONMENT_TEST_SUPPORT_H_

#include <string>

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

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
// Waits up to 30 seconds for `path` to exist; false when it never did.
bool WaitForFile(const std::string& path);

}  // namespace test
}  // namespace kiosk

#endif  // TESTS_UNIT_ENVIRONMENT_ENVIRONMENT_TEST_SUPPORT_H_
