#ifndef KIOSK_SYSTEM_CHECK_CHECK_RESULT_H_
#define KIOSK_SYSTEM_CHECK_CHECK_RESULT_H_

#include <string>
#include <vector>

namespace kiosk {

// How a fact of the session bears on the lockdown: fine, weaker than it
// could be, or in the way of the test.
enum class Verdict { kOk, kWarning, kRefused };

// One fact that `lumora --check` reports.
struct CheckResult {
  std::string subject;
  Verdict verdict = Verdict::kOk;
  std::string detail;
};

bool operator==(const CheckResult& a, const CheckResult& b);

// "ok", "warning" or "refused".
const char* VerdictName(Verdict verdict);

// One line without its end, the verdict first and padded so that the
// subjects line up: "ok       session: x11, window manager Openbox".
std::string FormatCheckLine(const CheckResult& result);

// Every result's line, then a summary line with the count of each verdict,
// each line ended with "\n".
std::string FormatCheckReport(const std::vector<CheckResult>& results);

// 0 when no result is refused, 1 otherwise.
int CheckExitStatus(const std::vector<CheckResult>& results);

}  // namespace kiosk

#endif  // KIOSK_SYSTEM_CHECK_CHECK_RESULT_H_
