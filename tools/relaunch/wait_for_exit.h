#ifndef TOOLS_RELAUNCH_WAIT_FOR_EXIT_H_
#define TOOLS_RELAUNCH_WAIT_FOR_EXIT_H_

#include <sys/types.h>

// Blocks until the process `pid` has ended; a process that has ended but
// not yet been reaped by its parent counts as ended.
void WaitForExit(pid_t pid);

#endif  // TOOLS_RELAUNCH_WAIT_FOR_EXIT_H_
