/*
 * Reads a /proc-like tree: whole files, the numeric directory names, and the target of an exe
 * link. A caller lists the ids first and then builds each process's paths from them, so a process
 * can end between the two steps. That shows only in the return value: false, or an empty string.
 * Nothing is kept between calls.
 */
#include "kiosk/system/linux/proc_files_linux.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kiosk {

bool ReadProcFile(const std::string& path, std::string* content) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  // An empty file sets the fail bit of `buffer`, not a state of `file`, so it still counts as
  // read.
  buffer << file.rdbuf();
  if (file.bad()) return false;
  *content = buffer.str();
  return true;
}

std::vector<long> ListProcessIds(const std::string& proc_root) {
  std::vector<long> pids;
  // Without exceptions: the list ends at the first error.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(proc_root, error), end;
       !error && entry != end; entry.increment(error)) {
    std::string name = entry->path().filename().string();
    // Process ids fit in nine digits (the kernel's limit is 2^22).
    if (name.empty() || name.size() > 9 ||
        !std::all_of(name.begin(), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    // At most 999999999, which fits even a 32-bit long.
    pids.push_back(std::strtol(name.c_str(), nullptr, 10));
  }
  // Directory order is unspecified. The sort is by number, so 9 comes before 10.
  std::sort(pids.begin(), pids.end());
  return pids;
}

std::string ReadExecutablePath(const std::string& exe_link) {
  constexpr char kDeletedSuffix[] = " (deleted)";
  constexpr size_t kDeletedLength = sizeof(kDeletedSuffix) - 1;
  char target[PATH_MAX];
  ssize_t length = readlink(exe_link.c_str(), target, sizeof(target));
  // readlink adds no NUL and cuts a long target silently, so a full buffer is taken as cut off.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof(target)) return "";
  std::string path(target, static_cast<size_t>(length));
  if (path.size() >= kDeletedLength &&
      path.compare(path.size() - kDeletedLength, kDeletedLength,
                   kDeletedSuffix) == 0) {
    path.resize(path.size() - kDeletedLength);
  }
  return path;
}

}  // namespace kiosk
