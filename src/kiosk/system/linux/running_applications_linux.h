#ifndef KIOSK_SYSTEM_LINUX_RUNNING_APPLICATIONS_LINUX_H_
#define KIOSK_SYSTEM_LINUX_RUNNING_APPLICATIONS_LINUX_H_

#include <sys/types.h>

#include <string>
#include <vector>

#include "kiosk/system/system_info.h"

namespace kiosk {

// Linux has no registry of running applications. Here an application is a
// process of the user (its real user id) that has an executable: kernel
// threads have none, and a process whose executable the user may not read
// counts as having none. Its identifier is its application id when it runs
// in a desktop's application unit (below), else its executable's base name;
// its display name is the kernel's name of the process ("comm").
//
// Desktops that follow systemd's naming of application units (GNOME, KDE
// Plasma, Flatpak) start each application in a unit
// "app[-LAUNCHER]-APPID-RANDOM.scope" or "app[-LAUNCHER]-APPID[@RANDOM]
// .service", which its child processes inherit; the process's cgroup path
// names it. A process outside such a unit has no application id.

// The applications among the processes of `uid` in the process file system
// at `proc_root` (normally "/proc"), in process-id order, one entry per
// process. Processes that end while being read are left out.
std::vector<RunningApplication> ReadRunningApplications(
    const std::string& proc_root, uid_t uid);

// The application id named by the content of a /proc/PID/cgroup file (the
// unified hierarchy's path, or on a hybrid system the "name=systemd"
// hierarchy's), or the empty text when the process is in no application
// unit.
std::string ApplicationIdFromCgroup(const std::string& cgroup);

// The system version that the application filter compares: the kernel's
// release (uname), as its first three numbers "major.minor.patch" (missing
// ones 0): "6.1.0-18-amd64" gives "6.1.0". Linux kernels are far below
// 10.14.4, so the filter applies only from a kernel 10.14.4 on.
std::string SystemVersionFromKernelRelease(const std::string& release);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_LINUX_RUNNING_APPLICATIONS_LINUX_H_
