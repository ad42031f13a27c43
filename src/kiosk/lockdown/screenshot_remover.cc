#include "kiosk/lockdown/screenshot_remover.h"

#include "bundle_layout.h"
#include "kiosk/system/detached_process.h"
#include "shared/app_constants.h"

namespace kiosk {

std::vector<std::string> GetScreenshotRemoverCommand(
    const std::string& bundle_dir) {
  return {bundle_dir + "/" LUMORA_TOOL_SUBDIR "/snapsweep",
          shared::kApplicationId};
}

bool StartScreenshotRemover(const std::string& bundle_dir) {
  return StartDetachedProcess(GetScreenshotRemoverCommand(bundle_dir),
                              "screenshot remover");
}

}  // namespace kiosk
