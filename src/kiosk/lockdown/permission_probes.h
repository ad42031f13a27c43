#ifndef KIOSK_LOCKDOWN_PERMISSION_PROBES_H_
#define KIOSK_LOCKDOWN_PERMISSION_PROBES_H_

namespace kiosk {

// What the desktop grants the kiosk, asked afresh at every call. Each
// probe logs why it denies. UI thread.
class PermissionProbes {
 public:
  virtual ~PermissionProbes() = default;

  virtual bool IsCameraGranted() = 0;
  virtual bool IsMicrophoneGranted() = 0;
  virtual bool IsDesktopFolderReadable() = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_PERMISSION_PROBES_H_
