#ifndef KIOSK_SYSTEM_LINUX_PROC_FILES_LINUX_H_
#define KIOSK_SYSTEM_LINUX_PROC_FILES_LINUX_H_

#include <string>
#include <vector>

namespace kiosk {

// Reading a process file system (normally /proc; tests give a tree of
// their own). Processes come and go while it is read, so every reader
// answers "nothing" rather than failing.

// The whole content of `path`; false when it cannot be read.
bool ReadProcFile(const std::string& path, std::string* content);

// The process ids among the entries of `proc_root`, in increasing order.
std::vector<long> ListProcessIds(const std::string& proc_root);

// The path of the executable that `exe_link` (a /proc/PID/exe link) names,
// without the " (deleted)" of one replaced since the start (an update: it
// is still the process's program); empty when the link cannot be read.
std::string ReadExecutablePath(const std::string& exe_link);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_LINUX_PROC_FILES_LINUX_H_
