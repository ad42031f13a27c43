#include "tools/snapsweep/desktop_folder.h"

#include <errno.h>
#include <glib.h>
#include <stdlib.h>
#include <string.h>

#include "tools/snapsweep/sweep_log.h"

namespace snapsweep {

std::optional<std::string> FindDesktopFolder() {
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  if (!desktop) {
    SWEEP_LOG_WARNING("No Desktop folder is set; nothing is deleted.");
    return std::nullopt;
  }
  g_autofree char* real_desktop = realpath(desktop, nullptr);
  if (!real_desktop) {
    SWEEP_LOG_WARNING(
        "Desktop folder %s is not usable (%s); nothing is deleted.", desktop,
        strerror(errno));
    return std::nullopt;
  }
  const char* home = g_get_home_dir();
  g_autofree char* real_home = realpath(home, nullptr);
  if (g_strcmp0(real_desktop, real_home ? real_home : home) == 0) {
    SWEEP_LOG_WARNING(
        "Desktop folder %s is the home folder; nothing is deleted.", desktop);
    return std::nullopt;
  }
  return std::string(real_desktop);
}

}  // namespace snapsweep
