#include "kiosk/system_check/check_result.h"

#include <algorithm>

namespace kiosk {
namespace {

// The longest verdict name and two spaces.
constexpr size_t kVerdictColumn = 9;

int Count(const std::vector<CheckResult>& results, Verdict verdict) {
  return static_cast<int>(std::count_if(results.begin(), results.end(),
                                        [verdict](const CheckResult& result) {
                                          return result.verdict == verdict;
                                        }));
}

}  // namespace

bool operator==(const CheckResult& a, const CheckResult& b) {
  return a.subject == b.subject && a.verdict == b.verdict &&
         a.detail == b.detail;
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kOk:
      return "ok";
    case Verdict::kWarning:
      return "warning";
    case Verdict::kRefused:
      return "refused";
  }
  return "";
}

std::string FormatCheckLine(const CheckResult& result) {
  std::string line = VerdictName(result.verdict);
  line.resize(kVerdictColumn, ' ');
  return line + result.subject + ": " + result.detail;
}

std::string FormatCheckReport(const std::vector<CheckResult>& results) {
  std::string report;
  for (const CheckResult& result : results) {
    report += FormatCheckLine(result) + "\n";
  }
  const int warnings = Count(results, Verdict::kWarning);
  const int refused = Count(results, Verdict::kRefused);
  report += std::to_string(Count(results, Verdict::kOk)) + " ok, " +
            std::to_string(warnings) +
            (warnings == 1 ? " warning, " : " warnings, ") +
            std::to_string(refused) + " refused: " +
            (refused == 0 ? "the test can be taken in this session\n"
                          : "the test cannot be taken in this session as it "
                            "is\n");
  return report;
}

int CheckExitStatus(const std::vector<CheckResult>& results) {
  return Count(results, Verdict::kRefused) == 0 ? 0 : 1;
}

}  // namespace kiosk
