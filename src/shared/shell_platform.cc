/*
 * Keeps the process-wide platform pointer and falls back to a no-op object while it is null, so
 * callers can use the result of GetShellPlatform unchecked.
 */
#include "shared/shell_platform.h"

namespace shared {
namespace {

// Stands in before a platform is installed (unit tests without a desktop).
class NoShellPlatform : public ShellPlatform {
 public:
  std::optional<int> HandleCommandLine(
      int, char*[], const std::vector<CommandLineFlag>&) override {
    return std::nullopt;
  }
  void CreateApplication() override {}
  // Still calls the program and passes on its exit code, with no application object around it.
  int RunApplication(const std::function<int()>& run) override { return run(); }
  void AddBrowserWindow(engine::WindowHandle) override {}
  void SetWindowTitle(engine::WindowHandle, const std::string&) override {}
  void ReleaseApplication() override {}
};

ShellPlatform* g_platform = nullptr;

}  // namespace

ShellPlatform* GetShellPlatform() {
  static NoShellPlatform none;
  return g_platform ? g_platform : &none;
}

void SetShellPlatform(ShellPlatform* platform) { g_platform = platform; }

}  // namespace shared
