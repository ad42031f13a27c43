#ifndef KIOSK_LOCKDOWN_ASSESSMENT_SESSION_H_
#define KIOSK_LOCKDOWN_ASSESSMENT_SESSION_H_

#include <string>

namespace kiosk {

// The operating system's restrictions while a test runs: the desktop's
// shortcuts and the other applications stay out of reach until `end`.
// Failures are logged by the implementation and otherwise ignored: the kiosk
// goes on full screen. Nothing a session changes outlives the process. UI
// thread.
class AssessmentSession {
 public:
  // Told what the desktop grants while the session is active, as it
  // happens. UI thread.
  class Observer {
   public:
    virtual ~Observer() = default;

    // The desktop's shortcuts reach the kiosk instead of the desktop.
    virtual void OnKeyboardLockHeld() = 0;
    // They do not, for `reason`; the session asks again by itself where
    // asking again can succeed without the student (a grab that another
    // program holds, a window not on the screen yet).
    virtual void OnKeyboardLockNotHeld(const std::string& reason) = 0;
    // The student or the desktop's stored answer refused the lock: only a
    // new request (requestKeyboardLock) can change that.
    virtual void OnKeyboardLockRefused(const std::string& reason) = 0;
    // Whether the kiosk (or another window of the program's) has the focus.
    virtual void OnFocusChanged(bool has_focus) = 0;
  };

  virtual ~AssessmentSession() = default;

  // Not owned; null stops the reports. Before `begin`, to hear them all.
  virtual void setObserver(Observer* observer) = 0;

  virtual void begin() = 0;
  virtual void end() = 0;
  virtual bool isActive() = 0;

  // Asks the desktop for the keyboard lock again, dropping any request
  // still open. The observer hears the outcome.
  virtual void requestKeyboardLock() = 0;

  // Whether the desktop's shortcuts reach the kiosk instead of the desktop.
  enum class KeyboardLock { kHeld, kNotHeld };
  virtual KeyboardLock keyboardLock() = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_ASSESSMENT_SESSION_H_
