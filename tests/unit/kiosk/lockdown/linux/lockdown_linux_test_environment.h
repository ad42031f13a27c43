#ifndef TESTS_UNIT_LOCKDOWN_LINUX_LOCKDOWN_LINUX_TEST_ENVIRONMENT_H_
#define TESTS_UNIT_LOCKDOWN_LINUX_LOCKDOWN_LINUX_TEST_ENVIRONMENT_H_

#include <string>

namespace lockdown_linux_test {

// A temporary tree that the test main makes before any test runs and
// removes at the end. GLib caches the XDG folders per process, so they are
// pointed into it once, for all tests.
struct TestTree {
  std::string root;
  // The configured Desktop folder; no test leaves anything there.
  std::string desktop_folder;
  // Where the stand-in file manager, the only handler of folders, writes
  // the address it was started with.
  std::string folder_handler_record;
};

void MakeTestTree();
void RemoveTestTree();
const TestTree& GetTestTree();

// A fresh directory under the tree.
std::string MakeScratchDirectory();
void WriteFile(const std::string& path, const std::string& content);
void WriteExecutable(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);
// Turns the UI loop until `path` exists or a generous bound passes.
bool WaitForFile(const std::string& path);

}  // namespace lockdown_linux_test

#endif  // TESTS_UNIT_LOCKDOWN_LINUX_LOCKDOWN_LINUX_TEST_ENVIRONMENT_H_
