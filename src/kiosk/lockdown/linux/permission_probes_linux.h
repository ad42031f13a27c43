#ifndef KIOSK_LOCKDOWN_LINUX_PERMISSION_PROBES_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_PERMISSION_PROBES_LINUX_H_

#include <string>

#include "kiosk/lockdown/permission_probes.h"

namespace kiosk {

// Video devices, the PulseAudio server and the XDG Desktop folder.
class LinuxPermissionProbes : public PermissionProbes {
 public:
  bool IsCameraGranted() override;
  bool IsMicrophoneGranted() override;
  bool IsDesktopFolderReadable() override;

  // The camera probe over the video devices ("video<N>") in
  // `device_directory`: denied when one of them cannot be opened for lack
  // of permission.
  static bool IsCameraGrantedIn(const std::string& device_directory);
  // The Desktop folder probe on `path`: granted when it can be listed or
  // does not exist.
  static bool IsDesktopFolderReadableAt(const std::string& path);
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_PERMISSION_PROBES_LINUX_H_
