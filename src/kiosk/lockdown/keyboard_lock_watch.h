#ifndef KIOSK_LOCKDOWN_KEYBOARD_LOCK_WATCH_H_
#define KIOSK_LOCKDOWN_KEYBOARD_LOCK_WATCH_H_

#include <memory>
#include <string>

#include "engine/browser.h"
#include "engine/ref_counted.h"
#include "kiosk/lockdown/assessment_session.h"
#include "kiosk/lockdown/page_covers.h"
#include "kiosk/lockdown/permission_sheet.h"

namespace kiosk {

// Keeps `browser`'s page covered while `session` reports that the kiosk
// does not hold the keyboard lock or does not have the focus, and logs each
// change. A lock that was held and is lost is asked for again at once (on
// the next focus-in when the kiosk is away); a lock refused is asked for
// again only when the student presses "Try again" on a sheet, so that a
// refusal never turns into a loop of requests. Reports to itself for its
// lifetime; the page shows again when it goes. UI thread.
class KeyboardLockWatch : public AssessmentSession::Observer {
 public:
  static constexpr int kTryAgainCode = 1;
  static constexpr int kExitCode = 2;

  KeyboardLockWatch(engine::RefPtr<engine::Browser> browser,
                    AssessmentSession& session);
  ~KeyboardLockWatch() override;

  KeyboardLockWatch(const KeyboardLockWatch&) = delete;
  KeyboardLockWatch& operator=(const KeyboardLockWatch&) = delete;

  // AssessmentSession::Observer
  void OnKeyboardLockHeld() override;
  void OnKeyboardLockNotHeld(const std::string& reason) override;
  void OnKeyboardLockRefused(const std::string& reason) override;
  void OnFocusChanged(bool has_focus) override;

  static PermissionSheetContent BuildSheetContent(const std::string& reason);

 private:
  enum class Lock { kUnknown, kHeld, kNotHeld, kRefused };

  // Logs `reason` when it or the state is new, and covers the page.
  void EnterNotHeld(Lock lock, const std::string& reason);
  void AskAgain();
  void ShowRefusal(const std::string& reason);
  void OnSheetAnswered(int code);
  void Cover(CoverReason reason, bool covered);

  engine::RefPtr<engine::Browser> browser_;
  AssessmentSession& session_;
  Lock lock_ = Lock::kUnknown;
  std::string reason_;
  bool has_focus_ = true;
  // A lock lost while the kiosk was away, asked for again on its return.
  bool ask_on_focus_ = false;
  bool sheet_shown_ = false;
  // The sheet's answer may come after the watch has gone.
  std::shared_ptr<KeyboardLockWatch*> self_;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_KEYBOARD_LOCK_WATCH_H_
