#ifndef KIOSK_LOCKDOWN_LINUX_CLIPBOARD_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_CLIPBOARD_LINUX_H_

#include "kiosk/lockdown/clipboard.h"

namespace kiosk {

// CLIPBOARD and PRIMARY through GTK.
class LinuxClipboard : public Clipboard {
 public:
  void Clear() override;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_CLIPBOARD_LINUX_H_
