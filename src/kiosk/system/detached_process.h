#ifndef KIOSK_SYSTEM_DETACHED_PROCESS_H_
#define KIOSK_SYSTEM_DETACHED_PROCESS_H_

#include <string>
#include <vector>

namespace kiosk {

// Starts `command` (the program's path, then its arguments; no shell) and
// does not wait for it: it outlives this process and leaves no zombie.
// Logs "cannot start the `what` PROGRAM: REASON" and returns false when it
// cannot be started.
bool StartDetachedProcess(const std::vector<std::string>& command,
                          const std::string& what);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_DETACHED_PROCESS_H_
