/*
 * Takes a failed main-frame load through rounds of waiting, probing and reloading. OnLoadError
 * opens the wait, ScheduleCheck sets the timer, Check probes the host, and OnChecked goes on to
 * another round, to Load, or to waiting for a retry by hand. A reload that fails comes back
 * through OnLoadError with its back-off kept. pending_ ties the callbacks to the current round,
 * and load_asked_ lets OnNavigation tell the watch's own load from another.
 */
#include "kiosk/reconnect/reconnect_watch.h"

#include <algorithm>
#include <utility>

#include "engine/logging.h"
#include "engine/thread.h"
#include "engine/url.h"
#include "kiosk/reconnect/host_probe.h"

namespace kiosk {
namespace {

ReconnectWatch* g_main_watch = nullptr;

// Drops any remainder, which loses nothing for the delays of DelayMs: they are all whole seconds.
int64_t Seconds(int64_t ms) { return ms / 1000; }

}  // namespace

ReconnectWatch::ReconnectWatch(Hooks hooks) : hooks_(std::move(hooks)) {
  // Only schedule, probe and now are filled in here; load has no default, so the caller must
  // supply it.
  if (!hooks_.schedule) {
    hooks_.schedule = [](Task task, int64_t delay_ms) {
      engine::PostDelayedTask(engine::TID_UI, std::move(task), delay_ms);
    };
  }
  if (!hooks_.probe) hooks_.probe = HostProbe::Ask;
  if (!hooks_.now) hooks_.now = std::chrono::steady_clock::now;
}

ReconnectWatch::~ReconnectWatch() {
  // Clears the pointer only if it is still this watch, so that one registered later stays in
  // place.
  if (g_main_watch == this) g_main_watch = nullptr;
}

bool ReconnectWatch::IsUnreachable(engine::ErrorCode code) {
  switch (code) {
    case engine::ERR_TIMED_OUT:
    case engine::ERR_CONNECTION_CLOSED:
    case engine::ERR_CONNECTION_RESET:
    case engine::ERR_CONNECTION_REFUSED:
    case engine::ERR_NAME_NOT_RESOLVED:
    case engine::ERR_INTERNET_DISCONNECTED:
      return true;
    default:
      return false;
  }
}

// Doubles from the first delay: 0 failed checks give 1000 ms, 3 give 8000, and 5 give 32000, cut
// to 30000. The loop ends once the limit is reached, so a large count can't overflow the value.
int64_t ReconnectWatch::DelayMs(int failed_checks) {
  int64_t delay = kFirstDelayMs;
  for (int i = 0; i < failed_checks && delay < kLongestDelayMs; ++i) {
    delay *= 2;
  }
  return std::min(delay, kLongestDelayMs);
}

void ReconnectWatch::OnLoadError(const std::string& url,
                                 const std::string& method,
                                 engine::ErrorCode code,
                                 const std::string& text) {
  ENGINE_REQUIRE_UI_THREAD();
  // Taken before any state changes. On a repeat the method is not looked at: form_submission_
  // keeps what the first failure set.
  const bool again = waiting_ && url == url_;
  if (!IsUnreachable(code)) {
    if (waiting_)
      Stop(engine::URLForLog(url) + " failed otherwise (" + text + ")");
    return;
  }
  // The load this flag announced is over. Left set, it would make the next navigation pass for the
  // watch's own.
  load_asked_ = false;
  site_answers_ = false;
  if (again) {
    // The address failed again once the watch had loaded it: back off all
    // the same, so that it is not loaded again and again.
    ++failed_checks_;
  } else {
    waiting_ = true;
    url_ = url;
    form_submission_ = method != "GET";
    failed_checks_ = 0;
  }
  LOG(WARNING) << "Site unreachable" << (again ? " again" : "") << ": "
               << engine::URLForLog(url_) << " (" << text << "); "
               << (form_submission_
                       ? "a form was sent, it is not sent again on its own; "
                       : "")
               << "checking again in " << Seconds(DelayMs(failed_checks_))
               << " s";
  ScheduleCheck();
}

void ReconnectWatch::OnNavigation() {
  ENGINE_REQUIRE_UI_THREAD();
  // Reading the flag also clears it, so one load excuses one navigation. The wait itself goes on,
  // because that load may still fail and must then count as a repeat.
  if (std::exchange(load_asked_, false)) return;
  Stop("another page was asked for");
}

void ReconnectWatch::OnPageLoaded() {
  ENGINE_REQUIRE_UI_THREAD();
  if (waiting_) Stop("back on " + engine::URLForLog(url_));
}

bool ReconnectWatch::RetryNow() {
  ENGINE_REQUIRE_UI_THREAD();
  if (!waiting_) return false;
  LOG(INFO) << "Try again: loading " << engine::URLForLog(url_);
  // Also works while a check is scheduled or under way: Load drops pending_, so the late answer
  // can't load the page a second time.
  Load();
  return true;
}

void ReconnectWatch::Stop(const std::string& why) {
  ENGINE_REQUIRE_UI_THREAD();
  if (!waiting_) return;
  LOG(INFO) << "Reconnect ended: " << why;
  waiting_ = false;
  url_.clear();
  form_submission_ = false;
  site_answers_ = false;
  failed_checks_ = 0;
  next_check_.reset();
  load_asked_ = false;
  pending_.reset();
}

ReconnectWatch::State ReconnectWatch::state() const {
  ENGINE_REQUIRE_UI_THREAD();
  State state;
  state.waiting = waiting_;
  state.form_submission = form_submission_;
  state.site_answers = site_answers_;
  if (next_check_) {
    // The time may have passed with the task still queued; the page then gets 0, not a negative
    // wait.
    state.next_check_ms = std::max<int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(*next_check_ -
                                                                 hooks_.now())
               .count());
  }
  return state;
}

