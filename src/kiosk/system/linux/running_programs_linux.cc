/*
 * Finds which of the wanted program names are in use by collecting the names each process goes by
 * and comparing them with the wanted ones. The outer loop runs over processes in id order and the
 * inner one over the wanted names, which sets the order of the result. The process root is a
 * parameter; the public entry point passes "/proc".
 */
#include "kiosk/system/linux/running_programs_linux.h"

#include <algorithm>

#include "kiosk/system/linux/proc_files_linux.h"
#include "kiosk/system/running_programs.h"

namespace kiosk {
namespace {

// The kernel keeps this many characters of a process's name.
constexpr size_t kCommLength = 15;

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
std::string BaseName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// The names one process goes by.
struct ProcessNames {
  std::string executable;      // base name; empty when unreadable
  std::string first_argument;  // base name
  std::string comm;
  bool empty() const {
    return executable.empty() && first_argument.empty() && comm.empty();
  }
};

ProcessNames NamesOfProcess(const std::string& dir) {
  ProcessNames names;
  const std::string executable = ReadExecutablePath(dir + "exe");
  if (!executable.empty()) names.executable = BaseName(executable);
  std::string command_line;
  if (ReadProcFile(dir + "cmdline", &command_line)) {
    // Arguments are NUL-terminated; the first ends at the first NUL.
    names.first_argument =
        BaseName(command_line.substr(0, command_line.find('\0')));
  }
  // The newline must go, or neither the exact comparison nor the length test in RunsProgram could
  // hold.
  if (ReadProcFile(dir + "comm", &names.comm) && !names.comm.empty() &&
      names.comm.back() == '\n') {
    names.comm.pop_back();
  }
  return names;
}

bool RunsProgram(const ProcessNames& process, const std::string& name) {
  if (name == process.executable || name == process.first_argument ||
      name == process.comm) {
    return true;
  }
  // Only a comm of full length may have been cut. "chromium-browser" has 16 characters and matches
  // the comm "chromium-browse"; a shorter comm must equal the name exactly.
  return process.comm.size() == kCommLength &&
         name.compare(0, kCommLength, process.comm) == 0;
}

}  // namespace

std::vector<std::string> FindRunningProgramsIn(
    const std::string& proc_root, const std::vector<std::string>& names) {
  std::vector<std::string> running;
  if (names.empty()) return running;
  for (long pid : ListProcessIds(proc_root)) {
    const ProcessNames process =
        NamesOfProcess(proc_root + "/" + std::to_string(pid) + "/");
    // Nothing could be read, for example because the process ended after it was listed.
    if (process.empty()) continue;
    for (const std::string& name : names) {
      // An empty name is skipped because it would equal a name field that could not be read. The
      // search in `running` keeps out second processes of a program and duplicates in `names`.
      if (name.empty() || !RunsProgram(process, name) ||
          std::find(running.begin(), running.end(), name) != running.end()) {
        continue;
      }
      running.push_back(name);
    }
  }
  return running;
}

std::vector<std::string> FindRunningPrograms(
    const std::vector<std::string>& names) {
  return FindRunningProgramsIn("/proc", names);
}

}  // namespace kiosk
