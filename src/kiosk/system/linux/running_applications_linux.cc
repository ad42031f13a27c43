/*
 * Turns the process table into a list of applications. For each process id it checks the owner in
 * "status", then the executable, and only then works out an identifier from "cgroup" and a display
 * name from "comm". The cgroup text is split into lines, the path is walked from its end, and each
 * unit name is taken apart until one yields an application id. Failing the first two checks drops
 * the process; failing the later reads only leaves a fallback or an empty name.
 */
#include "kiosk/system/linux/running_applications_linux.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "kiosk/system/linux/proc_files_linux.h"

namespace kiosk {
namespace {

// A text shorter than the prefix compares unequal, so no length check is needed.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether the "Uid:" line of a status file starts with the real user id
// `uid`.
bool IsRealUser(const std::string& status, uid_t uid) {
  std::istringstream lines(status);
  std::string line;
  while (std::getline(lines, line)) {
    if (!StartsWith(line, "Uid:")) continue;
    // For "Uid:\t1000\t1000\t1000\t1000" strtoul skips the tab and stops after the first 1000, the
    // real id.
    const char* digits = line.c_str() + 4;
    char* end = nullptr;
    unsigned long value = std::strtoul(digits, &end, 10);
    // Without the check of `end`, a line with no number would read as 0 and match root.
    return end != digits && value == uid;
  }
  return false;
}

// Undoes systemd's escaping of unit names ("\x2d" for "-").
std::string UnescapeUnitName(const std::string& escaped) {
  std::string text;
  for (size_t i = 0; i < escaped.size(); ++i) {
    // An escape takes four characters, so the last one, at i + 3, must still lie inside the text.
    // An incomplete or malformed escape is copied as it stands.
    if (escaped[i] == '\\' && i + 3 < escaped.size() && escaped[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(escaped[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(escaped[i + 3]))) {
      text += static_cast<char>(
          std::strtol(escaped.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      text += escaped[i];
    }
  }
  return text;
}

// The application id that the unit `unit` names, or the empty text when it
// is no application unit.
std::string ApplicationIdFromUnit(const std::string& unit) {
  // Example: "app-gnome-org.example.App-1234.scope" loses ".scope", then "-1234", then "app-", and
  // last the launcher "gnome-", which leaves "org.example.App".
  constexpr char kPrefix[] = "app-";
  constexpr char kScope[] = ".scope";
  constexpr char kService[] = ".service";
  if (!StartsWith(unit, kPrefix)) return "";
  std::string name;
  if (EndsWith(unit, kScope)) {
    // A scope always ends in "-RANDOM".
    name = unit.substr(0, unit.size() - (sizeof(kScope) - 1));
    size_t random = name.rfind('-');
    // In "app-1234.scope" the last "-" is the prefix's own, at index 3, so there is no id before
    // the random part.
    if (random == std::string::npos || random < sizeof(kPrefix) - 1) {
      return "";
    }
    name.erase(random);
  } else if (EndsWith(unit, kService)) {
    name = unit.substr(0, unit.size() - (sizeof(kService) - 1));
    // Without an "@", find gives npos and the whole name stays.
    name = name.substr(0, name.find('@'));
  } else {
    return "";
  }
  name.erase(0, sizeof(kPrefix) - 1);
  // Launcher and application id are escaped, so a raw "-" separates them.
  size_t launcher_end = name.rfind('-');
  if (launcher_end != std::string::npos) name.erase(0, launcher_end + 1);
  // Unescaping comes last: an id such as "my\x2dapp" would otherwise gain a raw "-" and be cut to
  // "app" by the search above.
  return UnescapeUnitName(name);
}

}  // namespace

std::vector<RunningApplication> ReadRunningApplications(
    const std::string& proc_root, uid_t uid) {
  std::vector<RunningApplication> applications;
  for (long pid : ListProcessIds(proc_root)) {
    std::string dir = proc_root + "/" + std::to_string(pid) + "/";
    std::string status;
    if (!ReadProcFile(dir + "status", &status) || !IsRealUser(status, uid)) {
      continue;
    }
    const std::string executable = ReadExecutablePath(dir + "exe");
    if (executable.empty()) continue;

    RunningApplication application;
    std::string cgroup;
    // A cgroup file that cannot be read leaves the id empty, just as one without an application
    // unit does, and the base name below takes over.
    if (ReadProcFile(dir + "cgroup", &cgroup)) {
      application.id = ApplicationIdFromCgroup(cgroup);
    }
    if (application.id.empty()) {
      application.id = executable.substr(executable.rfind('/') + 1);
    }
    // The kernel ends comm with a newline, which is no part of the name. When the read fails the
    // display name stays empty and the process is still listed.
    if (ReadProcFile(dir + "comm", &application.display_name) &&
        EndsWith(application.display_name, "\n")) {
      application.display_name.pop_back();
    }
    applications.push_back(std::move(application));
  }
  return applications;
}

std::string ApplicationIdFromCgroup(const std::string& cgroup) {
  std::istringstream lines(cgroup);
  std::string line;
  while (std::getline(lines, line)) {
    // HIERARCHY:CONTROLLERS:PATH
    size_t first = line.find(':');
    size_t second =
        first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    std::string controllers = line.substr(first + 1, second - first - 1);
    // The unified hierarchy's line has no controllers, as in "0::/user.slice/app-x-1.scope". Lines
    // of other controllers are skipped.
    if (!controllers.empty() && controllers != "name=systemd") continue;
    // The innermost application unit on the path.
    std::string path = line.substr(second + 1);
    // Each round tries the last path component and then cuts it off with its slash. For
    // "/a.slice/app-x-1.scope/child" that is "child" first, then the scope, which gives "x". A
    // leading slash at index 0 empties the path and ends the loop.
    while (!path.empty()) {
      size_t slash = path.rfind('/');
      std::string id = ApplicationIdFromUnit(
          path.substr(slash == std::string::npos ? 0 : slash + 1));
      if (!id.empty()) return id;
      if (slash == std::string::npos) break;
      path.erase(slash);
    }
  }
  return "";
}

std::string SystemVersionFromKernelRelease(const std::string& release) {
  std::string version;
  size_t pos = 0;
  // "6.1-rc2" gives 6, then 1; the "-" ends the reading, so the third part is 0 and the result
  // "6.1.0". An empty release gives "0.0.0".
  for (int part = 0; part < 3; ++part) {
    size_t end = pos;
    while (end < release.size() && release[end] >= '0' && release[end] <= '9') {
      ++end;
    }
    std::string number = release.substr(pos, end - pos);
    if (part > 0) version += ".";
    version += number.empty() ? "0" : number;
    // The next number only after a dot that directly follows this one.
    pos = (!number.empty() && end < release.size() && release[end] == '.')
              ? end + 1
              : release.size();
  }
  return version;
}

}  // namespace kiosk
