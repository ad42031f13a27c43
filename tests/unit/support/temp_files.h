#ifndef TESTS_UNIT_SUPPORT_TEMP_FILES_H_
#define TESTS_UNIT_SUPPORT_TEMP_FILES_H_

#include <string>

namespace test_support {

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

// Writes `content` to `path`, creating the folders above it.
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
// Waits up to 30 seconds for `path` to exist; false when it never did.
bool WaitForFile(const std::string& path);

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_TEMP_FILES_H_
