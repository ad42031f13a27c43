#include "kiosk/lockdown/keyboard_lock_watch.h"

#include <utility>

#include "engine/browser_host.h"
#include "engine/logging.h"
#include "engine/thread.h"
#include "kiosk/lockdown/kiosk_platform.h"
#include "kiosk/lockdown/kiosk_window_control.h"

namespace kiosk {

KeyboardLockWatch::KeyboardLockWatch(engine::RefPtr<engine::Browser> browser,
                                     AssessmentSession& session)
    : browser_(std::move(browser)),
      session_(session),
      self_(std::make_shared<KeyboardLockWatch*>(this)) {
  ENGINE_REQUIRE_UI_THREAD();
  session_.setObserver(this);
}

KeyboardLockWatch::~KeyboardLockWatch() {
  ENGINE_REQUIRE_UI_THREAD();
  session_.setObserver(nullptr);
  *self_ = nullptr;
  Cover(CoverReason::kKeyboardLockNotHeld, false);
  Cover(CoverReason::kFocusLost, false);
}

void KeyboardLockWatch::OnKeyboardLockHeld() {
  ENGINE_REQUIRE_UI_THREAD();
  if (lock_ != Lock::kHeld) LOG(INFO) << "Keyboard lock held";
  lock_ = Lock::kHeld;
  reason_.clear();
  ask_on_focus_ = false;
  Cover(CoverReason::kKeyboardLockNotHeld, false);
  // The refusal is out of date; its response sees the lock held.
  if (sheet_shown_) {
    GetKioskPlatform().GetPermissionSheet().Answer(kTryAgainCode);
  }
}

void KeyboardLockWatch::OnKeyboardLockNotHeld(const std::string& reason) {
  ENGINE_REQUIRE_UI_THREAD();
  const bool was_held = lock_ == Lock::kHeld;
  EnterNotHeld(Lock::kNotHeld, reason);
  // Only a loss is asked for again here: the session itself retries what
  // can succeed without the student, and asking after every report would
  // never end.
  if (was_held) AskAgain();
}

void KeyboardLockWatch::OnKeyboardLockRefused(const std::string& reason) {
  ENGINE_REQUIRE_UI_THREAD();
  EnterNotHeld(Lock::kRefused, reason);
  ask_on_focus_ = false;
  ShowRefusal(reason);
}

void KeyboardLockWatch::OnFocusChanged(bool has_focus) {
  ENGINE_REQUIRE_UI_THREAD();
  if (has_focus == has_focus_) return;
  has_focus_ = has_focus;
  if (has_focus) {
    LOG(INFO) << "The kiosk has the focus again";
  } else {
    LOG(INFO) << "The kiosk lost the focus to another window";
  }
  Cover(CoverReason::kFocusLost, !has_focus);
  if (has_focus && std::exchange(ask_on_focus_, false)) {
    session_.requestKeyboardLock();
  }
}

PermissionSheetContent KeyboardLockWatch::BuildSheetContent(
    const std::string& reason) {
  PermissionSheetContent content;
  content.message_text = "Allow Lumora to lock the keyboard for the test";
  content.informative_text =
      "The keyboard lock was refused (" + reason +
      "). Lumora needs it so that the desktop's shortcuts stay out of the "
      "test. Press \"Try again\" and choose Allow when your computer asks.";
  content.buttons = {{kTryAgainCode, "Try again", true},
                     {kExitCode, "Exit Lumora", true}};
  return content;
}

void KeyboardLockWatch::EnterNotHeld(Lock lock, const std::string& reason) {
  if (lock_ != lock || reason_ != reason) {
    LOG(INFO) << "Keyboard lock not held: " << reason;
  }
  lock_ = lock;
  reason_ = reason;
  Cover(CoverReason::kKeyboardLockNotHeld, true);
}

void KeyboardLockWatch::AskAgain() {
  // The desktop may grant the lock only to the window that has the focus.
  if (has_focus_) {
    session_.requestKeyboardLock();
  } else {
    ask_on_focus_ = true;
  }
}

void KeyboardLockWatch::ShowRefusal(const std::string& reason) {
  if (sheet_shown_) return;
  sheet_shown_ = true;
  std::weak_ptr<KeyboardLockWatch*> weak = self_;
  GetKioskPlatform().GetPermissionSheet().Show(
      WindowOf(browser_), BuildSheetContent(reason), [weak](int code) {
        std::shared_ptr<KeyboardLockWatch*> self = weak.lock();
        if (self && *self) (*self)->OnSheetAnswered(code);
      });
}

void KeyboardLockWatch::OnSheetAnswered(int code) {
  sheet_shown_ = false;
  if (code == kExitCode) {
    // Closing the main browser ends the kiosk.
    if (browser_) browser_->GetHost()->TryCloseBrowser();
    return;
  }
  // "Try again", or the sheet dismissed another way: each is the student's
  // own step, so one request per answer.
  if (lock_ != Lock::kHeld) session_.requestKeyboardLock();
}

void KeyboardLockWatch::Cover(CoverReason reason, bool covered) {
  engine::WindowHandle window = WindowOf(browser_);
  // A windowless page shows nothing to cover.
  if (window) SetPageCovered(window, reason, covered);
}

}  // namespace kiosk
