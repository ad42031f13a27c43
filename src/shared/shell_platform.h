#ifndef SHARED_SHELL_PLATFORM_H_
#define SHARED_SHELL_PLATFORM_H_

#include <string>

#include "engine/window_info.h"

namespace shared {

// What the shell needs of the desktop: the application object and the
// browsers' windows. One implementation per platform; tests install their
// own.
class ShellPlatform {
 public:
  virtual ~ShellPlatform() = default;

  // Creates the application object; before the engine starts.
  virtual void CreateApplication() = 0;
  // Makes the application known to the desktop session (its id on the
  // session bus, quit shortcut, termination signals). False when another
  // instance already runs there.
  virtual bool RegisterApplication() = 0;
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
