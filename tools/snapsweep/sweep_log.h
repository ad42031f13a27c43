#ifndef TOOLS_SNAPSWEEP_SWEEP_LOG_H_
#define TOOLS_SNAPSWEEP_SWEEP_LOG_H_

#include <glib.h>

namespace snapsweep {

// Sends every log entry of the process, GLib's own included, to the system
// journal when standard error is connected to it, and otherwise to standard
// error as "<local time> snapsweep[<pid>]: <message>". Call once, first.
void InstallLogWriter();

// One line of the program's progress.
void LogMessage(const char* format, ...) G_GNUC_PRINTF(1, 2);

// One line about something that kept the program from doing its work.
void LogWarning(const char* format, ...) G_GNUC_PRINTF(1, 2);

}  // namespace snapsweep

#endif  // TOOLS_SNAPSWEEP_SWEEP_LOG_H_
