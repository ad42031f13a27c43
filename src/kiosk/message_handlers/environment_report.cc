#include "kiosk/message_handlers/environment_report.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/thread.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/lockdown/display_monitors.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window.h"
#include "kiosk/system/machine_environment.h"

namespace kiosk {

void ReplyEnvironment(
    engine::RefPtr<engine::MessageRouterBrowserSide::Callback> callback) {
  ENGINE_REQUIRE_UI_THREAD();
  KioskPlatform& platform = GetKioskPlatform();
  const LockdownState lockdown = GetLockdownState();
  nlohmann::json report = {
      {"monitors", platform.GetDisplayMonitors().List().size()},
      {"screenSharing",
       platform.FindRunningPrograms(GetAdminSettings().prohibited_programs)},
      {"lockdown",
       {{"fullScreen", lockdown.full_screen}, {"keyboard", lockdown.keyboard}}},
  };
  engine::PostTask(engine::TID_FILE_BACKGROUND, [report = std::move(report),
                                                 callback]() mutable {
    ENGINE_REQUIRE_FILE_THREAD();
    report["sessionType"] = SessionTypeName(CurrentSessionType());
    report["virtualMachine"] = DetectVirtualMachine();
    report["remoteSession"] = IsRemoteSession();
    callback->Success(report.dump());
  });
}

}  // namespace kiosk
