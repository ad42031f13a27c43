#include "kiosk/lockdown/keyboard_lock_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kiosk/lockdown/page_covers.h"
#include "lockdown_fixture.h"
#include "support/log_capture.h"

namespace kiosk {
namespace {

const std::string kKeyboardText = CoverText(CoverReason::kKeyboardLockNotHeld);
const std::string kFocusText = CoverText(CoverReason::kFocusLost);

class KeyboardLockWatchTest : public LockdownFixture, public testing::Test {
 protected:
  KeyboardLockWatchTest()
      : window_(browser_->GetHost()->GetWindowHandle()),
        session_(platform_.CreateAssessmentSession(window_, {})),
        watch_(std::make_unique<KeyboardLockWatch>(browser_, *session_)) {}

  int Requests() const {
    return std::count(platform_.calls.begin(), platform_.calls.end(),
                      "requestKeyboardLock");
  }
  int LogCount(const std::string& line) const {
    std::vector<std::string> lines = log_.Lines();
    return std::count(lines.begin(), lines.end(), line);
  }
  bool Covered() const { return platform_.LayersOf(window_) == 2; }
  std::string Text() const { return platform_.CoverTextOf(window_); }

  test_support::LogCapture log_;
  const engine::WindowHandle window_;
  std::unique_ptr<AssessmentSession> session_;
  std::unique_ptr<KeyboardLockWatch> watch_;
};

TEST_F(KeyboardLockWatchTest, NotHeldCoversWithAnExplanationUntilHeld) {
  EXPECT_EQ(watch_.get(), platform_.session_observer);
  watch_->OnKeyboardLockNotHeld("waiting for the desktop to allow it");
  // Reported again, as a grab retried on a timer does: one line.
  watch_->OnKeyboardLockNotHeld("waiting for the desktop to allow it");
  EXPECT_TRUE(Covered());
  EXPECT_FALSE(kKeyboardText.empty());
  EXPECT_EQ(kKeyboardText, Text());
  EXPECT_EQ(1, LogCount("Keyboard lock not held: waiting for the desktop to "
                        "allow it"));
  // Never held: the session, not the watch, asks again.
  EXPECT_EQ(0, Requests());

  watch_->OnKeyboardLockNotHeld("another program holds the keyboard");
  EXPECT_EQ(1, LogCount("Keyboard lock not held: another program holds the "
                        "keyboard"));

  watch_->OnKeyboardLockHeld();
  watch_->OnKeyboardLockHeld();
  EXPECT_FALSE(Covered());
  EXPECT_EQ(1, LogCount("Keyboard lock held"));
  EXPECT_EQ(0, Requests());
  EXPECT_TRUE(platform_.sheets.empty());
}

TEST_F(KeyboardLockWatchTest, ALostLockIsAskedForAgainOnceAtOnce) {
  watch_->OnKeyboardLockHeld();
  watch_->OnKeyboardLockNotHeld("the desktop took its shortcuts back");
  EXPECT_EQ(1, Requests());
  EXPECT_TRUE(Covered());
  // The new request's own reports ask nothing more.
  watch_->OnKeyboardLockNotHeld("waiting for the desktop to allow it");
  EXPECT_EQ(1, Requests());
  watch_->OnKeyboardLockHeld();
  EXPECT_FALSE(Covered());
  // Lost again later: asked again, once.
  watch_->OnKeyboardLockNotHeld("the desktop took its shortcuts back");
  EXPECT_EQ(2, Requests());
}

TEST_F(KeyboardLockWatchTest, ALockLostWhileAwayIsAskedForOnTheReturn) {
  watch_->OnKeyboardLockHeld();
  watch_->OnFocusChanged(false);
  watch_->OnKeyboardLockNotHeld("the desktop took its shortcuts back");
  EXPECT_EQ(0, Requests());
  watch_->OnFocusChanged(true);
  EXPECT_EQ(1, Requests());
  // Still covered, for the lock alone now.
  EXPECT_TRUE(Covered());
  EXPECT_EQ(kKeyboardText, Text());
  watch_->OnFocusChanged(false);
  watch_->OnFocusChanged(true);
  EXPECT_EQ(1, Requests());
}

TEST_F(KeyboardLockWatchTest, ARefusalIsAskedAgainOnlyWhenTheStudentSays) {
  watch_->OnKeyboardLockHeld();
  watch_->OnKeyboardLockRefused("the desktop refused it");
  watch_->OnKeyboardLockRefused("the desktop refused it");
  EXPECT_TRUE(Covered());
  EXPECT_EQ(1, LogCount("Keyboard lock not held: the desktop refused it"));
  EXPECT_EQ(0, Requests());
  ASSERT_EQ(1u, platform_.sheets.size());
  const PermissionSheetContent& content = platform_.sheets[0].content;
  EXPECT_EQ(window_, platform_.sheets[0].window);
  EXPECT_NE(std::string::npos,
            content.informative_text.find("the desktop refused it"));
  ASSERT_EQ(2u, content.buttons.size());
  EXPECT_EQ("Try again", content.buttons[0].title);
  EXPECT_EQ("Exit Lumora", content.buttons[1].title);

  platform_.Press(KeyboardLockWatch::kTryAgainCode);
  EXPECT_EQ(1, Requests());
  watch_->OnKeyboardLockNotHeld("waiting for the desktop to allow it");
  // Refused again: a new sheet, and still no request of the kiosk's own.
  watch_->OnKeyboardLockRefused("the desktop refused it");
  EXPECT_EQ(2u, platform_.sheets.size());
  EXPECT_EQ(1, Requests());
  EXPECT_TRUE(browser_->host()->close_requests().empty());
}

TEST_F(KeyboardLockWatchTest, ExitOnTheRefusalClosesTheBrowser) {
  watch_->OnKeyboardLockRefused("the desktop refused it");
  platform_.Press(KeyboardLockWatch::kExitCode);
  EXPECT_EQ(std::vector<bool>{false}, browser_->host()->close_requests());
  EXPECT_EQ(0, Requests());
}

TEST_F(KeyboardLockWatchTest, ALockGrantedWhileTheSheetShowsClosesIt) {
  watch_->OnKeyboardLockRefused("the desktop refused it");
  watch_->OnKeyboardLockHeld();
  EXPECT_EQ(1, std::count(platform_.calls.begin(), platform_.calls.end(),
                          "AnswerSheet"));
  EXPECT_EQ(0, Requests());
  EXPECT_FALSE(Covered());
}

TEST_F(KeyboardLockWatchTest, FocusLostCoversWithItsOwnExplanation) {
  watch_->OnFocusChanged(true);  // no change: nothing
  EXPECT_FALSE(Covered());
  EXPECT_TRUE(log_.Lines().empty());

  watch_->OnFocusChanged(false);
  EXPECT_TRUE(Covered());
  EXPECT_EQ(kFocusText, Text());
  EXPECT_EQ(1, LogCount("The kiosk lost the focus to another window"));

  // Both: the lock explains first; once held, the focus does.
  watch_->OnKeyboardLockNotHeld("waiting for the desktop to allow it");
  EXPECT_EQ(kKeyboardText, Text());
  watch_->OnKeyboardLockHeld();
  EXPECT_TRUE(Covered());
  EXPECT_EQ(kFocusText, Text());

  watch_->OnFocusChanged(true);
  EXPECT_FALSE(Covered());
  EXPECT_EQ(1, LogCount("The kiosk has the focus again"));
}

TEST_F(KeyboardLockWatchTest, TheScreenshotCoverStaysPlainAndStaysUp) {
  SetPageCovered(window_, CoverReason::kScreenshotChord, true);
  EXPECT_EQ("", Text());
  watch_->OnFocusChanged(false);
  EXPECT_EQ(kFocusText, Text());
  watch_->OnFocusChanged(true);
  EXPECT_TRUE(Covered());
  EXPECT_EQ("", Text());
  SetPageCovered(window_, CoverReason::kScreenshotChord, false);
  EXPECT_FALSE(Covered());
}

TEST_F(KeyboardLockWatchTest, ItsCoversAndItsSheetGoWithIt) {
  watch_->OnFocusChanged(false);
  watch_->OnKeyboardLockRefused("the desktop refused it");
  watch_.reset();
  EXPECT_FALSE(Covered());
  EXPECT_EQ(nullptr, platform_.session_observer);
  // A sheet answered after the watch has gone asks nothing.
  platform_.Press(KeyboardLockWatch::kTryAgainCode);
  EXPECT_EQ(0, Requests());
}

}  // namespace
}  // namespace kiosk
