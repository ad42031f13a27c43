#ifndef SHARED_SHELL_PLATFORM_H_
#define SHARED_SHELL_PLATFORM_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/window_info.h"
#include "shared/command_line_flag.h"

namespace shared {

// The exit code after a command line that the program refuses.
inline constexpr int kExitUsage = 2;

// What the shell needs of the desktop: the command line, the application
// object and the browsers' windows. One implementation per platform; tests
// install their own.
class ShellPlatform {
 public:
  virtual ~ShellPlatform() = default;

  // Reads the command line before anything else happens. Answers the
  // request for help or for the version, and refuses unknown options, a
  // value given to a flag and any argument that is no option. Returns the
  // exit code when the program must end at once (0 after an answer,
  // kExitUsage after a refusal); nothing when it goes on. `flags` are the
  // program's own besides the shell's.
  virtual std::optional<int> HandleCommandLine(
      int argc, char* argv[], const std::vector<CommandLineFlag>& flags) = 0;
  // Creates the application object.
  virtual void CreateApplication() = 0;
  // Runs `run`, the program's whole life, as the desktop session's instance
  // of the application (its id on the session bus, quit shortcut,
  // termination signals) and returns what `run` returned. When another
  // instance already runs in the session, asks it to bring its window
  // forward instead and returns 0 without calling `run`.
  virtual int RunApplication(const std::function<int()>& run) = 0;
  virtual void AddBrowserWindow(engine::WindowHandle window) = 0;
  virtual void SetWindowTitle(engine::WindowHandle window,
                              const std::string& title) = 0;
  virtual void ReleaseApplication() = 0;
};

// The platform in use; a no-op one until the program installs its own.
ShellPlatform* GetShellPlatform();
// Not owned; null uninstalls.
void SetShellPlatform(ShellPlatform* platform);

// Installs the Linux desktop platform (GTK).
void UseLinuxShellPlatform();

}  // namespace shared

#endif  // SHARED_SHELL_PLATFORM_H_
