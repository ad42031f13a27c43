#ifndef KIOSK_RECONNECT_RECONNECT_WATCH_H_
#define KIOSK_RECONNECT_RECONNECT_WATCH_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/load_handler.h"

namespace kiosk {

// After the main frame's navigation failed because its site could not be
// reached, watches for the site to answer again and then loads the
// address that failed, once. The site is checked (by asking its host, so
// no page comes and goes in front of the student) 1 s after the failure,
// then twice as long after each check that finds no answer, at most 30 s
// apart; a load that fails again counts as such a check, so an address
// that fails for good is loaded at most every 30 s. A navigation that was
// not a GET (a form sent with POST) is never loaded again on its own: the
// checks stop once the site answers, and the student decides with
// RetryNow. Any other navigation ends the watching. UI thread.
class ReconnectWatch {
 public:
  using Task = std::function<void()>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // What the watch acts through. The defaults are the engine's: the UI
  // thread's delayed tasks and HostProbe; `load` loads into the main frame.
  struct Hooks {
    std::function<void(const std::string& url)> load;
    std::function<void(Task task, int64_t delay_ms)> schedule;
    std::function<void(const std::string& url,
                       std::function<void(bool answered)> done)>
        probe;
    Clock now = std::chrono::steady_clock::now;
  };

  // What the error page tells the student.
  struct State {
    bool waiting = false;
    // The failed navigation sent a form; it is not sent again on its own.
    bool form_submission = false;
    // A form's site answers again: only the student's retry is missing.
    bool site_answers = false;
    // Until the next check; none while a check or a load is under way.
    std::optional<int64_t> next_check_ms;
  };

  static constexpr int64_t kFirstDelayMs = 1000;
  static constexpr int64_t kLongestDelayMs = 30000;

  // Hooks left empty take the engine's.
  explicit ReconnectWatch(Hooks hooks);
  ~ReconnectWatch();
  ReconnectWatch(const ReconnectWatch&) = delete;
  ReconnectWatch& operator=(const ReconnectWatch&) = delete;

  // True for the errors of a site that cannot be reached: refused, reset
  // or closed connections, names not resolved, time-outs, no network.
  static bool IsUnreachable(engine::ErrorCode code);
  // The wait before the check that follows `failed_checks` failed ones.
  static int64_t DelayMs(int failed_checks);

  // The main frame's navigation to `url`, a `method` request, failed.
  void OnLoadError(const std::string& url, const std::string& method,
                   engine::ErrorCode code, const std::string& text);
  // A main-frame navigation to a page other than the error page begins.
  void OnNavigation();
  // A page other than the error page has loaded in the main frame.
  void OnPageLoaded();
  // Loads the address that failed now; false when none is waited for.
  bool RetryNow();
  // Ends the watching, logging `why`; nothing it scheduled runs after.
  void Stop(const std::string& why);

  State state() const;

 private:
  struct Pending {};

  void ScheduleCheck();
  void Check();
  void OnChecked(bool answered);
  void Load();

  Hooks hooks_;
  bool waiting_ = false;
  std::string url_;
  bool form_submission_ = false;
  bool site_answers_ = false;
  int failed_checks_ = 0;
  std::optional<std::chrono::steady_clock::time_point> next_check_;
  // The watch itself asked for the navigation that begins next.
  bool load_asked_ = false;
  // Held while a check is scheduled or under way. Its callbacks hold it
  // weakly and do nothing once it is gone: the watch stopped, loaded, or
  // was destroyed with its client.
  std::shared_ptr<Pending> pending_;
};

// The main browser's watch, for the page requests that ask about it or for
// a retry; null before the main browser is created and once its watch is
// destroyed.
void SetMainReconnectWatch(ReconnectWatch* watch);
ReconnectWatch* GetMainReconnectWatch();

}  // namespace kiosk

#endif  // KIOSK_RECONNECT_RECONNECT_WATCH_H_
