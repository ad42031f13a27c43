#ifndef ENGINE_LOGGING_H_
#define ENGINE_LOGGING_H_

#include <functional>
#include <sstream>
#include <string>

namespace engine {

enum LogSeverity {
  // Detail written only on request (VLOG above level 0).
  LOGSEVERITY_VERBOSE = -1,
  LOGSEVERITY_INFO = 0,
  LOGSEVERITY_WARNING = 1,
  LOGSEVERITY_ERROR = 2,
  LOGSEVERITY_FATAL = 3,
};

// The environment variable that asks for detail in the log: set to 1,
// VLOG entries above level 0 are written too.
inline constexpr char kVerboseLogVariable[] = "LUMORA_DEBUG";

// One log entry; written when the object goes out of scope. When standard
// error is the system journal the entry goes there with its priority and
// source location as fields (see journal_log.h); otherwise standard error
// gets lines with the time, process id, thread id, source file and line:
//   [1234:1240:1213/183512.123456:INFO:client.cc(42)] text
// Control characters in the text are escaped so that one entry is always
// one line, whatever a page put into it.
class LogMessage {
 public:
  LogMessage(const char* file, int line, const char* function,
             LogSeverity severity);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  const char* file_;
  int line_;
  const char* function_;
  LogSeverity severity_;
  std::ostringstream stream_;
};

// Verbose level for VLOG; entries with a level at or below it are written.
// 0, or 1 when kVerboseLogVariable is 1.
int GetVlogLevel();

// Receives every entry instead of standard error; for tests.
using LogHandler =
    std::function<void(LogSeverity severity, const std::string& file, int line,
                       const std::string& message)>;
void SetLogHandlerForTesting(LogHandler handler);

// Formats and writes an entry (exposed for the engine's own sinks).
void WriteLogEntry(const char* file, int line, const char* function,
                   LogSeverity severity, const std::string& message);

}  // namespace engine

#define ENGINE_LOG_INFO engine::LOGSEVERITY_INFO
#define ENGINE_LOG_WARNING engine::LOGSEVERITY_WARNING
#define ENGINE_LOG_ERROR engine::LOGSEVERITY_ERROR
#define ENGINE_LOG_FATAL engine::LOGSEVERITY_FATAL

#define LOG(severity)                                                     \
  engine::LogMessage(__FILE__, __LINE__, __func__, ENGINE_LOG_##severity) \
      .stream()
// VLOG(0) is an ordinary INFO entry; higher levels are detail.
#define VLOG(level)                                                           \
  if ((level) > engine::GetVlogLevel())                                       \
    ;                                                                         \
  else                                                                        \
    engine::LogMessage(                                                       \
        __FILE__, __LINE__, __func__,                                         \
        (level) > 0 ? engine::LOGSEVERITY_VERBOSE : engine::LOGSEVERITY_INFO) \
        .stream()

#endif  // ENGINE_LOGGING_H_
