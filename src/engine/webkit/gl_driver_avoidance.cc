#include "engine/webkit/gl_driver_avoidance.h"

#include <glib.h>

#include <optional>
#include <string>

namespace engine {
namespace webkit {
namespace {

// GLVND's list of EGL vendor files; a file that does not exist leaves EGL
// without a vendor, so WebKit's probe finds no display and loads nothing.
constexpr char kEglVendorFiles[] = "__EGL_VENDOR_LIBRARY_FILENAMES";
constexpr char kNoEglVendor[] = "/nonexistent/lumora-no-egl-vendor.json";

// The user's own value, given back to web processes.
std::optional<std::string>& SavedEglVendorFiles() {
  static std::optional<std::string> saved;
  return saved;
}

}  // namespace

void KeepGlDriverOutOfBrowserProcess() {
  // GTK offers GL to widgets; the kiosk has none that use it. A value the
  // user set (GTK's GL debugging) is kept.
  g_setenv("GDK_GL", "disable", FALSE);
  if (const char* value = g_getenv(kEglVendorFiles)) {
    SavedEglVendorFiles() = value;
  }
  g_setenv(kEglVendorFiles, kNoEglVendor, TRUE);
}

void LetWebProcessesFindGlDriver() {
  const std::optional<std::string>& saved = SavedEglVendorFiles();
  if (saved) {
    g_setenv(kEglVendorFiles, saved->c_str(), TRUE);
  } else {
    g_unsetenv(kEglVendorFiles);
  }
}

}  // namespace webkit
}  // namespace engine
