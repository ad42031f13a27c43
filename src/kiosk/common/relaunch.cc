#include "kiosk/common/relaunch.h"

#include <glib.h>
#include <unistd.h>

#include "engine/logging.h"
#include "kiosk/common/kiosk_lifecycle.h"
#include "shared/bundle_paths.h"

namespace kiosk {

void Restart(bool clear_cache) {
  LOG(INFO) << "clearcache flag: " << (clear_cache ? kClearCacheFlag : "");
  StartRelaunchTool(shared::GetBundleDir(), clear_cache);
}

std::vector<std::string> GetRelaunchCommand(const std::string& bundle_dir,
                                            int pid, bool clear_cache) {
  return {bundle_dir + "/libexec/lumora/relaunch", bundle_dir,
          std::to_string(pid), clear_cache ? kClearCacheFlag : ""};
}

bool StartRelaunchTool(const std::string& bundle_dir, bool clear_cache) {
  std::vector<std::string> command =
      GetRelaunchCommand(bundle_dir, static_cast<int>(getpid()), clear_cache);
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Without G_SPAWN_DO_NOT_REAP_CHILD the tool is detached from this
  // process, so it outlives it and leaves no zombie.
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr,
                     nullptr, nullptr, &error)) {
    LOG(ERROR) << "cannot start the relaunch tool " << command.front() << ": "
               << error->message;
    g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace kiosk
