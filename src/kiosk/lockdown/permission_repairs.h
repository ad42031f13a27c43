#ifndef KIOSK_LOCKDOWN_PERMISSION_REPAIRS_H_
#define KIOSK_LOCKDOWN_PERMISSION_REPAIRS_H_

namespace kiosk {

// Where the student can grant what the permission check misses. Each runs a
// fixed program without waiting for it; failures are logged. UI thread.
class PermissionRepairs {
 public:
  virtual ~PermissionRepairs() = default;

  // The desktop's privacy settings (camera and microphone).
  virtual void OpenPrivacySettings() = 0;
  // The file manager on the folder that holds the Desktop folder.
  virtual void OpenDesktopFolderParent() = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PERMISSION_REPAIRS_H_
