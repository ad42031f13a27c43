#ifndef KIOSK_SYSTEM_MACHINE_ENVIRONMENT_H_
#define KIOSK_SYSTEM_MACHINE_ENVIRONMENT_H_

#include <string>

namespace kiosk {

// What the kiosk can tell about the machine and the session it runs in: the
// kind of display session, the hypervisor when the machine is a virtual one,
// and whether the student sits at another machine. The decisions are here
// and depend only on their inputs; the reading is the platform's
// (linux/machine_environment_linux.cc). Nothing is kept between calls; any
// thread.

enum class SessionType { kX11, kWayland, kOther };

// "x11", "wayland" or "other".
std::string SessionTypeName(SessionType type);

// The session type from the values of XDG_SESSION_TYPE, WAYLAND_DISPLAY and
// DISPLAY, each null or empty when unset. An XDG_SESSION_TYPE of "x11" or
// "wayland" stands. Otherwise (a session started with startx is a "tty"
// one) a Wayland display makes it Wayland, else an X display makes it X11,
// else it is kOther.
SessionType SessionTypeFrom(const char* xdg_session_type,
                            const char* wayland_display, const char* display);

// Whether the X display name `display`, [protocol/][host]:number[.screen],
// names a display on another machine: true when the host is other than
// none, "unix", "localhost" (any case), "127.0.0.1" or "::1" (bare or in
// brackets). A "unix/" or "local/" protocol, or a name that starts with "/"
// (a socket path), is local whatever follows. False for null, empty and
// names without ":". The host is not resolved, so this machine's own name
// counts as remote.
bool IsRemoteDisplay(const char* display);

// Whether the session is remote: `logind_remote` (logind's Remote property
// of the session), a non-empty `ssh_connection` (SSH_CONNECTION), or, except
// in a Wayland session, an X display for which IsRemoteDisplay holds. A
// Wayland session's DISPLAY is its own Xwayland server, so it does not count.
bool IsRemoteSessionFrom(bool logind_remote, const char* ssh_connection,
                         SessionType session_type, const char* display);

// The texts of /sys/class/dmi/id that name a virtual machine's maker, each
// its file's first line; empty when the file is missing or unreadable.
struct DmiIdentity {
  std::string product_name;
  std::string sys_vendor;
  std::string board_vendor;
  std::string bios_vendor;
  std::string product_version;
};

// Virtual machine names are those of `systemd-detect-virt --vm`: "kvm",
// "amazon", "qemu", "vmware", "oracle", "xen", "bochs", "parallels",
// "bhyve", "microsoft", "apple", "google", "qnx", "acrn", "sre", and
// "vm-other" for a hypervisor that names itself in no known way. "" stands
// for bare hardware. Containers are not looked for: a container on bare
// hardware is "", one inside a virtual machine that machine.

// The virtual machine that `dmi` names, or "". The fields are tried in the
// order product_name (so that a "KVM" product of vendor "QEMU" is kvm),
// sys_vendor, board_vendor, bios_vendor, product_version; the first field
// that starts with one of these prefixes (case-sensitive) decides:
//   "KVM", "OpenStack", "KubeVirt" -> kvm; "Amazon EC2" -> amazon;
//   "QEMU" -> qemu; "VMware", "VMW" -> vmware; "innotek GmbH", "VirtualBox",
//   "Oracle Corporation" -> oracle; "Xen" -> xen; "Bochs" -> bochs;
//   "Parallels" -> parallels; "BHYVE" -> bhyve; "Hyper-V" -> microsoft;
//   "Apple Virtualization" -> apple; "Google Compute Engine" -> google.
// Amazon's bare-metal instances carry its vendor text too; they are told by
// a product name with ".metal" followed by its end or "-" (as "i3.metal"),
// and are "". A vendor "Microsoft Corporation" with product "Virtual
// Machine" is microsoft. The vendors "Microsoft Corporation" and "Google"
// alone are not enough: they also name Surface and Chromebook hardware.
std::string VirtualMachineFromDmi(const DmiIdentity& dmi);

// The virtual machine that CPUID names. `hypervisor_present` is bit 31 of
// ECX from leaf 1; `vendor` is the text of leaf 0x40000000 (EBX, ECX, EDX,
// 12 bytes) up to its first NUL. "" without a hypervisor; otherwise, by the
// exact text: "XenVMMXenVMM" -> xen; "KVMKVMKVM", "Linux KVM Hv" -> kvm;
// "TCGTCGTCGTCG" -> qemu; "VMwareVMware" -> vmware; "Microsoft Hv" ->
// microsoft; "bhyve bhyve " -> bhyve; "QNXQVMBSQG" -> qnx; "ACRNACRNACRN" ->
// acrn; "SRESRESRESRE" -> sre; "Apple VZ" -> apple; any other -> vm-other.
std::string VirtualMachineFromCpuid(bool hypervisor_present,
                                    const std::string& vendor);

// The virtual machine from what DMI and CPUID name (each "" for none), in
// systemd's order:
//  1. DMI's oracle, xen, amazon, parallels or google: these run on KVM or
//     show Hyper-V's CPUID text, which their DMI texts tell apart;
//  2. CPUID's name, other than microsoft and vm-other: it holds even where
//     the DMI texts were set to something else;
//  3. DMI's name;
//  4. CPUID's microsoft (QEMU with Hyper-V enlightenments shows it too, so
//     DMI went first) or vm-other.
std::string VirtualMachineFrom(const std::string& from_dmi,
                               const std::string& from_cpuid);

// The reading of this machine (platform-specific).

// The DMI texts under `root` (`root`/sys/class/dmi/id/...; "/" for the
// machine's own).
DmiIdentity ReadDmiIdentity(const std::string& root);

// VirtualMachineFromCpuid for this processor; "" on processors other than
// x86, which have no such CPUID leaves.
std::string CpuidVirtualMachine();

// VirtualMachineFrom the DMI texts under `root` and this processor's CPUID.
// Other signs systemd also weighs (Xen's /proc/xen, User Mode Linux, device
// trees, z/VM, the SMBIOS virtual-machine bit that only root may read) are
// not looked at.
std::string DetectVirtualMachine(const std::string& root = "/");

// Whether logind marks the kiosk's session as remote: the session of
// XDG_SESSION_ID, or else the one of this process, asked on the system bus.
// False when there is no system bus or logind, the session is unknown, or
// logind does not answer; each call to logind waits at most half a second.
bool LogindSessionIsRemote();

// SessionTypeFrom this process's environment.
SessionType CurrentSessionType();

// IsRemoteSessionFrom logind, this process's environment and
// CurrentSessionType().
bool IsRemoteSession();

// Whether the kiosk runs in its own exam session: the session's launcher
// sets LUMORA_EXAM_SESSION to "1".
bool InExamSession();

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_MACHINE_ENVIRONMENT_H_
