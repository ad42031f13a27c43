#ifndef KIOSK_LOCKDOWN_LINUX_ASSISTIVE_TECHNOLOGY_WATCH_LINUX_H_
#define KIOSK_LOCKDOWN_LINUX_ASSISTIVE_TECHNOLOGY_WATCH_LINUX_H_

#include <gio/gio.h>

#include <functional>

namespace kiosk {

// Follows the AT-SPI registry on the accessibility bus (found through
// org.a11y.Bus on the session bus) and calls `started` once for each burst
// of event listeners that an assistive technology registers, from
// construction to destruction. Without either bus it calls nothing. UI
// thread.
class LinuxAssistiveTechnologyWatch {
 public:
  explicit LinuxAssistiveTechnologyWatch(std::function<void()> started);
  ~LinuxAssistiveTechnologyWatch();
  LinuxAssistiveTechnologyWatch(const LinuxAssistiveTechnologyWatch&) = delete;
  LinuxAssistiveTechnologyWatch& operator=(
      const LinuxAssistiveTechnologyWatch&) = delete;

 private:
  static void OnAddress(GObject* bus, GAsyncResult* result, gpointer self);
  static void OnConnected(GObject*, GAsyncResult* result, gpointer self);
  static void OnListenerRegistered(GDBusConnection*, const gchar*, const gchar*,
                                   const gchar*, const gchar*, GVariant*,
                                   gpointer self);
  static gboolean OnBurstOver(gpointer self);

  std::function<void()> started_;
  // Ends the asynchronous steps when the watch goes first.
  GCancellable* cancellable_ = nullptr;
  GDBusConnection* accessibility_bus_ = nullptr;
  guint subscription_ = 0;
  guint burst_source_ = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_LINUX_ASSISTIVE_TECHNOLOGY_WATCH_LINUX_H_
