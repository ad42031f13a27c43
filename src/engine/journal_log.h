#ifndef ENGINE_JOURNAL_LOG_H_
#define ENGINE_JOURNAL_LOG_H_

#include <string>
#include <vector>

#include "engine/logging.h"

namespace engine {

// The name the journal files log entries under, as `journalctl -t` takes
// it; snapsweep logs under its own name the same way.
inline constexpr char kLogIdentifier[] = "lumora";

struct JournalField {
  std::string key;
  std::string value;
};

// The syslog priority of a severity, as GLib gives its own levels: entries
// shown by default (INFO, like GLib's messages) are notices (5), detail is
// debug (7), then warning (4), error (3) and critical (2).
int JournalPriority(LogSeverity severity);

// The fields of one entry: MESSAGE, PRIORITY, CODE_FILE, CODE_LINE,
// CODE_FUNC, SYSLOG_IDENTIFIER and GLIB_DOMAIN (both kLogIdentifier).
std::vector<JournalField> JournalFields(LogSeverity severity,
                                        const std::string& file, int line,
                                        const std::string& function,
                                        const std::string& message);

// True when standard error is a stream to the system journal, as when a
// systemd unit runs the program.
bool IsStandardErrorJournal();

// Sends one entry to the journal; false when it did not take it.
bool WriteJournalEntry(const std::vector<JournalField>& fields);

}  // namespace engine

#endif  // ENGINE_JOURNAL_LOG_H_
