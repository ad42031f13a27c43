#include "kiosk/web_process_recovery.h"

#include <utility>

#include "engine/thread.h"

namespace kiosk {

WebProcessRecovery::WebProcessRecovery(Clock now) : now_(std::move(now)) {}

bool WebProcessRecovery::ShouldReload() {
  ENGINE_REQUIRE_UI_THREAD();
  const auto now = now_();
  const bool repeated = last_end_ && now - *last_end_ < kRepeatWindow;
  last_end_ = now;
  return !repeated;
}

const char* WebProcessRecovery::Describe(engine::TerminationStatus status) {
  switch (status) {
    case engine::TS_PROCESS_WAS_KILLED:
      return "ended by the engine";
    case engine::TS_PROCESS_OOM:
      return "out of memory";
    case engine::TS_PROCESS_CRASHED:
      return "crashed";
    case engine::TS_ABNORMAL_TERMINATION:
      break;
  }
  return "abnormal end";
}

}  // namespace kiosk
