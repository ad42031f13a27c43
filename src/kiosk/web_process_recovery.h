#ifndef KIOSK_WEB_PROCESS_RECOVERY_H_
#define KIOSK_WEB_PROCESS_RECOVERY_H_

#include <chrono>
#include <functional>
#include <optional>

#include "engine/request_handler.h"

namespace kiosk {

// Decides what follows the end of the main page's web process. The page is
// loaded again, unless the previous end was less than kRepeatWindow ago: a
// page that ends its process as it loads would otherwise be loaded again
// and again, so the error page is shown instead. UI thread.
class WebProcessRecovery {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::chrono::seconds kRepeatWindow{30};

  explicit WebProcessRecovery(Clock now = std::chrono::steady_clock::now);

  // Records an end now; true when the page is to be loaded again.
  bool ShouldReload();

  // The reason of an end as the log names it.
  static const char* Describe(engine::TerminationStatus status);

 private:
  const Clock now_;
  std::optional<std::chrono::steady_clock::time_point> last_end_;
};

}  // namespace kiosk

#endif  // KIOSK_WEB_PROCESS_RECOVERY_H_
