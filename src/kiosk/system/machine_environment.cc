/*
 * Decides the kind of session, whether it is remote, and which virtual machine the kiosk runs in,
 * from the caller's values alone. DMI and CPUID texts are each looked up in a table of their own
 * and become a short name; VirtualMachineFrom then weighs the two names. It compares them as
 * strings, so the names in the tables, in kDmiFirst and in the shared constants must stay spelled
 * alike.
 */
#include "kiosk/system/machine_environment.h"

#include <string_view>

namespace kiosk {
namespace {

constexpr char kAmazon[] = "amazon";
constexpr char kMicrosoft[] = "microsoft";
constexpr char kOtherVm[] = "vm-other";

// One table row: `text` is what the machine reports, `name` the result. kDmiVendors matches `text`
// as a prefix, kCpuidVendors as the whole vendor text.
struct NamedText {
  const char* text;
  const char* name;
};

// In systemd's order, which matters where one text starts with another.
constexpr NamedText kDmiVendors[] = {
    {"KVM", "kvm"},
    {"OpenStack", "kvm"},
    {"KubeVirt", "kvm"},
    {"Amazon EC2", kAmazon},
    {"QEMU", "qemu"},
    {"VMware", "vmware"},
    {"VMW", "vmware"},
    {"innotek GmbH", "oracle"},
    {"VirtualBox", "oracle"},
    {"Oracle Corporation", "oracle"},
    {"Xen", "xen"},
    {"Bochs", "bochs"},
    {"Parallels", "parallels"},
    {"BHYVE", "bhyve"},
    {"Hyper-V", kMicrosoft},
    {"Apple Virtualization", "apple"},
    {"Google Compute Engine", "google"},
};

// The match is exact, so the trailing space of "bhyve bhyve " counts.
constexpr NamedText kCpuidVendors[] = {
    {"XenVMMXenVMM", "xen"},    {"KVMKVMKVM", "kvm"},
    {"Linux KVM Hv", "kvm"},    {"TCGTCGTCGTCG", "qemu"},
    {"VMwareVMware", "vmware"}, {"Microsoft Hv", kMicrosoft},
    {"bhyve bhyve ", "bhyve"},  {"QNXQVMBSQG", "qnx"},
    {"ACRNACRNACRN", "acrn"},   {"SRESRESRESRE", "sre"},
    {"Apple VZ", "apple"},
};

// Hypervisors whose DMI texts go before CPUID's answer.
constexpr const char* kDmiFirst[] = {"oracle", "xen", kAmazon, "parallels",
                                     "google"};

// substr stops at the end of a short text, so an empty DMI field matches no vendor.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "i3.metal" ends right after the match and "m5.metal-24xl" goes on with "-", so both hold;
// ".metallic" would not.
bool IsAmazonMetalProduct(std::string_view product) {
  constexpr std::string_view kMetal = ".metal";
  size_t found = product.find(kMetal);
  if (found == std::string_view::npos) return false;
  size_t after = found + kMetal.size();
  return after == product.size() || product[after] == '-';
}

bool IsSet(const char* value) { return value && *value; }

// Changes only A to Z, whatever the locale.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  }
  return lower;
}

}  // namespace

std::string SessionTypeName(SessionType type) {
  switch (type) {
    case SessionType::kX11:
      return "x11";
    case SessionType::kWayland:
      return "wayland";
    case SessionType::kOther:
      break;
  }
  return "other";
}

SessionType SessionTypeFrom(const char* xdg_session_type,
                            const char* wayland_display, const char* display) {
  // A string_view must not be built from a null pointer, so an unset variable becomes empty text.
  std::string_view declared = xdg_session_type ? xdg_session_type : "";
  if (declared == "x11") return SessionType::kX11;
  if (declared == "wayland") return SessionType::kWayland;
  // Wayland is tested first because a Wayland session often sets DISPLAY too, for Xwayland.
  if (IsSet(wayland_display)) return SessionType::kWayland;
  if (IsSet(display)) return SessionType::kX11;
  return SessionType::kOther;
}

bool IsRemoteDisplay(const char* display) {
  if (!display || display[0] == '/') return false;
  std::string_view name = display;
  // The last colon is the one before the display number. In "[::1]:0" the first colon would cut
  // the address apart; the last leaves "[::1]", which becomes "::1" below and is local.
  size_t colon = name.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string_view host = name.substr(0, colon);
  size_t slash = host.find('/');
  if (slash != std::string_view::npos) {
    std::string_view protocol = host.substr(0, slash);
    if (protocol == "unix" || protocol == "local") return false;
    // Another protocol is only dropped: "tcp/server:0" goes on with the host "server" and is
    // remote.
    host = host.substr(slash + 1);
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  std::string lower = AsciiLower(host);
  return !(lower.empty() || lower == "unix" || lower == "localhost" ||
           lower == "127.0.0.1" || lower == "::1");
}

bool IsRemoteSessionFrom(bool logind_remote, const char* ssh_connection,
                         SessionType session_type, const char* display) {
  if (logind_remote || IsSet(ssh_connection)) return true;
  return session_type != SessionType::kWayland && IsRemoteDisplay(display);
}

std::string VirtualMachineFromDmi(const DmiIdentity& dmi) {
  for (const std::string* text :
       {&dmi.product_name, &dmi.sys_vendor, &dmi.board_vendor, &dmi.bios_vendor,
        &dmi.product_version}) {
    for (const NamedText& vendor : kDmiVendors) {
      if (!StartsWith(*text, vendor.text)) continue;
      // A bare-metal product ends the whole search with "", so the remaining fields are not tried.
      if (std::string_view(vendor.name) == kAmazon &&
          IsAmazonMetalProduct(dmi.product_name)) {
        return "";
      }
      return vendor.name;
    }
  }
  // This needs two fields at once, which a table row cannot express. It is reached only when no
  // field matched the table.
  if (StartsWith(dmi.sys_vendor, "Microsoft Corporation") &&
      StartsWith(dmi.product_name, "Virtual Machine")) {
    return kMicrosoft;
  }
  return "";
}

std::string VirtualMachineFromCpuid(bool hypervisor_present,
                                    const std::string& vendor) {
  if (!hypervisor_present) return "";
  for (const NamedText& known : kCpuidVendors) {
    if (vendor == known.text) return known.name;
  }
  // The hypervisor bit is set, so an unknown or empty vendor is still a virtual machine.
  return kOtherVm;
}

std::string VirtualMachineFrom(const std::string& from_dmi,
                               const std::string& from_cpuid) {
  // Examples of the order: DMI "oracle" with CPUID "kvm" gives "oracle" here; DMI "qemu" with
  // CPUID "kvm" gives "kvm" at the second step; DMI "kvm" with CPUID "microsoft" gives "kvm" at
  // the third.
  for (const char* name : kDmiFirst) {
    if (from_dmi == name) return from_dmi;
  }
  if (!from_cpuid.empty() && from_cpuid != kMicrosoft &&
      from_cpuid != kOtherVm) {
    return from_cpuid;
  }
  if (!from_dmi.empty()) return from_dmi;
  // What is left is "microsoft", "vm-other" or, when neither source named anything, "".
  return from_cpuid;
}

}  // namespace kiosk
