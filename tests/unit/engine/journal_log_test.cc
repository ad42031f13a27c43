/*
 * Checks how a log entry becomes journal fields, and which syslog priority each severity gets.
 */
#include "engine/journal_log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

TEST(JournalLogTest, SeveritiesMapToSyslogPriorities) {
  // Syslog numbers fall as urgency rises. Info maps to 5 (notice), not to 6 (informational).
  const std::pair<LogSeverity, int> cases[] = {
      {LOGSEVERITY_VERBOSE, 7}, {LOGSEVERITY_INFO, 5},
      {LOGSEVERITY_WARNING, 4}, {LOGSEVERITY_ERROR, 3},
      {LOGSEVERITY_FATAL, 2},
  };
  for (const auto& [severity, priority] : cases) {
    EXPECT_EQ(priority, JournalPriority(severity)) << severity;
  }
}

TEST(JournalLogTest, FieldsCarryTextPrioritySourceAndIdentifier) {
  std::map<std::string, std::string> fields;
  for (const JournalField& field :
       JournalFields(LOGSEVERITY_ERROR, "client.cc", 42, "OnQuery",
                     "Main frame load failed: x")) {
    // The map would hide a repeated key, so a failed insertion is reported here.
    EXPECT_TRUE(fields.emplace(field.key, field.value).second) << field.key;
  }
  const std::map<std::string, std::string> expected = {
      {"MESSAGE", "Main frame load failed: x"},
      {"PRIORITY", "3"},
      {"CODE_FILE", "client.cc"},
      {"CODE_LINE", "42"},
      {"CODE_FUNC", "OnQuery"},
      {"SYSLOG_IDENTIFIER", "lumora"},
      {"GLIB_DOMAIN", "lumora"},
  };
  // Comparing whole maps also catches a missing or an extra field; order does not matter.
  EXPECT_EQ(expected, fields);
}

}  // namespace
}  // namespace engine
