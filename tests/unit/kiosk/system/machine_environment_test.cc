#include "kiosk/system/machine_environment.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"
#include "support/temp_files.h"

namespace kiosk {
namespace {

using test_support::CaseName;

// Every answer the virtual machine functions may give.
const std::set<std::string>& KnownVirtualMachines() {
  static const std::set<std::string> names = {
      "",       "kvm",   "amazon",    "qemu",  "vmware",    "oracle",
      "xen",    "bochs", "parallels", "bhyve", "microsoft", "apple",
      "google", "qnx",   "acrn",      "sre",   "vm-other"};
  return names;
}

// Sets or unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct SessionTypeCase {
  const char* what;
  const char* xdg_session_type;
  const char* wayland_display;
  const char* display;
  SessionType expected;
};

class SessionTypeFromTest : public testing::TestWithParam<SessionTypeCase> {};

TEST_P(SessionTypeFromTest, Decides) {
  const SessionTypeCase& c = GetParam();
  EXPECT_EQ(SessionTypeName(c.expected),
            SessionTypeName(SessionTypeFrom(c.xdg_session_type,
                                            c.wayland_display, c.display)));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SessionTypeFromTest,
    testing::Values(
        SessionTypeCase{"X11 session", "x11", nullptr, ":0", SessionType::kX11},
        // Xwayland gives a Wayland session a DISPLAY as well.
        SessionTypeCase{"Wayland session with Xwayland", "wayland", "wayland-0",
                        ":0", SessionType::kWayland},
        SessionTypeCase{"Declared type stands without displays", "wayland",
                        nullptr, nullptr, SessionType::kWayland},
        SessionTypeCase{"Declared X11 beats a Wayland display", "x11",
                        "wayland-1", ":1", SessionType::kX11},
        SessionTypeCase{"startx from a tty", "tty", nullptr, ":0",
                        SessionType::kX11},
        SessionTypeCase{"Undeclared with both displays", nullptr, "wayland-0",
                        ":0", SessionType::kWayland},
        SessionTypeCase{"Unspecified with an X display", "unspecified", "",
                        ":0", SessionType::kX11},
        SessionTypeCase{"Text console", "tty", nullptr, nullptr,
                        SessionType::kOther},
        SessionTypeCase{"Empty values count as unset", "", "", "",
                        SessionType::kOther},
        SessionTypeCase{"Nothing set", nullptr, nullptr, nullptr,
                        SessionType::kOther}),
    CaseName<SessionTypeCase>);

TEST(SessionTypeName, NamesEachType) {
  EXPECT_EQ("x11", SessionTypeName(SessionType::kX11));
  EXPECT_EQ("wayland", SessionTypeName(SessionType::kWayland));
  EXPECT_EQ("other", SessionTypeName(SessionType::kOther));
}

struct DisplayCase {
  const char* what;
  const char* display;
  bool remote;
};

class IsRemoteDisplayTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(IsRemoteDisplayTest, Decides) {
  EXPECT_EQ(GetParam().remote, IsRemoteDisplay(GetParam().display));
}

INSTANTIATE_TEST_SUITE_P(
    Names, IsRemoteDisplayTest,
    testing::Values(
        DisplayCase{"Local", ":0", false},
        DisplayCase{"Local with screen", ":1.0", false},
        DisplayCase{"Unix host", "unix:0", false},
        // What ssh -X sets: local here; SSH_CONNECTION tells the session.
        DisplayCase{"Localhost", "localhost:10.0", false},
        DisplayCase{"Localhost any case", "LocalHost:10", false},
        DisplayCase{"IPv4 loopback", "127.0.0.1:0", false},
        DisplayCase{"IPv6 loopback", "::1:0", false},
        DisplayCase{"IPv6 loopback in brackets", "[::1]:0", false},
        DisplayCase{"Unix protocol", "unix/:0", false},
        DisplayCase{"Local protocol with a host", "local/remote.example:0",
                    false},
        DisplayCase{"Socket path", "/tmp/.X11-unix/X0:0", false},
        DisplayCase{"TCP to localhost", "tcp/localhost:0", false},
        DisplayCase{"Host name", "remote.example:0", true},
        DisplayCase{"IPv4 address with screen", "10.0.0.5:10.0", true},
        DisplayCase{"TCP protocol to a host", "tcp/remote.example:0", true},
        DisplayCase{"IPv6 address", "2001:db8::5:0", true},
        DisplayCase{"IPv6 address in brackets", "[2001:db8::5]:0", true},
        DisplayCase{"Loopback lookalike", "127.0.0.2.example:0", true},
        DisplayCase{"No colon", "remote.example", false},
        DisplayCase{"Empty", "", false}, DisplayCase{"Unset", nullptr, false}),
    CaseName<DisplayCase>);

struct RemoteSessionCase {
  const char* what;
  bool logind_remote;
  const char* ssh_connection;
  SessionType session_type;
  const char* display;
  bool remote;
};

class IsRemoteSessionFromTest
    : public testing::TestWithParam<RemoteSessionCase> {};

TEST_P(IsRemoteSessionFromTest, Decides) {
  const RemoteSessionCase& c = GetParam();
  EXPECT_EQ(c.remote, IsRemoteSessionFrom(c.logind_remote, c.ssh_connection,
                                          c.session_type, c.display));
}

constexpr char kSshConnection[] = "10.0.0.7 51234 10.0.0.5 22";

INSTANTIATE_TEST_SUITE_P(
    Inputs, IsRemoteSessionFromTest,
    testing::Values(
        RemoteSessionCase{"Local X11", false, nullptr, SessionType::kX11, ":0",
                          false},
        RemoteSessionCase{"Logind says remote", true, nullptr,
                          SessionType::kWayland, nullptr, true},
        RemoteSessionCase{"SSH with a forwarded display", false, kSshConnection,
                          SessionType::kX11, "localhost:10.0", true},
        RemoteSessionCase{"SSH into a Wayland session", false, kSshConnection,
                          SessionType::kWayland, ":0", true},
        RemoteSessionCase{"Empty SSH_CONNECTION", false, "", SessionType::kX11,
                          ":0", false},
        RemoteSessionCase{"Remote X display", false, nullptr, SessionType::kX11,
                          "remote.example:0", true},
        RemoteSessionCase{"Wayland ignores DISPLAY", false, nullptr,
                          SessionType::kWayland, "remote.example:0", false},
        RemoteSessionCase{"Nothing known", false, nullptr, SessionType::kOther,
                          nullptr, false}),
    CaseName<RemoteSessionCase>);

struct DmiCase {
  const char* what;
  DmiIdentity dmi;
  const char* expected;
};

// Only the fields a case names; the rest stay empty.
DmiIdentity Dmi(const char* product_name, const char* sys_vendor,
                const char* board_vendor = "", const char* bios_vendor = "",
                const char* product_version = "") {
  return {product_name, sys_vendor, board_vendor, bios_vendor, product_version};
}

class VirtualMachineFromDmiTest : public testing::TestWithParam<DmiCase> {};

TEST_P(VirtualMachineFromDmiTest, Names) {
  EXPECT_EQ(GetParam().expected, VirtualMachineFromDmi(GetParam().dmi));
}

INSTANTIATE_TEST_SUITE_P(
    Machines, VirtualMachineFromDmiTest,
    testing::Values(
        DmiCase{"QEMU", Dmi("Standard PC (Q35 + ICH9, 2009)", "QEMU"), "qemu"},
        // The product goes first: QEMU's vendor with a KVM product is KVM.
        DmiCase{"KVM product of QEMU", Dmi("KVM", "QEMU"), "kvm"},
        DmiCase{"OpenStack", Dmi("OpenStack Nova", "OpenStack Foundation"),
                "kvm"},
        DmiCase{"KubeVirt", Dmi("None", "KubeVirt"), "kvm"},
        DmiCase{"Amazon EC2", Dmi("m5.large", "Amazon EC2"), "amazon"},
        DmiCase{"Amazon metal", Dmi("i3.metal", "Amazon EC2"), ""},
        DmiCase{"Amazon metal with size", Dmi("c7i.metal-24xl", "Amazon EC2"),
                ""},
        DmiCase{"Amazon metal lookalike", Dmi("x.metalmax", "Amazon EC2"),
                "amazon"},
        DmiCase{"VMware", Dmi("VMware Virtual Platform", "VMware, Inc."),
                "vmware"},
        DmiCase{"VMW product", Dmi("VMW71", "Unknown"), "vmware"},
        DmiCase{"VirtualBox", Dmi("VirtualBox", "innotek GmbH"), "oracle"},
        DmiCase{"VirtualBox by board vendor",
                Dmi("Custom", "Custom", "Oracle Corporation"), "oracle"},
        DmiCase{"Xen HVM", Dmi("HVM domU", "Xen"), "xen"},
        DmiCase{"Bochs", Dmi("Bochs", "Bochs"), "bochs"},
        DmiCase{"Parallels",
                Dmi("Parallels Virtual Platform",
                    "Parallels Software International Inc."),
                "parallels"},
        DmiCase{"bhyve by BIOS vendor",
                Dmi("BHYVE", "FreeBSD", "FreeBSD", "BHYVE"), "bhyve"},
        DmiCase{"Hyper-V by product version",
                Dmi("Virtual Machine", "Microsoft Corporation",
                    "Microsoft Corporation", "Microsoft Corporation",
                    "Hyper-V UEFI Release v4.1"),
                "microsoft"},
        DmiCase{"Hyper-V by vendor and product",
                Dmi("Virtual Machine", "Microsoft Corporation", "",
                    "American Megatrends Inc.", "7.0"),
                "microsoft"},
        DmiCase{"Surface", Dmi("Surface Laptop 4", "Microsoft Corporation"),
                ""},
        DmiCase{"Apple virtual machine",
                Dmi("Apple Virtualization Generic Platform", "Apple Inc."),
                "apple"},
        DmiCase{"Mac", Dmi("MacBookPro18,1", "Apple Inc."), ""},
        DmiCase{"Google Compute Engine", Dmi("Google Compute Engine", "Google"),
                "google"},
        DmiCase{"Chromebook", Dmi("Eve", "Google"), ""},
        DmiCase{"Dell desktop",
                Dmi("OptiPlex 7090", "Dell Inc.", "Dell Inc.", "Dell Inc."),
                ""},
        DmiCase{"Vendor text not at the start", Dmi("My QEMU", "Homebrew"), ""},
        DmiCase{"Nothing known", Dmi("", ""), ""}),
    CaseName<DmiCase>);

struct CpuidCase {
  const char* what;
  bool hypervisor_present;
  std::string vendor;
  const char* expected;
};

class VirtualMachineFromCpuidTest : public testing::TestWithParam<CpuidCase> {};

TEST_P(VirtualMachineFromCpuidTest, Names) {
  const CpuidCase& c = GetParam();
  EXPECT_EQ(c.expected,
            VirtualMachineFromCpuid(c.hypervisor_present, c.vendor));
}

INSTANTIATE_TEST_SUITE_P(
    Vendors, VirtualMachineFromCpuidTest,
    testing::Values(
        CpuidCase{"Xen", true, "XenVMMXenVMM", "xen"},
        CpuidCase{"KVM", true, "KVMKVMKVM", "kvm"},
        CpuidCase{"KVM with Hyper-V enlightenments", true, "Linux KVM Hv",
                  "kvm"},
        CpuidCase{"QEMU TCG", true, "TCGTCGTCGTCG", "qemu"},
        CpuidCase{"VMware", true, "VMwareVMware", "vmware"},
        CpuidCase{"Hyper-V", true, "Microsoft Hv", "microsoft"},
        CpuidCase{"bhyve", true, "bhyve bhyve ", "bhyve"},
        CpuidCase{"QNX", true, "QNXQVMBSQG", "qnx"},
        CpuidCase{"ACRN", true, "ACRNACRNACRN", "acrn"},
        CpuidCase{"SRE", true, "SRESRESRESRE", "sre"},
        CpuidCase{"Apple", true, "Apple VZ", "apple"},
        // The text is compared whole: bhyve's trailing space is part of it.
        CpuidCase{"bhyve without its space", true, "bhyve bhyve", "vm-other"},
        CpuidCase{"KVM prefix of another", true, "KVMKVMKVMKVM", "vm-other"},
        CpuidCase{"Unknown hypervisor", true, "NewVisorTM42", "vm-other"},
        CpuidCase{"Hypervisor without a vendor", true, "", "vm-other"},
        CpuidCase{"No hypervisor bit", false, "KVMKVMKVM", ""}),
    CaseName<CpuidCase>);

struct PrecedenceCase {
  const char* what;
  const char* from_dmi;
  const char* from_cpuid;
  const char* expected;
};

class VirtualMachineFromTest : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(VirtualMachineFromTest, Combines) {
  const PrecedenceCase& c = GetParam();
  EXPECT_EQ(c.expected, VirtualMachineFrom(c.from_dmi, c.from_cpuid));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, VirtualMachineFromTest,
    testing::Values(
        PrecedenceCase{"VirtualBox on KVM", "oracle", "kvm", "oracle"},
        PrecedenceCase{"EC2 Nitro", "amazon", "kvm", "amazon"},
        PrecedenceCase{"Xen showing Hyper-V", "xen", "microsoft", "xen"},
        PrecedenceCase{"Parallels", "parallels", "", "parallels"},
        PrecedenceCase{"Google on KVM", "google", "kvm", "google"},
        PrecedenceCase{"QEMU with KVM", "qemu", "kvm", "kvm"},
        PrecedenceCase{"CPUID over rewritten DMI", "vmware", "kvm", "kvm"},
        PrecedenceCase{"QEMU with Hyper-V enlightenments", "qemu", "microsoft",
                       "qemu"},
        PrecedenceCase{"Hyper-V", "microsoft", "microsoft", "microsoft"},
        PrecedenceCase{"Hyper-V without DMI", "", "microsoft", "microsoft"},
        PrecedenceCase{"Named by DMI over an unknown CPUID", "bochs",
                       "vm-other", "bochs"},
        PrecedenceCase{"Unknown hypervisor", "", "vm-other", "vm-other"},
        PrecedenceCase{"DMI alone", "qemu", "", "qemu"},
        PrecedenceCase{"CPUID alone", "", "bhyve", "bhyve"},
        PrecedenceCase{"Bare hardware", "", "", ""}),
    CaseName<PrecedenceCase>);

// A sysfs tree in a temporary directory.
class DmiTreeTest : public testing::Test {
 protected:
  void Write(const std::string& name, const std::string& content) {
    test_support::WriteFile(root_.path() + "/sys/class/dmi/id/" + name,
                            content);
  }

