#ifndef KIOSK_LOCKDOWN_ASSESSMENT_SESSION_H_
#define KIOSK_LOCKDOWN_ASSESSMENT_SESSION_H_

namespace kiosk {

// The operating system's restrictions while a test runs: the desktop's
// shortcuts and the other applications stay out of reach until `end`.
// Failures are logged by the implementation and otherwise ignored: the kiosk
// goes on full screen. Nothing a session changes outlives the process. UI
// thread.
class AssessmentSession {
 public:
  virtual ~AssessmentSession() = default;

  virtual void begin() = 0;
  virtual void end() = 0;
  virtual bool isActive() = 0;

  // Whether the desktop's shortcuts reach the kiosk instead of the desktop:
  // kUnknown where the desktop does not say (GTK 3 on Wayland).
  enum class KeyboardLock { kHeld, kNotHeld, kUnknown };
  virtual KeyboardLock keyboardLock() = 0;
};

}  // namespace kiosk

#endif  // KIOSK_LOCKDOWN_ASSESSMENT_SESSION_H_
