#ifndef KIOSK_COMMON_LINUX_CLIPBOARD_LINUX_H_
#define KIOSK_COMMON_LINUX_CLIPBOARD_LINUX_H_

#include "kiosk/common/clipboard.h"

namespace kiosk {

// CLIPBOARD and PRIMARY through GTK.
class LinuxClipboard : public Clipboard {
 public:
  void Clear() override;
};

}  // namespace kiosk

#endif  // KIOSK_COMMON_LINUX_CLIPBOARD_LINUX_H_