  test_support::ScopedTempDir root_;
};

TEST_F(DmiTreeTest, ReadsTheFirstLineOfEachField) {
  Write("product_name", "Standard PC (i440FX + PIIX, 1996)\n");
  Write("sys_vendor", "QEMU\n");
  Write("board_vendor", "Board Maker\nsecond line\n");
  Write("bios_vendor", "SeaBIOS");
  Write("product_version", "pc-i440fx-8.2\n");

  DmiIdentity dmi = ReadDmiIdentity(root_.path());
  EXPECT_EQ("Standard PC (i440FX + PIIX, 1996)", dmi.product_name);
  EXPECT_EQ("QEMU", dmi.sys_vendor);
  EXPECT_EQ("Board Maker", dmi.board_vendor);
  EXPECT_EQ("SeaBIOS", dmi.bios_vendor);
  EXPECT_EQ("pc-i440fx-8.2", dmi.product_version);
}

TEST_F(DmiTreeTest, MissingFilesAreEmpty) {
  Write("sys_vendor", "innotek GmbH\n");

  DmiIdentity dmi = ReadDmiIdentity(root_.path());
  EXPECT_EQ("innotek GmbH", dmi.sys_vendor);
  EXPECT_EQ("", dmi.product_name);
  EXPECT_EQ("", dmi.board_vendor);
  EXPECT_EQ("", dmi.bios_vendor);
  EXPECT_EQ("", dmi.product_version);
}

TEST_F(DmiTreeTest, WithoutDmiEveryFieldIsEmpty) {
  DmiIdentity dmi = ReadDmiIdentity(root_.path());
  EXPECT_EQ("", dmi.product_name + dmi.sys_vendor + dmi.board_vendor +
                    dmi.bios_vendor + dmi.product_version);
}

// VirtualBox's DMI goes before whatever this processor's CPUID says.
TEST_F(DmiTreeTest, DetectionReadsTheTree) {
  Write("product_name", "VirtualBox\n");
  Write("sys_vendor", "innotek GmbH\n");

  EXPECT_EQ("oracle", DetectVirtualMachine(root_.path()));
}

// Which hypervisor, if any, depends on the machine the tests run on.
TEST(LiveMachine, AnswersAKnownName) {
  std::string from_cpuid = CpuidVirtualMachine();
  EXPECT_EQ(1u, KnownVirtualMachines().count(from_cpuid)) << from_cpuid;
  std::string detected = DetectVirtualMachine();
  EXPECT_EQ(1u, KnownVirtualMachines().count(detected)) << detected;
}

TEST(CurrentSessionType, ReadsTheEnvironment) {
  ScopedEnv session("XDG_SESSION_TYPE", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-9");
  ScopedEnv x("DISPLAY", ":0");
  EXPECT_EQ("wayland", SessionTypeName(CurrentSessionType()));
}

// The rest of the environment decides when there is no system bus.
TEST(IsRemoteSession, ReadsTheEnvironment) {
  test_support::ScopedTempDir folder;
  ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS",
                ("unix:path=" + folder.path() + "/no-bus").c_str());
  ScopedEnv session("XDG_SESSION_TYPE", "x11");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  {
    ScopedEnv ssh("SSH_CONNECTION", nullptr);
    ScopedEnv x("DISPLAY", ":0");
    EXPECT_FALSE(IsRemoteSession());
  }
  {
    ScopedEnv ssh("SSH_CONNECTION", kSshConnection);
    ScopedEnv x("DISPLAY", "localhost:10.0");
    EXPECT_TRUE(IsRemoteSession());
  }
  {
    ScopedEnv ssh("SSH_CONNECTION", nullptr);
    ScopedEnv x("DISPLAY", "remote.example:0");
    EXPECT_TRUE(IsRemoteSession());
  }
}

TEST(LogindSessionIsRemote, FalseWithoutASystemBus) {
  test_support::ScopedTempDir folder;
  ScopedEnv bus("DBUS_SYSTEM_BUS_ADDRESS",
                ("unix:path=" + folder.path() + "/no-bus").c_str());
  EXPECT_FALSE(LogindSessionIsRemote());
}

constexpr char kLogindXml[] =
    "<node>"
    "  <interface name='org.freedesktop.login1.Manager'>"
    "    <method name='GetSession'>"
    "      <arg type='s' direction='in'/><arg type='o' direction='out'/>"
    "    </method>"
    "    <method name='GetSessionByPID'>"
    "      <arg type='u' direction='in'/><arg type='o' direction='out'/>"
    "    </method>"
    "  </interface>"
    "  <interface name='org.freedesktop.login1.Session'>"
    "    <property name='Remote' type='b' access='read'/>"
    "  </interface>"
    "</node>";

std::string SessionPath(const std::string& id) {
  return "/org/freedesktop/login1/session/" + id;
}

// logind's part that LogindSessionIsRemote asks for, on a bus of its own
// that stands in for the system bus. Its calls are served while the test
// turns the default main context.
class FakeLogind {
 public:
  // Sessions by id with their Remote value; `own_session` is the id that
  // GetSessionByPID answers for this process ("" for none).
  FakeLogind(const std::string& bus_address,
             std::map<std::string, bool> sessions, std::string own_session)
      : sessions_(std::move(sessions)), own_session_(std::move(own_session)) {
    connection_ = g_dbus_connection_new_for_address_sync(
        bus_address.c_str(),
        static_cast<GDBusConnectionFlags>(
            G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    node_ = g_dbus_node_info_new_for_xml(kLogindXml, nullptr);
    static const GDBusInterfaceVTable kManager = {
        &FakeLogind::OnMethodCall, nullptr, nullptr, {}};
    static const GDBusInterfaceVTable kSession = {
        nullptr, &FakeLogind::OnGetProperty, nullptr, {}};
    registrations_.push_back(g_dbus_connection_register_object(
        connection_, "/org/freedesktop/login1", node_->interfaces[0], &kManager,
        this, nullptr, nullptr));
    for (const auto& [id, remote] : sessions_) {
      registrations_.push_back(g_dbus_connection_register_object(
          connection_, SessionPath(id).c_str(), node_->interfaces[1], &kSession,
          this, nullptr, nullptr));
    }
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
        "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.login1", 0u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
  }

  ~FakeLogind() {
    for (guint id : registrations_) {
      g_dbus_connection_unregister_object(connection_, id);
    }
    g_dbus_node_info_unref(node_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }

  FakeLogind(const FakeLogind&) = delete;
  FakeLogind& operator=(const FakeLogind&) = delete;

  // The process ids GetSessionByPID was asked about.
  const std::set<guint32>& asked_pids() const { return asked_pids_; }

 private:
  static void OnMethodCall(GDBusConnection*, const char*, const char*,
                           const char*, const char* method,
                           GVariant* parameters,
                           GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<FakeLogind*>(data);
    std::string id;
    if (g_str_equal(method, "GetSession")) {
      const char* asked = nullptr;
      g_variant_get(parameters, "(&s)", &asked);
      if (self->sessions_.count(asked)) id = asked;
    } else {
      guint32 pid = 0;
      g_variant_get(parameters, "(u)", &pid);
      self->asked_pids_.insert(pid);
      id = self->own_session_;
    }
    if (id.empty()) {
      g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.login1.NoSuchSession", "No session");
      return;
    }
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(o)", SessionPath(id).c_str()));
  }

  static GVariant* OnGetProperty(GDBusConnection*, const char*,
                                 const char* path, const char*, const char*,
                                 GError**, gpointer data) {
    auto* self = static_cast<FakeLogind*>(data);
    for (const auto& [id, remote] : self->sessions_) {
      if (SessionPath(id) == path) return g_variant_new_boolean(remote);
    }
    return nullptr;
  }

  std::map<std::string, bool> sessions_;
  std::string own_session_;
  std::set<guint32> asked_pids_;
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  std::vector<guint> registrations_;
};

struct LogindCase {
  const char* what;
  bool logind_running;
  std::map<std::string, bool> sessions;
  const char* xdg_session_id;
  const char* own_session;
  bool remote;
};

class LogindSessionIsRemoteTest : public testing::TestWithParam<LogindCase> {
 protected:
  void SetUp() override {
    g_autofree char* daemon = g_find_program_in_path("dbus-daemon");
    if (!daemon) GTEST_SKIP() << "dbus-daemon is not installed";
    bus_ = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus_);
  }

  void TearDown() override {
    if (!bus_) return;
    g_test_dbus_down(bus_);
    g_object_unref(bus_);
  }

  // LogindSessionIsRemote on another thread, while this one serves logind.
  bool AskLogind() {
    std::future<bool> answer =
        std::async(std::launch::async, LogindSessionIsRemote);
    while (answer.wait_for(std::chrono::milliseconds(1)) !=
           std::future_status::ready) {
      while (g_main_context_iteration(nullptr, false)) {
      }
    }
    return answer.get();
  }

  GTestDBus* bus_ = nullptr;
};

TEST_P(LogindSessionIsRemoteTest, AsksLogind) {
  const LogindCase& c = GetParam();
  std::string address = g_test_dbus_get_bus_address(bus_);
  ScopedEnv system_bus("DBUS_SYSTEM_BUS_ADDRESS", address.c_str());
  ScopedEnv session_id("XDG_SESSION_ID", c.xdg_session_id);
  std::optional<FakeLogind> logind;
  if (c.logind_running) logind.emplace(address, c.sessions, c.own_session);

  EXPECT_EQ(c.remote, AskLogind());
  if (logind && !logind->asked_pids().empty()) {
    EXPECT_EQ(std::set<guint32>{static_cast<guint32>(getpid())},
              logind->asked_pids());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, LogindSessionIsRemoteTest,
    testing::Values(
        LogindCase{
            "Remote session by id", true, {{"c7", true}}, "c7", "", true},
        LogindCase{
            "Local session by id", true, {{"c7", false}}, "c7", "", false},
        LogindCase{"Id goes before the process",
                   true,
                   {{"c7", false}, {"4", true}},
                   "c7",
                   "4",
                   false},
        LogindCase{"Remote session of the process",
                   true,
                   {{"4", true}},
                   nullptr,
                   "4",
                   true},
        LogindCase{"Stale id falls back to the process",
                   true,
                   {{"4", true}},
                   "gone",
                   "4",
                   true},
        LogindCase{"No session", true, {}, "c7", "", false},
        LogindCase{"Logind not running", false, {}, "c7", "", false}),
    CaseName<LogindCase>);

}  // namespace
}  // namespace kiosk
