#ifndef KIOSK_SYSTEM_LINUX_RUNNING_PROGRAMS_LINUX_H_
#define KIOSK_SYSTEM_LINUX_RUNNING_PROGRAMS_LINUX_H_

#include <string>
#include <vector>

namespace kiosk {

// FindRunningPrograms in the process file system at `proc_root`.
std::vector<std::string> FindRunningProgramsIn(
    const std::string& proc_root, const std::vector<std::string>& names);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_LINUX_RUNNING_PROGRAMS_LINUX_H_
