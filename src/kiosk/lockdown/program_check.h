#ifndef KIOSK_LOCKDOWN_PROGRAM_CHECK_H_
#define KIOSK_LOCKDOWN_PROGRAM_CHECK_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/browser.h"
#include "engine/ref_counted.h"
#include "kiosk/lockdown/permission_sheet.h"

namespace kiosk {

// The programs that must be closed during a test: `names`, as the
// platform finds them running. UI thread.
class ProgramCheck {
 public:
  using Names = std::vector<std::string>;

  static constexpr int kCheckAgainCode = 1;
  static constexpr int kExitCode = 2;
  // How often the kiosk looks again by itself.
  static constexpr int64_t kCheckIntervalMs = 2000;

  // Holds the lockdown back while one of them runs: a sheet over
  // `browser`'s window names them, with "Check again" and "Exit Lumora",
  // and goes by itself once none runs; then `on_clear` runs. At once when
  // none runs.
  static void BeforeLockdown(engine::RefPtr<engine::Browser> browser,
                             Names names, std::function<void()> on_clear);

  // As long as the main browser is registered, covers its page while one
  // of them runs.
  static void WatchDuringLockdown(Names names);
  // Ends the watch; the page's cover stays as it is.
  static void StopWatching();

  static PermissionSheetContent BuildSheetContent(const Names& running);
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PROGRAM_CHECK_H_
