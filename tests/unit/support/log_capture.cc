#include "support/log_capture.h"

namespace test_support {

LogCapture::LogCapture() {
  engine::SetLogHandlerForTesting([this](engine::LogSeverity severity,
                                         const std::string&, int,
                                         const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back({severity, message});
  });
}

LogCapture::~LogCapture() { engine::SetLogHandlerForTesting(nullptr); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const Entry& entry : entries_) lines.push_back(entry.message);
  return lines;
}

std::vector<std::string> LogCapture::Lines(engine::LogSeverity severity) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const Entry& entry : entries_) {
    if (entry.severity == severity) lines.push_back(entry.message);
  }
  return lines;
}

bool LogCapture::HasLineStartingWith(const std::string& prefix) const {
  for (const std::string& line : Lines()) {
    if (line.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

}  // namespace test_support
