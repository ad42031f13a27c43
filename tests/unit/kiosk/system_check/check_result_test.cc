/*
 * Fixes the wording of the check report and the exit status that goes with it. Single lines are
 * compared with literals; whole reports are then put together from such lines and a summary.
 */
#include "kiosk/system_check/check_result.h"

#include <gtest/gtest.h>

#include <vector>

namespace kiosk {
namespace {

TEST(CheckResultTest, LinesStartWithTheVerdictAndAlignTheSubjects) {
  // The verdict is padded to nine columns, so "ok" gets seven spaces and "warning" two.
  EXPECT_EQ("ok       session: x11, window manager Openbox",
            FormatCheckLine(
                {"session", Verdict::kOk, "x11, window manager Openbox"}));
  EXPECT_EQ("warning  exam session: not in it",
            FormatCheckLine({"exam session", Verdict::kWarning, "not in it"}));
  EXPECT_EQ("refused  camera: not granted",
            FormatCheckLine({"camera", Verdict::kRefused, "not granted"}));
}

TEST(CheckResultTest, ReportEndsWithTheCountsAndTheExitStatusFollowsRefusals) {
  struct Case {
    std::vector<Verdict> verdicts;
    const char* summary;
    int exit_status;
  };
  // Warnings alone leave the exit status at 0; a single refusal makes it 1 and changes the closing
  // sentence. The count also decides between "1 warning" and "2 warnings".
  const Case cases[] = {
      {{},
       "0 ok, 0 warnings, 0 refused: the test can be taken in this session",
       0},
      {{Verdict::kOk, Verdict::kWarning, Verdict::kOk},
       "2 ok, 1 warning, 0 refused: the test can be taken in this session",
       0},
      {{Verdict::kWarning, Verdict::kRefused, Verdict::kWarning},
       "0 ok, 2 warnings, 1 refused: the test cannot be taken in this session "
       "as it is",
       1},
  };
  for (const Case& c : cases) {
    std::vector<CheckResult> results;
    std::string expected;
    for (Verdict verdict : c.verdicts) {
      results.push_back({"fact", verdict, "detail"});
      // The line format is covered above, so this checks the order, the line ends and the summary.
      expected += FormatCheckLine(results.back()) + "\n";
    }
    SCOPED_TRACE(c.summary);
    EXPECT_EQ(expected + c.summary + "\n", FormatCheckReport(results));
    EXPECT_EQ(c.exit_status, CheckExitStatus(results));
  }
}

}  // namespace
}  // namespace kiosk
