#ifndef TOOLS_SNAPSWEEP_SWEEP_LOG_H_
#define TOOLS_SNAPSWEEP_SWEEP_LOG_H_

#include <glib.h>

namespace snapsweep {

// Sends every log entry of the process, GLib's own included, to the system
// journal when standard error is connected to it, and otherwise to standard
// error as "<local time> snapsweep[<pid>]: <message>". Call once, first.
void InstallLogWriter();

// One entry at `level` with its source location, which the journal keeps
// as CODE_FILE, CODE_LINE and CODE_FUNC, as the kiosk's entries have them.
void LogAt(GLogLevelFlags level, const char* file, int line,
           const char* function, const char* format, ...) G_GNUC_PRINTF(5, 6);

}  // namespace snapsweep

// One line of the program's progress (a notice in the journal).
#define SWEEP_LOG_MESSAGE(...)                                         \
  snapsweep::LogAt(G_LOG_LEVEL_MESSAGE, __FILE__, __LINE__, G_STRFUNC, \
                   __VA_ARGS__)

// One line about something that kept the program from doing its work.
#define SWEEP_LOG_WARNING(...)                                         \
  snapsweep::LogAt(G_LOG_LEVEL_WARNING, __FILE__, __LINE__, G_STRFUNC, \
                   __VA_ARGS__)

#endif  // TOOLS_SNAPSWEEP_SWEEP_LOG_H_
