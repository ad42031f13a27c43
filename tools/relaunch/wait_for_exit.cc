#include "tools/relaunch/wait_for_exit.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kPollInterval{50};

// Waits on a process file descriptor. False when the kernel offers none.
bool WaitWithPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return errno == ESRCH;  // already gone
  struct pollfd readable = {fd, POLLIN, 0};
  int result;
  do {
    result = poll(&readable, 1, -1);
  } while (result < 0 && errno == EINTR);
  close(fd);
  return result > 0;
#else
  return false;
#endif
}

bool IsZombie(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)),
                   std::istreambuf_iterator<char>());
  // The state follows the command name, which may itself hold ")".
  size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= stat.size()) {
    return false;
  }
  char state = stat[name_end + 2];
  return state == 'Z' || state == 'X';
}

bool HasEnded(pid_t pid) {
  if (kill(pid, 0) == 0 || errno == EPERM) return IsZombie(pid);
  return errno == ESRCH;
}

}  // namespace

void WaitForExit(pid_t pid) {
  if (WaitWithPidfd(pid)) return;
  while (!HasEnded(pid)) std::this_thread::sleep_for(kPollInterval);
}
