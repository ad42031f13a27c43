#include "engine/webkit/gl_driver_avoidance.h"

#include <glib.h>

#include <optional>
#include <string>

namespace engine {
namespace webkit {
namespace {

// GLVND's list of EGL vendor files; a file that does not exist leaves EGL
// without a vendor, so WebKit's probe finds no display and loads nothing.
constexpr char kNoEglVendor[] = "/nonexistent/lumora-no-egl-vendor.json";

struct Variable {
  const char* name;
  const char* value_without_gl;
  // What the kiosk was given, if anything.
  std::optional<std::string> given;
};

Variable g_variables[] = {
    // GTK's GL switch, read when the display opens.
    {"GDK_GL", "disable", std::nullopt},
    {"__EGL_VENDOR_LIBRARY_FILENAMES", kNoEglVendor, std::nullopt},
};

}  // namespace

void KeepGlDriverOutOfBrowserProcess() {
  for (Variable& variable : g_variables) {
    if (const char* given = g_getenv(variable.name)) variable.given = given;
    g_setenv(variable.name, variable.value_without_gl, TRUE);
  }
}

// The variables exist since KeepGlDriverOutOfBrowserProcess, so this only
// replaces or removes entries: no other thread can see the environment
// reallocated.
void RestoreGlDriverEnvironment() {
  for (const Variable& variable : g_variables) {
    if (variable.given) {
      g_setenv(variable.name, variable.given->c_str(), TRUE);
    } else {
      g_unsetenv(variable.name);
    }
  }
}

}  // namespace webkit
}  // namespace engine
