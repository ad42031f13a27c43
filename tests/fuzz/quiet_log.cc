// Fuzz targets log on every bad input; writing millions of lines would
// cost most of the run. Fatal entries still reach standard error.
#include "engine/logging.h"

namespace {

const bool kQuiet = [] {
  engine::SetLogHandlerForTesting(
      [](engine::LogSeverity, const std::string&, int, const std::string&) {});
  return true;
}();

}  // namespace
