/*
 * Asks a Wayland compositor to leave its keyboard shortcuts to one window and reports the answers
 * through a callback. Request drops the earlier inhibitor, binds the compositor's manager the
 * first time and creates a new inhibitor; the answer comes later, through GDK's event queue, to
 * OnActive or OnInactive. `granted_` lets OnInactive tell a refusal from a later withdrawal. While
 * an inhibitor exists the window must be alive, since Drop reaches the display through it.
 */
#include "kiosk/lockdown/linux/shortcuts_inhibitor_linux.h"

#include <gdk/gdkwayland.h>
#include <stdlib.h>
#include <wayland-client.h>

#include <cstring>
#include <string>
#include <utility>

#include "engine/logging.h"
#include "engine/thread.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "kiosk/system/machine_environment.h"

namespace kiosk {
namespace {

void OnGlobal(void* manager, wl_registry* registry, uint32_t name,
              const char* interface, uint32_t) {
  // strcmp gives nonzero for a different name, so other globals are passed over.
  if (std::strcmp(interface,
                  zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name)) {
    return;
  }
  *static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1**>(manager) =
      static_cast<zwp_keyboard_shortcuts_inhibit_manager_v1*>(wl_registry_bind(
          registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface,
          1));
}

// Does nothing but must be there: libwayland aborts on an event whose listener entry is null.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// The compositor's manager, or null. The registry's answer is read on a
// queue of its own, so that no event of GDK's is dispatched from here; the
// manager then joins GDK's queue, where its inhibitors' events arrive.
zwp_keyboard_shortcuts_inhibit_manager_v1* BindManager(wl_display* display) {
  wl_event_queue* queue = wl_display_create_queue(display);
  // The registry inherits its queue from the proxy that creates it. Setting the queue on a wrapper
  // puts the registry on the private queue from the start and leaves the display's own queue
  // alone.
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
  wl_registry* registry = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  zwp_keyboard_shortcuts_inhibit_manager_v1* manager = nullptr;
  wl_registry_add_listener(registry, &kRegistryListener, &manager);
  // Blocks until the compositor has answered, by which time OnGlobal has seen the globals it
  // announced.
  wl_display_roundtrip_queue(display, queue);
  wl_registry_destroy(registry);
  // A null queue means the display's default one. The move must come before the private queue is
  // destroyed, as the manager would otherwise stay attached to it.
  if (manager)
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(manager), nullptr);
  wl_event_queue_destroy(queue);
  return manager;
}

constexpr zwp_keyboard_shortcuts_inhibitor_v1_listener kInhibitorListener = {
    LinuxShortcutsInhibitor::OnActive, LinuxShortcutsInhibitor::OnInactive};

}  // namespace

LinuxShortcutsInhibitor::LinuxShortcutsInhibitor(GtkWindow* window,
                                                 OnOutcome on_outcome)
    : window_(window), on_outcome_(std::move(on_outcome)) {}

LinuxShortcutsInhibitor::~LinuxShortcutsInhibitor() {
  ENGINE_REQUIRE_UI_THREAD();
  Drop();
  if (manager_) zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(manager_);
}

void LinuxShortcutsInhibitor::Request() {
  ENGINE_REQUIRE_UI_THREAD();
  // The protocol allows one inhibitor per surface and seat; a second one is a protocol error,
  // which ends the connection.
  Drop();
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  wl_display* wayland = gdk_wayland_display_get_wl_display(display);
  // Records the attempt, not its success, so a compositor without the manager is not asked again.
  if (!bound_) {
    bound_ = true;
    manager_ = BindManager(wayland);
  }
  if (!manager_ && InExamSession()) {
    // The exam session's compositor runs the kiosk alone and has no
    // desktop shortcuts that could take the student elsewhere.
    LOG(INFO) << "The exam session has no desktop shortcuts to lock";
    on_outcome_(Outcome::kActive, "");
    return;
  }
  if (!manager_) {
    on_outcome_(Outcome::kNotActive, "the desktop offers no keyboard lock");
    return;
  }
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window_));
  wl_surface* surface =
      gdk_window ? gdk_wayland_window_get_wl_surface(gdk_window) : nullptr;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  wl_seat* wayland_seat = seat ? gdk_wayland_seat_get_wl_seat(seat) : nullptr;
  // The bound manager is kept, so a later Request can succeed once the window has a surface.
  if (!surface || !wayland_seat) {
    on_outcome_(Outcome::kNotActive,
                "the kiosk window is not on the screen yet");
    return;
  }
  inhibitor_ = zwp_keyboard_shortcuts_inhibit_manager_v1_inhibit_shortcuts(
      manager_, surface, wayland_seat);
  // The listener holds `this` until Drop destroys the inhibitor.
  zwp_keyboard_shortcuts_inhibitor_v1_add_listener(inhibitor_,
                                                   &kInhibitorListener, this);
  // Requests are only buffered until a flush; this sends them without waiting for GDK's next turn.
  wl_display_flush(wayland);
  on_outcome_(Outcome::kNotActive, "waiting for the desktop to allow it");
}

void LinuxShortcutsInhibitor::Drop() {
  // Without an inhibitor both flags are already false, since only its events set them.
  if (!inhibitor_) return;
  zwp_keyboard_shortcuts_inhibitor_v1_destroy(inhibitor_);
  inhibitor_ = nullptr;
  active_ = false;
  granted_ = false;
  wl_display_flush(gdk_wayland_display_get_wl_display(
      gtk_widget_get_display(GTK_WIDGET(window_))));
}

void LinuxShortcutsInhibitor::OnActive(void* data,
                                       zwp_keyboard_shortcuts_inhibitor_v1*) {
  auto* self = static_cast<LinuxShortcutsInhibitor*>(data);
  self->active_ = true;
  self->granted_ = true;
  self->on_outcome_(Outcome::kActive, std::string());
}

void LinuxShortcutsInhibitor::OnInactive(void* data,
                                         zwp_keyboard_shortcuts_inhibitor_v1*) {
  auto* self = static_cast<LinuxShortcutsInhibitor*>(data);
  self->active_ = false;
  // Active then inactive gives kNotActive; inactive as the first event gives kRefused.
  if (self->granted_) {
    self->on_outcome_(Outcome::kNotActive,
                      "the desktop took its shortcuts back (Super+Escape)");
  } else {
    self->on_outcome_(Outcome::kRefused, "the desktop refused it");
  }
}

}  // namespace kiosk
