#ifndef KIOSK_RECONNECT_HOST_PROBE_H_
#define KIOSK_RECONNECT_HOST_PROBE_H_

#include <cstdint>
#include <functional>
#include <string>

#include "engine/url_request.h"

namespace kiosk {

// Asks whether the host of a URL answers: a HEAD request to its origin's
// root, without cookies, so that nothing of the page (its path, its query,
// a form's target) is asked for. Any response, whatever its status, is an
// answer; a network error, or no response within kTimeoutMs, is none.
// Callbacks on the IO thread.
class HostProbe : public engine::URLRequestClient {
 public:
  using Done = std::function<void(bool answered)>;

  static constexpr int64_t kTimeoutMs = 10000;

  // UI thread. Runs `done` once, later, on the UI thread. A URL that is
  // not http or https is never answered.
  static void Ask(const std::string& url, Done done);

  explicit HostProbe(Done done);

  void OnDownloadData(engine::RefPtr<engine::URLRequest> request,
                      const void* data, size_t size) override {}
  void OnRequestComplete(engine::RefPtr<engine::URLRequest> request) override;

 private:
  // Hands the outcome to the UI thread, once.
  void Finish(bool answered);

  Done done_;
};

}  // namespace kiosk

#endif  // KIOSK_RECONNECT_HOST_PROBE_H_
