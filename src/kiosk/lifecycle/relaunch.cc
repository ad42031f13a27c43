#include "kiosk/lifecycle/relaunch.h"

#include <unistd.h>

#include "bundle_layout.h"
#include "engine/logging.h"
#include "kiosk/lifecycle/kiosk_lifecycle.h"
#include "kiosk/system/detached_process.h"
#include "shared/bundle_paths.h"

namespace kiosk {

bool Restart(bool clear_cache) {
  LOG(INFO) << "clearcache flag: " << (clear_cache ? kClearCacheFlag : "");
  return StartRelaunchTool(shared::GetBundleDir(), clear_cache);
}

std::vector<std::string> GetRelaunchCommand(const std::string& bundle_dir,
                                            int pid, bool clear_cache) {
  return {bundle_dir + "/" LUMORA_TOOL_SUBDIR "/relaunch", bundle_dir,
          std::to_string(pid), clear_cache ? kClearCacheFlag : ""};
}

bool StartRelaunchTool(const std::string& bundle_dir, bool clear_cache) {
  return StartDetachedProcess(
      GetRelaunchCommand(bundle_dir, static_cast<int>(getpid()), clear_cache),
      "relaunch tool");
}

}  // namespace kiosk
