#ifndef KIOSK_LOCKDOWN_MACHINE_REFUSAL_H_
#define KIOSK_LOCKDOWN_MACHINE_REFUSAL_H_

#include <string>

namespace kiosk {

// What the student is told when the administrator refuses this machine:
// with `refuse_virtual_machine` a `virtual_machine` other than "" is
// refused, with `refuse_remote_session` a `remote_session`. "" when the
// machine may take the test.
std::string MachineRefusalFor(bool refuse_virtual_machine,
                              const std::string& virtual_machine,
                              bool refuse_remote_session, bool remote_session);

// MachineRefusalFor this machine and the administrator's settings, found
// once; the machine is only examined for what the settings refuse. A
// refused kiosk never locks down nor loads the test. UI thread.
const std::string& GetMachineRefusal();

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_MACHINE_REFUSAL_H_
