#ifndef KIOSK_SYSTEM_RUNNING_PROGRAMS_H_
#define KIOSK_SYSTEM_RUNNING_PROGRAMS_H_

#include <string>
#include <vector>

namespace kiosk {

// Which of the programs named in `names` run now, of any user whose
// processes the kiosk can see: each name once, in the order of the first
// process found running it (by process id). A process runs a program when
// the name equals, exactly, its executable's base name, the base name of
// its first argument, or its kernel name ("comm", which the kernel cuts to
// 15 characters: a longer name matches a comm that is its first 15). The
// executable of another user's process cannot be read; its first argument
// and comm can. Any thread; reads the process table each time.
std::vector<std::string> FindRunningPrograms(
    const std::vector<std::string>& names);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_RUNNING_PROGRAMS_H_
