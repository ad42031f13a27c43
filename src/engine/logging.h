#ifndef ENGINE_LOGGING_H_
#define ENGINE_LOGGING_H_

#include <functional>
#include <sstream>
#include <string>

namespace engine {

enum LogSeverity {
  LOGSEVERITY_INFO = 0,
  LOGSEVERITY_WARNING = 1,
  LOGSEVERITY_ERROR = 2,
  LOGSEVERITY_FATAL = 3,
};

// One log entry; written when the object goes out of scope. Lines carry the
// time, process id, thread id, source file and line, like:
//   [1234:1240:1213/183512.123456:INFO:client.cc(42)] text
// Control characters in the text are escaped so that one entry is always
// one line, whatever a page put into it.
class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  LogSeverity severity_;
  std::ostringstream stream_;
};

// Verbose level for VLOG; entries with a level at or below it are written.
int GetVlogLevel();

// Receives every entry instead of standard error; for tests.
using LogHandler = std::function<void(LogSeverity severity,
                                      const std::string& file, int line,
                                      const std::string& message)>;
void SetLogHandlerForTesting(LogHandler handler);

// Formats and writes an entry (exposed for the engine's own sinks).
void WriteLogEntry(const char* file, int line, LogSeverity severity,
                   const std::string& message);

}  // namespace engine

#define ENGINE_LOG_INFO engine::LOGSEVERITY_INFO
#define ENGINE_LOG_WARNING engine::LOGSEVERITY_WARNING
#define ENGINE_LOG_ERROR engine::LOGSEVERITY_ERROR
#define ENGINE_LOG_FATAL engine::LOGSEVERITY_FATAL

#define LOG(severity) \
  engine::LogMessage(__FILE__, __LINE__, ENGINE_LOG_##severity).stream()
#define VLOG(level)                     \
  if ((level) > engine::GetVlogLevel()) \
    ;                                   \
  else                                  \
    engine::LogMessage(__FILE__, __LINE__, engine::LOGSEVERITY_INFO).stream()

#endif  // ENGINE_LOGGING_H_
