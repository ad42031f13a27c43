// name_owner <bus-name>: owns a well-known name on the session bus, standing
// in for the kiosk in snapsweep's tests. Prints "owned" once the name is its
// own and exits when its standard input reaches end of file or any input.
// Exits 1 if the name cannot be owned or is lost.

#include <gio/gio.h>
#include <glib-unix.h>
#include <stdio.h>
#include <unistd.h>

namespace {

struct Owner {
  GMainLoop* loop;
  int exit_code;
};

void OnNameAcquired(GDBusConnection*, const char*, gpointer) {
  fputs("owned\n", stdout);
  fflush(stdout);
}

void OnNameLost(GDBusConnection*, const char* name, gpointer data) {
  auto* owner = static_cast<Owner*>(data);
  fprintf(stderr, "name_owner: %s is not (or no longer) ours\n", name);
  owner->exit_code = 1;
  g_main_loop_quit(owner->loop);
}

gboolean OnInput(int, GIOCondition, gpointer data) {
  g_main_loop_quit(static_cast<Owner*>(data)->loop);
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !g_dbus_is_name(argv[1]) || g_dbus_is_unique_name(argv[1])) {
    fprintf(stderr, "usage: %s <well-known-bus-name>\n", argv[0]);
    return 2;
  }
  Owner owner{g_main_loop_new(nullptr, FALSE), 0};
  const guint ownership = g_bus_own_name(
      G_BUS_TYPE_SESSION, argv[1], G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, nullptr,
      OnNameAcquired, OnNameLost, &owner, nullptr);
  g_unix_fd_add(STDIN_FILENO,
                static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                OnInput, &owner);
  g_main_loop_run(owner.loop);
  g_bus_unown_name(ownership);
  g_main_loop_unref(owner.loop);
  return owner.exit_code;
}
