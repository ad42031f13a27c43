#ifndef KIOSK_LOCKDOWN_SCREENSHOT_REMOVER_H_
#define KIOSK_LOCKDOWN_SCREENSHOT_REMOVER_H_

#include <string>
#include <vector>

namespace kiosk {

// The screenshot remover's command line: the tool under `bundle_dir`, then
// the application id as its only argument.
std::vector<std::string> GetScreenshotRemoverCommand(
    const std::string& bundle_dir);

// Starts the screenshot remover of the bundle at `bundle_dir` without
// waiting for it; it outlives the kiosk. Logs and returns false when it
// cannot be started.
bool StartScreenshotRemover(const std::string& bundle_dir);

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_SCREENSHOT_REMOVER_H_
