// relaunch BUNDLE_DIR PID FLAG: waits until process PID has ended, then
// starts BUNDLE_DIR/bin/lumora, with FLAG as its argument when FLAG is not
// empty, in a session of its own and with this environment.

#include <glib.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/relaunch/wait_for_exit.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitCannotStart = 1;

// A positive decimal number that fits a process id: digits only.
bool ParsePid(const std::string& text, pid_t* pid) {
  if (text.empty() || text.size() > 10) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value <= 0 || value > INT_MAX) return false;
  *pid = static_cast<pid_t>(value);
  return true;
}

void StartNewSession(gpointer) { setsid(); }

}  // namespace

int main(int argc, char** argv) {
  pid_t pid = 0;
  if (argc != 4 || argv[1][0] == '\0' || !ParsePid(argv[2], &pid)) {
    std::fprintf(stderr, "usage: relaunch BUNDLE_DIR PID (--clearcache|'')\n");
    return kExitUsage;
  }
  WaitForExit(pid);

  std::string program = std::string(argv[1]) + "/bin/lumora";
  std::vector<char*> command = {program.data()};
  if (argv[3][0] != '\0') command.push_back(argv[3]);
  command.push_back(nullptr);
  // Without G_SPAWN_DO_NOT_REAP_CHILD the kiosk is not our child once
  // started, so nothing waits for it.
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, command.data(), nullptr, G_SPAWN_DEFAULT,
                     StartNewSession, nullptr, nullptr, &error)) {
    std::fprintf(stderr, "relaunch: cannot start %s: %s\n", program.c_str(),
                 error->message);
    g_error_free(error);
    return kExitCannotStart;
  }
  return 0;
}
