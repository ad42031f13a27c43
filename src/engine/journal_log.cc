#include "engine/journal_log.h"

#include <glib.h>
#include <unistd.h>

namespace engine {

int JournalPriority(LogSeverity severity) {
  switch (severity) {
    case LOGSEVERITY_VERBOSE:
      return 7;
    case LOGSEVERITY_INFO:
      return 5;
    case LOGSEVERITY_WARNING:
      return 4;
    case LOGSEVERITY_ERROR:
      return 3;
    case LOGSEVERITY_FATAL:
      return 2;
  }
  return 5;
}

std::vector<JournalField> JournalFields(LogSeverity severity,
                                        const std::string& file, int line,
                                        const std::string& function,
                                        const std::string& message) {
  return {
      {"MESSAGE", message},
      {"PRIORITY", std::to_string(JournalPriority(severity))},
      {"CODE_FILE", file},
      {"CODE_LINE", std::to_string(line)},
      {"CODE_FUNC", function},
      {"SYSLOG_IDENTIFIER", kLogIdentifier},
      {"GLIB_DOMAIN", kLogIdentifier},
  };
}

bool IsStandardErrorJournal() {
  return g_log_writer_is_journald(STDERR_FILENO);
}

bool WriteJournalEntry(const std::vector<JournalField>& fields) {
  std::vector<GLogField> entry;
  entry.reserve(fields.size());
  for (const JournalField& field : fields) {
    entry.push_back({field.key.c_str(), field.value.data(),
                     static_cast<gssize>(field.value.size())});
  }
  // The journal writer sends the fields as they are; the level is unused.
  return g_log_writer_journald(G_LOG_LEVEL_MESSAGE, entry.data(), entry.size(),
                               nullptr) == G_LOG_WRITER_HANDLED;
}

}  // namespace engine
