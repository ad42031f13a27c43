#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kiosk/system/machine_environment.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>

#include <cstring>
#endif

namespace kiosk {
namespace {

constexpr char kLogindService[] = "org.freedesktop.login1";
constexpr char kLogindManagerPath[] = "/org/freedesktop/login1";
constexpr char kLogindManagerInterface[] = "org.freedesktop.login1.Manager";
constexpr char kLogindSessionInterface[] = "org.freedesktop.login1.Session";
// logind answers at once when it runs; a hung one must not hold the caller.
constexpr int kLogindTimeoutMs = 500;

std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// The reply of logind's `method`, or null when there is none.
GVariant* CallLogind(GDBusConnection* bus, const char* path,
                     const char* interface, const char* method,
                     GVariant* parameters, const char* reply_type) {
  return g_dbus_connection_call_sync(
      bus, kLogindService, path, interface, method, parameters,
      G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE, kLogindTimeoutMs,
      nullptr, nullptr);
}

// The object path of the kiosk's logind session, or "" when logind names
// none.
std::string LogindSessionPath(GDBusConnection* bus) {
  GVariant* reply = nullptr;
  const char* id = std::getenv("XDG_SESSION_ID");
  if (id && *id) {
    reply = CallLogind(bus, kLogindManagerPath, kLogindManagerInterface,
                       "GetSession", g_variant_new("(s)", id), "(o)");
  }
  // XDG_SESSION_ID may have come from a session that has ended (through su,
  // say); the session this process belongs to is the next best.
  if (!reply) {
    reply = CallLogind(
        bus, kLogindManagerPath, kLogindManagerInterface, "GetSessionByPID",
        g_variant_new("(u)", static_cast<guint32>(getpid())), "(o)");
  }
  if (!reply) return "";
  const char* path = nullptr;
  g_variant_get(reply, "(&o)", &path);
  std::string session_path = path;
  g_variant_unref(reply);
  return session_path;
}

}  // namespace

DmiIdentity ReadDmiIdentity(const std::string& root) {
  std::filesystem::path folder =
      std::filesystem::path(root) / "sys/class/dmi/id";
  DmiIdentity dmi;
  dmi.product_name = ReadFirstLine(folder / "product_name");
  dmi.sys_vendor = ReadFirstLine(folder / "sys_vendor");
  dmi.board_vendor = ReadFirstLine(folder / "board_vendor");
  dmi.bios_vendor = ReadFirstLine(folder / "bios_vendor");
  dmi.product_version = ReadFirstLine(folder / "product_version");
  return dmi;
}

std::string CpuidVirtualMachine() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return "";
  bool hypervisor_present = ecx & 0x80000000u;
  if (!hypervisor_present) return VirtualMachineFromCpuid(false, "");
  // Not __get_cpuid: it refuses leaves above the processor's highest
  // standard leaf, and the hypervisor's leaves lie above it.
  __cpuid(0x40000000u, eax, ebx, ecx, edx);
  char vendor[12];
  std::memcpy(vendor, &ebx, 4);
  std::memcpy(vendor + 4, &ecx, 4);
  std::memcpy(vendor + 8, &edx, 4);
  return VirtualMachineFromCpuid(
      true, std::string(vendor, strnlen(vendor, sizeof(vendor))));
#else
  return "";
#endif
}

std::string DetectVirtualMachine(const std::string& root) {
  return VirtualMachineFrom(VirtualMachineFromDmi(ReadDmiIdentity(root)),
                            CpuidVirtualMachine());
}

bool LogindSessionIsRemote() {
  gchar* address =
      g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
  if (!address) return false;
  // A connection of its own: the shared one of g_bus_get ends the whole
  // process when the bus goes away.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(
          G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, nullptr);
  g_free(address);
  if (!bus) return false;

  bool remote = false;
  std::string session_path = LogindSessionPath(bus);
  GVariant* reply =
      session_path.empty()
          ? nullptr
          : CallLogind(bus, session_path.c_str(),
                       "org.freedesktop.DBus.Properties", "Get",
                       g_variant_new("(ss)", kLogindSessionInterface, "Remote"),
                       "(v)");
  if (reply) {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    remote = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) &&
             g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
  }
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return remote;
}

SessionType CurrentSessionType() {
  return SessionTypeFrom(std::getenv("XDG_SESSION_TYPE"),
                         std::getenv("WAYLAND_DISPLAY"),
                         std::getenv("DISPLAY"));
}

bool IsRemoteSession() {
  return IsRemoteSessionFrom(LogindSessionIsRemote(),
                             std::getenv("SSH_CONNECTION"),
                             CurrentSessionType(), std::getenv("DISPLAY"));
}

bool InExamSession() {
  const char* value = std::getenv("LUMORA_EXAM_SESSION");
  return value && std::string(value) == "1";
}

}  // namespace kiosk
