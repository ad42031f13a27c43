#ifndef TESTS_UNIT_SHELL_TEST_SHELL_PLATFORM_H_
#define TESTS_UNIT_SHELL_TEST_SHELL_PLATFORM_H_

#include <map>
#include <string>

#include "shared/shell_platform.h"

namespace shared {

// Records what the shell asks of the desktop; installed for one test.
class TestShellPlatform : public ShellPlatform {
 public:
  TestShellPlatform() { SetShellPlatform(this); }
  ~TestShellPlatform() override { SetShellPlatform(nullptr); }

  std::optional<int> HandleCommandLine(
      int, char*[], const std::vector<CommandLineFlag>&) override {
    return std::nullopt;
  }
  void CreateApplication() override {}
  int RunApplication(const std::function<int()>& run) override { return run(); }
  void AddBrowserWindow(engine::WindowHandle window) override {}
  void SetWindowTitle(engine::WindowHandle window,
                      const std::string& title) override {
    titles[window] = title;
  }
  void ReleaseApplication() override {}

  std::map<engine::WindowHandle, std::string> titles;
};

}  // namespace shared

#endif  // TESTS_UNIT_SHELL_TEST_SHELL_PLATFORM_H_
