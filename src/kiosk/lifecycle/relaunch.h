#ifndef KIOSK_LIFECYCLE_RELAUNCH_H_
#define KIOSK_LIFECYCLE_RELAUNCH_H_

#include <string>
#include <vector>

namespace kiosk {

// Starts the bundle's relaunch tool, which waits for this process to end
// and then starts the kiosk again, with kClearCacheFlag when `clear_cache`.
// Returns at once, false when the tool could not be started; closing the
// browser is left to the caller. UI thread.
bool Restart(bool clear_cache);

// The relaunch tool's command line: the tool under `bundle_dir`, then
// exactly three arguments: the bundle path, `pid` in decimal, and
// kClearCacheFlag or the empty text.
std::vector<std::string> GetRelaunchCommand(const std::string& bundle_dir,
                                            int pid, bool clear_cache);

// Starts the relaunch tool of the bundle at `bundle_dir` for this process
// without waiting for it. Logs and returns false when it cannot be started.
bool StartRelaunchTool(const std::string& bundle_dir, bool clear_cache);

}  // namespace kiosk

#endif  // KIOSK_LIFECYCLE_RELAUNCH_H_
