#include "engine/webkit/gl_driver_avoidance.h"

#include <glib.h>

#include <optional>
#include <string>

namespace engine {
namespace webkit {
namespace {

// GTK's GL switch, read when the display opens.
constexpr char kGdkGl[] = "GDK_GL";
// GLVND's list of EGL vendor files; a file that does not exist leaves EGL
// without a vendor, so WebKit's probe finds no display and loads nothing.
constexpr char kEglVendorFiles[] = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr char kNoEglVendor[] = "/nonexistent/lumora-no-egl-vendor.json";

struct SavedVariable {
  const char* name;
  std::optional<std::string> value;
};

SavedVariable g_saved[] = {{kGdkGl, std::nullopt},
                           {kEglVendorFiles, std::nullopt}};

void Override(SavedVariable& variable, const char* value) {
  if (const char* old = g_getenv(variable.name)) variable.value = old;
  g_setenv(variable.name, value, TRUE);
}

}  // namespace

void KeepGlDriverOutOfBrowserProcess() {
  Override(g_saved[0], "disable");
  Override(g_saved[1], kNoEglVendor);
}

// The variables exist since KeepGlDriverOutOfBrowserProcess, so this only
// replaces or removes entries: no other thread can see the environment
// reallocated.
void RestoreGlDriverEnvironment() {
  for (const SavedVariable& variable : g_saved) {
    if (variable.value) {
      g_setenv(variable.name, variable.value->c_str(), TRUE);
    } else {
      g_unsetenv(variable.name);
    }
  }
}

}  // namespace webkit
}  // namespace engine
