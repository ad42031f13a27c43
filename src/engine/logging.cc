#include "engine/logging.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/journal_log.h"

namespace engine {
namespace {

std::mutex& HandlerMutex() {
  static std::mutex mutex;
  return mutex;
}

LogHandler& Handler() {
  static LogHandler handler;
  return handler;
}

const char* SeverityName(LogSeverity severity) {
  switch (severity) {
    case LOGSEVERITY_VERBOSE:
      return "VERBOSE";
    case LOGSEVERITY_INFO:
      return "INFO";
    case LOGSEVERITY_WARNING:
      return "WARNING";
    case LOGSEVERITY_ERROR:
      return "ERROR";
    case LOGSEVERITY_FATAL:
      return "FATAL";
  }
  return "INFO";
}

// Asked once: every log line carries them.
int ProcessId() {
  static const int pid = static_cast<int>(getpid());
  return pid;
}

long ThreadId() {
  thread_local const long tid = static_cast<long>(syscall(SYS_gettid));
  return tid;
}

const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '/') base = p + 1;
  }
  return base;
}

std::string EscapeControlCharacters(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 && c != '\t') {
      char buf[8];
      std::snprintf(buf, sizeof(buf), "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

LogMessage::LogMessage(const char* file, int line, const char* function,
                       LogSeverity severity)
    : file_(file), line_(line), function_(function), severity_(severity) {}

LogMessage::~LogMessage() {
  WriteLogEntry(file_, line_, function_, severity_, stream_.str());
  if (severity_ == LOGSEVERITY_FATAL) std::abort();
}

int GetVlogLevel() {
  static const int level = [] {
    const char* value = std::getenv(kVerboseLogVariable);
    return value && std::strcmp(value, "1") == 0 ? 1 : 0;
  }();
  return level;
}

void SetLogHandlerForTesting(LogHandler handler) {
  std::lock_guard<std::mutex> lock(HandlerMutex());
  Handler() = std::move(handler);
}

void WriteLogEntry(const char* file, int line, const char* function,
                   LogSeverity severity, const std::string& message) {
  {
    std::lock_guard<std::mutex> lock(HandlerMutex());
    if (Handler()) {
      Handler()(severity, BaseName(file), line, message);
      // A fatal entry is written below as well: the process ends with it,
      // and a test's handler would hide why.
      if (severity != LOGSEVERITY_FATAL) return;
    }
  }
  // Asked once: a process's standard error does not change its kind.
  static const bool to_journal = IsStandardErrorJournal();
  if (to_journal &&
      WriteJournalEntry(JournalFields(severity, BaseName(file), line, function,
                                      EscapeControlCharacters(message)))) {
    return;
  }
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm local;
  localtime_r(&tv.tv_sec, &local);
  char prefix[160];
  std::snprintf(prefix, sizeof(prefix),
                "[%d:%ld:%02d%02d/%02d%02d%02d.%06ld:%s:%s(%d)] ", ProcessId(),
                ThreadId(), local.tm_mon + 1, local.tm_mday, local.tm_hour,
                local.tm_min, local.tm_sec, static_cast<long>(tv.tv_usec),
                SeverityName(severity), BaseName(file), line);
  std::string entry = prefix + EscapeControlCharacters(message) + "\n";
  // One write per entry so that lines of concurrent threads never interleave.
  ssize_t ignored = write(STDERR_FILENO, entry.data(), entry.size());
  (void)ignored;
}

}  // namespace engine
