/*
 * Starts the desktop's settings program or opens the folder that holds the Desktop folder, both on
 * the UI thread and without telling the caller how it went. A missing program or folder ends the
 * attempt with a log line. The folder's URI passes from OpenDesktopFolderParent to OnFolderOpened,
 * which runs once the launch has finished.
 */
#include "kiosk/lockdown/linux/permission_repairs_linux.h"

#include <gio/gio.h>
#include <glib.h>

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/system/detached_process.h"

namespace kiosk {
namespace {

// Owns `uri`, so it is freed here after success and failure alike, and not by the function that
// started the launch.
void OnFolderOpened(GObject*, GAsyncResult* result, gpointer uri) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
    LOG(WARNING) << "Cannot open " << static_cast<const char*>(uri) << ": "
                 << error->message;
    g_error_free(error);
  }
  g_free(uri);
}

}  // namespace

void LinuxPermissionRepairs::OpenPrivacySettings() {
  ENGINE_REQUIRE_UI_THREAD();
  gchar* program = g_find_program_in_path("gnome-control-center");
  if (!program) {
    LOG(INFO) << "No desktop settings program to open the privacy settings";
    return;
  }
  if (StartDetachedProcess({program, "privacy"}, "desktop settings program")) {
    LOG(INFO) << "Started " << program << " privacy";
  }
  g_free(program);
}

void LinuxPermissionRepairs::OpenDesktopFolderParent() {
  ENGINE_REQUIRE_UI_THREAD();
  // This string belongs to GLib and must not be freed.
  const char* desktop = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP);
  if (!desktop) {
    LOG(INFO) << "No Desktop folder is configured; no folder to open";
    return;
  }
  // For a Desktop folder at /home/user/Desktop this gives /home/user.
  gchar* parent = g_path_get_dirname(desktop);
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(parent, nullptr, &error);
  g_free(parent);
  if (!uri) {
    LOG(WARNING) << "Cannot open the Desktop folder's parent: "
                 << error->message;
    g_error_free(error);
    return;
  }
  LOG(INFO) << "Opening " << uri << " in the file manager";
  // Asynchronous: finding the handler may ask D-Bus, and the sheet must not
  // wait for that.
  g_app_info_launch_default_for_uri_async(uri, nullptr, nullptr, OnFolderOpened,
                                          uri);
}

}  // namespace kiosk
