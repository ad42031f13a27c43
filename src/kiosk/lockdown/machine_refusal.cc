/*
 * Decides whether the administrator's settings bar this machine and words the reason for the
 * student. GetMachineRefusal gathers the settings and the facts about the machine, and
 * MachineRefusalFor applies the rule to them using its arguments alone.
 */
#include "kiosk/lockdown/machine_refusal.h"

#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/config/kiosk_config.h"
#include "kiosk/system/machine_environment.h"

namespace kiosk {

std::string MachineRefusalFor(bool refuse_virtual_machine,
                              const std::string& virtual_machine,
                              bool refuse_remote_session, bool remote_session) {
  // Checked first, so a virtual machine in a remote session gets only this message when both are
  // refused.
  if (refuse_virtual_machine && !virtual_machine.empty()) {
    return "This test cannot be taken in a virtual machine.";
  }
  if (refuse_remote_session && remote_session) {
    return "This test cannot be taken over a remote session.";
  }
  return "";
}

const std::string& GetMachineRefusal() {
  ENGINE_REQUIRE_UI_THREAD();
  // Runs on the first call only, so later changes to settings or session have no effect. The
  // string is never deleted, which keeps the returned reference valid.
  static const std::string* refusal = [] {
    const AdminSettings& settings = GetAdminSettings();
    const std::string virtual_machine =
        settings.refuse_virtual_machine ? DetectVirtualMachine() : "";
    const bool remote = settings.refuse_remote_session && IsRemoteSession();
    auto* text = new std::string(
        MachineRefusalFor(settings.refuse_virtual_machine, virtual_machine,
                          settings.refuse_remote_session, remote));
    if (!text->empty()) {
      LOG(WARNING) << "Machine refused: " << *text
                   << (virtual_machine.empty() ? ""
                                               : " (" + virtual_machine + ")");
    }
    return text;
  }();
  return *refusal;
}

}  // namespace kiosk
