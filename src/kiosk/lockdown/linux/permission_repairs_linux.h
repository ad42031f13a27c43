/*
 * Declares the Linux repairs, which keep no state between calls and return no result to the
 * caller.
 */
#ifndef KIOSK_LOCKDOWN_LINUX_PERMISSION_REPAIRS_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_PERMISSION_REPAIRS_LINUX_H_

#include "kiosk/lockdown/permission_repairs.h"

namespace kiosk {

class LinuxPermissionRepairs : public PermissionRepairs {
 public:
  void OpenPrivacySettings() override;
  void OpenDesktopFolderParent() override;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_PERMISSION_REPAIRS_LINUX_H_