void ReconnectWatch::ScheduleCheck() {
  const int64_t delay = DelayMs(failed_checks_);
  // A fresh token expires the previous one, so a check left over from an earlier failure does
  // nothing and a single chain of checks runs.
  pending_ = std::make_shared<Pending>();
  next_check_ = hooks_.now() + std::chrono::milliseconds(delay);
  std::weak_ptr<Pending> pending = pending_;
  hooks_.schedule(
      [this, pending] {
        if (pending.lock()) Check();
      },
      delay);
}

void ReconnectWatch::Check() {
  next_check_.reset();
  LOG(INFO) << "Retrying " << engine::URLForLog(url_) << " (check "
            << failed_checks_ + 1 << ")";
  // The probe shares the token of the timer that led here, so whatever ends the wait meanwhile
  // also voids the answer.
  std::weak_ptr<Pending> pending = pending_;
  hooks_.probe(url_, [this, pending](bool answered) {
    if (pending.lock()) OnChecked(answered);
  });
}

void ReconnectWatch::OnChecked(bool answered) {
  if (!answered) {
    // Counted before the delay is worked out, so the logged wait is the one ScheduleCheck uses.
    ++failed_checks_;
    LOG(INFO) << "Site still unreachable: " << engine::URLForLog(url_)
              << "; checking again in " << Seconds(DelayMs(failed_checks_))
              << " s";
    ScheduleCheck();
    return;
  }
  pending_.reset();
  if (form_submission_) {
    // waiting_ stays true with no check scheduled, which is what lets RetryNow still load the
    // address.
    site_answers_ = true;
    LOG(INFO) << "Site reachable again: " << engine::URLForLog(url_)
              << " was a form submission and is not sent again; waiting "
                 "for the student to try again";
    return;
  }
  LOG(INFO) << "Site reachable again; loading " << engine::URLForLog(url_);
  Load();
}

void ReconnectWatch::Load() {
  pending_.reset();
  next_check_.reset();
  // Set before the hook runs, so that it is in place however soon the navigation begins.
  load_asked_ = true;
  hooks_.load(url_);
}

void SetMainReconnectWatch(ReconnectWatch* watch) {
  ENGINE_REQUIRE_UI_THREAD();
  g_main_watch = watch;
}

ReconnectWatch* GetMainReconnectWatch() {
  ENGINE_REQUIRE_UI_THREAD();
  return g_main_watch;
}

}  // namespace kiosk
