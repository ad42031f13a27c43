/*
 * Reports whether a site's host answers, by sending one HEAD request from the IO thread and
 * passing a yes or no to the UI thread. Each way to a result ends in Finish, which lets only the
 * first one through.
 */
#include "kiosk/reconnect/host_probe.h"

#include <utility>

#include "engine/request.h"
#include "engine/thread.h"
#include "engine/url.h"

namespace kiosk {

HostProbe::HostProbe(Done done) : done_(std::move(done)) {}

void HostProbe::Ask(const std::string& url, Done done) {
  ENGINE_REQUIRE_UI_THREAD();
  auto probe = engine::MakeRef<HostProbe>(std::move(done));
  engine::URLParts parts;
  if (!engine::IsHttpURL(url) || !engine::ParseURL(url, &parts)) {
    probe->Finish(false);
    return;
  }
  auto request = engine::MakeRef<engine::Request>(parts.origin, "HEAD",
                                                  engine::RT_SUB_RESOURCE);
  engine::PostTask(engine::TID_IO, [probe, request] {
    engine::RefPtr<engine::URLRequest> sent =
        engine::URLRequest::Create(request, probe);
    if (!sent) {
      probe->Finish(false);
      return;
    }
    // A host that takes the connection but never answers would otherwise
    // hold the check for the request's own idle time-out.
    engine::PostDelayedTask(
        engine::TID_IO, [sent] { sent->Cancel(); }, kTimeoutMs);
  });
}

void HostProbe::OnRequestComplete(engine::RefPtr<engine::URLRequest> request) {
  ENGINE_REQUIRE_IO_THREAD();
  Finish(request->GetRequestStatus() == engine::URLRequest::UR_SUCCESS &&
         request->GetResponse());
}

void HostProbe::Finish(bool answered) {
  if (!done_) return;
  // Posted even when Ask rejects the URL on the UI thread, so the callback never runs inside Ask.
  engine::PostTask(engine::TID_UI,
                   [done = std::move(done_), answered] { done(answered); });
  // A moved-from std::function has an unspecified value; this assignment is what makes the test
  // for an earlier report reliable.
  done_ = nullptr;
}

}  // namespace kiosk
